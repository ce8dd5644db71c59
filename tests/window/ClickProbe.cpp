// Opens the game's SDL window with one button in the middle and reports the clicks that reach
// the UI: "missed at x, y" for the background, "clicked at x, y" for the button, which also ends
// the program with exit code 0. Without a click on the button it gives up after 120 seconds with
// exit code 1. Driven from outside by tests/window/click_test.sh with xdotool.

#include "uikit/Kit.h"

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/device/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <cstdio>
#include <exception>

using namespace engine;

namespace {

// Says "ready" once the first frame runs, and gives up when the time is over.
class Watch final : public Behaviour {
public:
    double timeout = 120;

protected:
    void Update() override
    {
        if (!_told) {
            std::puts("ready");
            std::fflush(stdout);
            _told = true;
        }
        if (Time::realtimeSinceStartup() > timeout)
            Engine::RequestQuit();
    }

private:
    bool _told = false;
};

void Report(const char* what)
{
    const Vector2 p = Input::mousePosition();
    std::printf("%s at %.1f, %.1f\n", what, p.x, p.y);
    std::fflush(stdout);
}

} // namespace

int main()
{
    try {
        SdlBackendOptions options;
        options.title = "Slots click probe";
        options.audio = false;
        SdlBackend backend(options);

        namespace ui = uikit;
        Transform* canvas = ui::Canvas("Canvas", {.scaleWithScreen = false})->transform();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();

        auto* background = ui::ColorBox(canvas, "Background", ui::Frame::Pixels({0, 0, 540, 960}), Color::FromBytes(30, 30, 60));
        background->gameObject()->AddComponent<EventTrigger>()->onPointerClick.Subscribe(
            [](const PointerEventData&) { Report("missed"); });

        // The button covers window pixels 170..370 across and 430..530 down.
        bool clicked = false;
        const ui::ButtonStyle style{.face = {.fill = Color::FromBytes(240, 180, 40), .radius = 0},
                                    .caption = {.size = 40, .color = Color::black()}};
        ui::Button(canvas, "Button", ui::Frame::Pixels({170, 430, 200, 100}), "SPIN",
                   [&] {
                       Report("clicked");
                       clicked = true;
                       Engine::RequestQuit();
                   },
                   style);

        GameObject::Create("Watch")->AddComponent<Watch>();

        // The game's own loop: real time, paced to the target frame rate.
        Time::targetFrameRate(60);
        MainLoopOptions loop;
        loop.realClock = true;
        RunMainLoop(backend, loop);
        Engine::Reset();
        if (!clicked)
            std::puts("no click reached the button");
        return clicked ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "click probe: %s\n", e.what());
        return 1;
    }
}
