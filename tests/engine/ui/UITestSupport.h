#pragma once
// A clean engine with a 1080x1920 screen, and small UI trees built with the UI kit.

#include "support/EngineFixture.h"

#include "uikit/Kit.h"

#include "engine/core/GameObject.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"

#include <cmath>
#include <string>

namespace ui_test {

using namespace engine;

class UITest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Text::SetMeasurer(nullptr);
    }

    // A root canvas that the event system hit-tests, one screen pixel per unit.
    static Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0)
    {
        return uikit::Canvas(name, {.sortingOrder = sortingOrder, .scaleWithScreen = false});
    }

    // A box of `size` whose pivot sits `position` from the anchor point.
    static RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
                                   Vector2 anchor = {0.5f, 0.5f}, Vector2 pivot = {0.5f, 0.5f})
    {
        return uikit::Box(name, parent, uikit::Frame::At({anchor, anchor, pivot}, size, position));
    }

    // An image at `position` (pixels from the lower-left of the screen) under a root canvas.
    static Image* MakeImage(const std::string& name, Transform* parent, Vector2 position, Vector2 size)
    {
        return uikit::ColorBox(parent, name, uikit::Frame::Pixels({position.x, position.y, size.x, size.y}),
                                     Color::white());
    }

    static EventSystem* MakeEventSystem()
    {
        return GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
};

inline bool Near(float a, float b, float eps = 1e-3f) { return std::fabs(a - b) <= eps; }

} // namespace ui_test
