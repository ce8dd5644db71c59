#pragma once
// A clean engine with a 1080x1920 screen, and builders for small UI trees.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace ui_test {

using namespace engine;

class UITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::SetEcho(false);
        Engine::Reset();
        Screen::Reset();
        Input::Reset();
        Text::SetMeasurer(nullptr);
    }
    void TearDown() override
    {
        Engine::Reset();
        Screen::Reset();
        Input::Reset();
        Log::SetEcho(true);
    }

    // A root canvas that the event system hit-tests.
    static Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0)
    {
        RectTransform* rt = RectTransform::Create(name);
        auto* canvas = rt->gameObject()->AddComponent<Canvas>();
        canvas->sortingOrder(sortingOrder);
        rt->gameObject()->AddComponent<GraphicRaycaster>();
        return canvas;
    }

    static RectTransform* MakeRect(const std::string& name, Transform* parent, Vector2 position, Vector2 size,
                                   Vector2 anchor = {0.5f, 0.5f}, Vector2 pivot = {0.5f, 0.5f})
    {
        RectTransform* rt = RectTransform::Create(name, parent);
        rt->anchorMin(anchor);
        rt->anchorMax(anchor);
        rt->pivot(pivot);
        rt->sizeDelta(size);
        rt->anchoredPosition(position);
        return rt;
    }

    // An image at `position` (pixels from the lower-left of the screen) under a root canvas.
    static Image* MakeImage(const std::string& name, Transform* parent, Vector2 position, Vector2 size)
    {
        RectTransform* rt = MakeRect(name, parent, position, size, {0, 0}, {0, 0});
        return rt->gameObject()->AddComponent<Image>();
    }

    static EventSystem* MakeEventSystem()
    {
        return GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }

    static void Frames(int count, double delta = 1.0 / 60.0)
    {
        for (int i = 0; i < count; ++i)
            Engine::Frame(delta);
    }
};

inline bool Near(float a, float b, float eps = 1e-3f) { return std::fabs(a - b) <= eps; }

} // namespace ui_test
