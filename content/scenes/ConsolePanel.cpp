#include "content/scenes/ConsolePanel.h"

#include "Console/DConsole.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace content {

namespace {

using engine::Color;
using engine::RectTransform;
using engine::Vector2;

RectTransform* Box(const char* name, engine::Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                   Vector2 offsetMin = {}, Vector2 offsetMax = {})
{
    auto* rect = RectTransform::Create(name, parent);
    rect->anchorMin(anchorMin);
    rect->anchorMax(anchorMax);
    rect->offsetMin(offsetMin);
    rect->offsetMax(offsetMax);
    return rect;
}

engine::Text* Label(RectTransform* rect, const char* text, int size, engine::TextAnchor alignment)
{
    auto* label = rect->gameObject()->AddComponent<engine::Text>();
    label->text(text);
    label->fontSize(size);
    label->alignment(alignment);
    label->color(Color::white());
    label->raycastTarget(false);
    return label;
}

engine::Button* ButtonIn(const char* name, RectTransform* parent, float left, float right, const char* caption)
{
    auto* rect = Box(name, parent, {left, 0}, {right, 1}, {8, 8}, {-8, -8});
    auto* image = rect->gameObject()->AddComponent<engine::Image>();
    image->color(Color::FromBytes(70, 70, 90));
    auto* button = rect->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic(image);
    Label(Box("Text", rect, {0, 0}, {1, 1}), caption, 34, engine::TextAnchor::MiddleCenter);
    return button;
}

} // namespace

void BuildConsolePanel(DConsole& console)
{
    // Its own canvas, drawn over everything else.
    auto* canvasRect = RectTransform::Of(console.gameObject());
    auto* canvas = console.gameObject()->AddComponent<engine::Canvas>();
    canvas->sortingOrder(1000);
    auto* scaler = console.gameObject()->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->referenceResolution({1080, 1920});
    scaler->matchWidthOrHeight(0.5f);

    auto* panel = Box("Panel", canvasRect, {0, 0.45f}, {1, 1});
    panel->gameObject()->AddComponent<engine::Image>()->color(Color(0.05f, 0.05f, 0.08f, 0.88f));

    // The text grows upwards from the bottom of a clipped viewport: the newest lines show, and
    // dragging scrolls back to older ones.
    auto* viewport = Box("Viewport", panel, {0, 0}, {1, 1}, {24, 220}, {-24, -24});
    viewport->gameObject()->AddComponent<engine::RectMask2D>();
    viewport->gameObject()->AddComponent<engine::Image>()->color(Color::clear());
    auto* textRect = Box("Text", viewport, {0, 0}, {1, 0});
    textRect->pivot({0.5f, 0});
    auto* text = Label(textRect, "", 28, engine::TextAnchor::LowerLeft);
    text->verticalOverflow(engine::VerticalWrapMode::Overflow);
    textRect->gameObject()->AddComponent<engine::ContentSizeFitter>()->verticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    auto* scroll = viewport->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->content(textRect);
    scroll->horizontal(false);
    scroll->movementType(engine::ScrollRect::MovementType::Clamped);

    auto* buttons = Box("Buttons", panel, {0, 0}, {1, 0}, {16, 110}, {-16, 200});
    auto* clear = ButtonIn("ClearConsole", buttons, 0, 0.5f, "Clear");
    auto* clearPrefs = ButtonIn("ClearPrefs", buttons, 0.5f, 1, "Clear settings");

    auto* sliderRect = Box("TimeScale", panel, {0, 0}, {0.8f, 0}, {24, 24}, {-12, 96});
    sliderRect->gameObject()->AddComponent<engine::Image>()->color(Color::FromBytes(45, 45, 60));
    auto* fillArea = Box("Fill Area", sliderRect, {0, 0}, {1, 1});
    auto* fill = Box("Fill", fillArea, {0, 0}, {1, 1});
    fill->gameObject()->AddComponent<engine::Image>()->color(Color::FromBytes(240, 170, 40));
    auto* handleArea = Box("Handle Slide Area", sliderRect, {0, 0}, {1, 1});
    auto* handle = Box("Handle", handleArea, {0, 0}, {0, 1});
    handle->sizeDelta({36, 0});
    auto* handleImage = handle->gameObject()->AddComponent<engine::Image>();
    auto* slider = sliderRect->gameObject()->AddComponent<engine::Slider>();
    slider->fillRect(fill);
    slider->handleRect(handle);
    slider->targetGraphic(handleImage);

    auto* speedRect = Box("TimeScaleText", panel, {0.8f, 0}, {1, 0}, {0, 24}, {-24, 96});
    auto* speed = Label(speedRect, "1", 34, engine::TextAnchor::MiddleCenter);

    console.panel(panel->gameObject());
    console.text(text);
    console.buttonClearConsole(clear);
    console.buttonClearPrefs(clearPrefs);
    console.sliderTimeScale(slider);
    console.textTimeScale(speed);
}

} // namespace content
