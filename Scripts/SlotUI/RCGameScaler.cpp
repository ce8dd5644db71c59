#include "SlotUI/RCGameScaler.h"

#include "engine/core/GameObject.h"
#include "engine/device/SystemInfo.h"
#include "engine/ui/Canvas.h"

void RCGameScaler::Scale()
{
    engine::CanvasScaler* scaler = GetComponentInParent<engine::CanvasScaler>();
    if (!scaler)
        scaler = engine::Object::FindObjectOfType<engine::CanvasScaler>();
    if (!scaler)
        return;
    const std::string& model = engine::SystemInfo::deviceModel();
    // Tablets are wide for the portrait layout: fit the width. Tall phones fit the height.
    if (model.find("iPad") != std::string::npos)
        scaler->matchWidthOrHeight(0);
    else if (model.find("iPhone") != std::string::npos)
        scaler->matchWidthOrHeight(1);
}
