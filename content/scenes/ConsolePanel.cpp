/*
 * Builds the debug console's widgets in code and hands them to a DConsole. One function turns the
 * console's own object into a canvas, sets the key that opens it, lays out a scrolling text above
 * a row of buttons and a time-scale slider, and last stores the widgets in the console. The
 * buttons and the slider are made with null handlers, so what they do is up to the console that
 * receives them.
 */
#include "content/scenes/ConsolePanel.h"

#include "uikit/Kit.h"

#include "Console/DConsole.h"

#include "engine/core/GameObject.h"
#include "engine/device/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace content {

namespace ui = uikit;

void BuildConsolePanel(DConsole& console)
{
    using engine::Color;
    // Its own canvas, drawn over everything else.
    ui::MakeCanvas(console.gameObject(), {.sortingOrder = 1000});
    auto* canvas = console.transform();
    // Escape goes back on every screen; the console answers to the key below it instead, so
    // closing a panel does not open the console over the screen.
    console.openByKey(engine::KeyCode::BackQuote);

    // Anchors from 0.45 to 1 give the panel the top 55% of the screen. Measured up from its bottom
    // edge, the slider takes 24 to 96, the buttons 110 to 200 and the viewport starts at 220, so a
    // taller row has to push up those above it.
    auto* panel = ui::ColorBox(canvas, "Panel", ui::Frame::Stretch(ui::Anchors::Span({0, 0.45f}, {1, 1})),
                               Color(0.05f, 0.05f, 0.08f, 0.88f))
                      ->rectTransform();

    // The text grows upwards from the bottom of a clipped viewport: the newest lines show, and
    // dragging scrolls back to older ones.
    auto* viewport = ui::ColorBox(panel, "Viewport", ui::Frame::Fill({.left = 24, .right = 24, .top = 24, .bottom = 220}),
                                  Color::clear())
                         ->rectTransform();
    viewport->gameObject()->AddComponent<engine::RectMask2D>();
    auto* text = ui::Label(viewport, "Text", ui::Frame::Stretch(ui::anchors::BottomStretch), "",
                           {.size = 28, .alignment = engine::TextAnchor::LowerLeft});
    text->verticalOverflow(engine::VerticalWrapMode::Overflow);
    auto* textRect = text->rectTransform();
    // The fitter keeps the text's rectangle as tall as its lines. That height is what the
    // ScrollRect scrolls over; with a fixed one, older lines could not be reached.
    textRect->gameObject()->AddComponent<engine::ContentSizeFitter>()->verticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* scroll = viewport->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->content(textRect);
    scroll->horizontal(false);
    scroll->movementType(engine::ScrollRect::MovementType::Clamped);

    const ui::ButtonStyle buttonStyle{.face = {.fill = Color::FromBytes(70, 70, 90), .radius = 12},
                                      .caption = {.size = 34}};
    auto* buttons =
        ui::Box("Buttons", panel, ui::Frame::Stretch(ui::anchors::BottomStretch, {.left = 16, .right = 16, .bottom = 110}, 90));
    const auto third = [](int i) { return ui::GridCell(i, 0, 3, 1, {16, 0}, ui::Insets::All(8)); };
    auto* clear = ui::Button(buttons, "ClearConsole", third(0), "Clear", nullptr, buttonStyle);
    auto* clearPrefs = ui::Button(buttons, "ClearPrefs", third(1), "Clear settings", nullptr, buttonStyle);
    auto* meters = ui::Button(buttons, "Meters", third(2), "Meters", nullptr, buttonStyle);

    // The range is 0 to 1 and the start 1, which the label beside it also starts with. The two
    // split the width at 80%.
    auto* slider = ui::Slider(panel, "TimeScale",
                              ui::Frame::Stretch({{0, 0}, {0.8f, 0}, {0.5f, 0}}, {.left = 24, .right = 12, .bottom = 24}, 72),
                              0, 1, 1, nullptr);
    auto* speed = ui::Label(panel, "TimeScaleText", ui::Frame::Stretch({{0.8f, 0}, {1, 0}, {0.5f, 0}}, {.right = 24, .bottom = 24}, 72),
                            "1", {.size = 34});

    console.panel(panel->gameObject());
    console.text(text);
    console.buttonClearConsole(clear);
    console.buttonClearPrefs(clearPrefs);
    console.buttonMeters(meters);
    console.sliderTimeScale(slider);
    console.textTimeScale(speed);
}

} // namespace content
