/*
 * Finds the middle of a screen object, decides whether a press there would land on a given button,
 * and formats amounts for reports.
 */
#include "Reach.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <cstdio>

namespace bot {

engine::Vector2 Centre(engine::GameObject* object)
{
    const auto corners = engine::RectTransform::Of(object)->GetWorldCorners();
    // Corners 0 and 2 lie opposite each other: (10, 20) and (110, 60) give (60, 40).
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
}

bool Reachable(engine::Selectable* button)
{
    if (!button || !button->isActiveAndEnabled() || !button->IsInteractable())
        return false;
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events || !engine::RectTransform::Of(button->gameObject()))
        return false;
    const auto hits = events->RaycastAll(Centre(button->gameObject()));
    if (hits.empty())
        return false;
    // The topmost hit is often a child such as the button's label, so its parents are searched for
    // the button. Anything else on top means the button is covered.
    for (engine::Transform* t = hits.front().gameObject->transform(); t; t = t->parent())
        if (t->gameObject() == button->gameObject())
            return true;
    return false;
}

std::string Amount(double value)
{
    char text[64];
    // Nine significant digits are enough to tell any two floats apart.
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

} // namespace bot
