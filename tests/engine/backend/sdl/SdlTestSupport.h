#pragma once
// An offscreen SDL backend (software renderer, dummy drivers) over a clean engine, a root canvas
// at one screen pixel per unit, and helpers to place UI in screen pixels and read the frame.

#include "support/EngineFixture.h"

#include "uikit/Kit.h"
#include "uikit/Widgets.h"

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/GameObject.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace sdl_test {

using namespace engine;

inline SdlBackendOptions Offscreen(int width = 540, int height = 960)
{
    SdlBackendOptions o;
    o.offscreen = true;
    o.width = width;
    o.height = height;
    o.audio = false;
    return o;
}

class SdlTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        backend = std::make_unique<SdlBackend>(Options());
        canvas = uikit::Canvas("Canvas", {.scaleWithScreen = false})->rectTransform();
    }
    void TearDown() override
    {
        // The engine goes first: its textures and labels belong to the backend.
        EngineTest::TearDown();
        backend.reset();
    }
    virtual SdlBackendOptions Options() { return Offscreen(); }

    // A rectangle at (x, y) screen pixels from the lower-left corner.
    RectTransform* Place(const std::string& name, Rect r, Transform* parent = nullptr)
    {
        return uikit::Box(name, parent ? parent : canvas, uikit::Frame::Pixels(r));
    }
    Image* PlaceImage(const std::string& name, Rect r, Color color, Transform* parent = nullptr)
    {
        return uikit::ColorBox(parent ? parent : canvas, name, uikit::Frame::Pixels(r), color);
    }
    // Fills the screen with a colour, under everything placed later.
    Image* Background(Color color)
    {
        return PlaceImage("Background", {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                          color);
    }

    // Runs a frame and draws it; the picture as the backend captured it.
    std::shared_ptr<Texture> Render()
    {
        Step();
        backend->Present();
        auto frame = backend->CaptureFrame();
        EXPECT_TRUE(frame);
        return frame;
    }

    // The pixel whose centre is (x + 0.5, y + 0.5) in screen coordinates (y up).
    static Color32 At(const Texture& frame, int x, int y) { return frame.GetPixel32(x, frame.height() - 1 - y); }

    // Pixels in a screen rectangle that satisfy `test`.
    template <typename F> static int Count(const Texture& frame, Rect r, F&& test)
    {
        int n = 0;
        for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x)
                if (test(At(frame, x, y)))
                    ++n;
        return n;
    }

    // Pixels of the w x h block at (ax, ay) in `a` that differ from the block at (bx, by) in `b`.
    static int Differing(const Texture& a, int ax, int ay, const Texture& b, int bx, int by, int w, int h)
    {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                n += At(a, ax + x, ay + y) != At(b, bx + x, by + y);
        return n;
    }

    // A white panel under a vertical gradient: the renderer bakes it.
    Image* GradientPanel(const std::string& name, Rect r, Color top, Color bottom, Transform* parent = nullptr)
    {
        auto* panel = PlaceImage(name, r, Color::white(), parent);
        auto* gradient = panel->gameObject()->AddComponent<uikit::VerticalGradient>();
        gradient->top(top);
        gradient->bottom(bottom);
        return panel;
    }

    static std::shared_ptr<Sprite> SolidSprite(int w, int h, Color32 c)
    {
        auto t = Texture::Create(w, h, "solid");
        t->Fill(c);
        return Sprite::Create(t);
    }

    std::unique_ptr<SdlBackend> backend;
    RectTransform* canvas = nullptr;
};

inline bool Close(Color32 a, Color32 b, int tolerance = 2)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline ::testing::AssertionResult ColorIs(Color32 actual, Color32 expected, int tolerance = 2)
{
    if (Close(actual, expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                         << ") is not (" << int(expected.r) << ", " << int(expected.g) << ", "
                                         << int(expected.b) << ") within " << tolerance;
}

} // namespace sdl_test
