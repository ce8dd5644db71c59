/*
 * Keeps a running average of the frame time and writes it to a text label in the top left corner
 * of the screen. Awake creates the label as a child object. Update then smooths the time, fits the
 * label to the current screen size and formats the figures through Text.
 */
#include "SlotUI/RCFPSDisplay.h"

#include "SlotUI/SlotUIText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/device/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

std::string RCFPSDisplay::Text(float deltaTime)
{
    return FixedText(deltaTime * 1000, 1) + " ms (" + FixedText(1 / deltaTime, 0) + " fps)";
}

void RCFPSDisplay::Awake()
{
    auto* rect = engine::RectTransform::Create("FPS", transform());
    // A strip along the top edge, as wide as the screen.
    rect->anchorMin({0, 1});
    rect->anchorMax({0, 1});
    rect->pivot({0, 1});
    rect->anchoredPosition({0, 0});
    auto* label = rect->gameObject()->AddComponent<engine::Text>();
    label->color(engine::Color(0, 0, 0.5f, 1));
    label->raycastTarget(false);
    label->alignment(engine::TextAnchor::UpperLeft);
    _label = label;
}

void RCFPSDisplay::OnDestroy()
{
    if (engine::Text* label = _label.get())
        engine::Object::Destroy(label->gameObject());
}

void RCFPSDisplay::Update()
{
    // Moves a tenth of the way to the newest frame: 0.020 followed by a 0.030 frame gives 0.021.
    // Unscaled time keeps the reading alive while a modal panel holds the time scale at 0.
    deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
    engine::Text* label = _label.get();
    if (!label)
        return;
    // Whole-number arithmetic: a height of 1080 gives 21. Taken every frame, so the strip follows
    // a rotated or resized screen.
    const int height = engine::Screen::height() * 2 / 100;
    if (auto* rect = dynamic_cast<engine::RectTransform*>(label->transform()))
        rect->sizeDelta({static_cast<float>(engine::Screen::width()), static_cast<float>(height)});
    label->fontSize(height);
    label->text(Text(deltaTime));
}
