/*
 * Carries the stored settings to the controls and the player's changes back. Opening the panel
 * refreshes the controls from RCGameSettings without raising their change events; a moved control
 * goes the other way, through its On... method into RCGameSettings. Controls are looked up by path
 * under the board at each use, so a missing one is skipped. Restoring goes through RCIAPManager,
 * whose answer arrives in a callback and ends as a line on the board.
 */
#include "SlotUI/RCSettingsPanel.h"

#include "AdsManager/Ad/PrivacyConsentManager.h"
#include "Game/RCGameSettings.h"
#include "Game/RCIAPManager.h"

#include "engine/core/GameObject.h"
#include "engine/media/AudioDevice.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <cmath>

namespace {

// Gives null when the root, the path or the component is missing, so callers test one pointer.
template <typename T> T* Under(engine::GameObject* root, const char* path)
{
    engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

} // namespace

void RCSettingsPanel::Awake()
{
    RCModalPanel::Awake();
    UpdateValues();
}

// Values are read again at each opening because other controls, such as a machine's sound or turbo
// button, can change them while the panel is closed.
void RCSettingsPanel::Appear(float alpha)
{
    UpdateValues();
    // A restore still under way keeps its line; an old answer goes.
    if (!RCIAPManager::instance || !RCIAPManager::instance->restoring())
        ShowRestoreStatus("");
    RCModalPanel::Appear(alpha);
}

void RCSettingsPanel::UpdateValues()
{
    // Without stored settings the controls stay as they are.
    RCGameSettings* settings = RCGameSettings::instance.get();
    if (!settings)
        return;
    // Shown without notifying: showing a setting is not changing it.
    if (auto* toggle = Under<engine::Toggle>(board.get(), "Content/Effects/Sound/Toggle"))
        toggle->SetIsOnWithoutNotify(settings->sound());
    if (auto* toggle = Under<engine::Toggle>(board.get(), "Content/Effects/Music/Toggle"))
        toggle->SetIsOnWithoutNotify(settings->music());
    if (auto* toggle = Under<engine::Toggle>(board.get(), "Content/Effects/Turbo/Toggle"))
        toggle->SetIsOnWithoutNotify(settings->turbo());
    if (auto* slider = Under<engine::Slider>(board.get(), "Content/Volume/Slider"))
        slider->SetValueWithoutNotify(settings->volume());
    if (auto* label = Under<engine::Text>(board.get(), "Content/Volume/Value"))
        label->text(VolumeText(settings->volume()));
}

// The value is clamped before it is rounded: 0.8 gives "80%", and 1.3 gives "100%".
std::string RCSettingsPanel::VolumeText(float value)
{
    return std::to_string(std::lround(std::clamp(value, 0.0f, 1.0f) * 100)) + "%";
}

void RCSettingsPanel::OnSound(bool value)
{
    if (RCGameSettings* settings = RCGameSettings::instance.get())
        settings->sound(value);
}

void RCSettingsPanel::OnMusic(bool value)
{
    if (RCGameSettings* settings = RCGameSettings::instance.get())
        settings->music(value);
}

void RCSettingsPanel::OnTurbo(bool value)
{
    if (RCGameSettings* settings = RCGameSettings::instance.get())
        settings->turbo(value);
}

void RCSettingsPanel::OnVolume(float value)
{
    if (RCGameSettings* settings = RCGameSettings::instance.get())
        settings->volume(value);
    // Applied even when there is no settings object to store it, so the slider is still heard.
    engine::AudioListener::volume(value);
    if (auto* label = Under<engine::Text>(board.get(), "Content/Volume/Value"))
        label->text(VolumeText(value));
}

void RCSettingsPanel::OnRestore()
{
    RCIAPManager* manager = RCIAPManager::instance.get();
    if (!manager) {
        ShowRestoreStatus(RestoreText({.error = "the store is not available"}));
        return;
    }
    // Written before the request, so that an answer given during the call itself is not
    // overwritten by this line.
    ShowRestoreStatus("Restoring purchases...");
    // The callback holds a Ref and looks the panel up again when the answer comes; if the panel is
    // gone by then, the answer is dropped.
    const engine::Ref<RCSettingsPanel> self(this);
    manager->RestorePurchases([self](const RCIAPManager::RestoreOutcome& outcome) {
        if (RCSettingsPanel* panel = self.get())
            panel->ShowRestoreStatus(RestoreText(outcome));
    });
}

std::string RCSettingsPanel::RestoreText(const RCIAPManager::RestoreOutcome& outcome)
{
    using Result = RCIAPManager::RestoreOutcome::Result;
    // One purchase has its own wording; 3 gives "Restored 3 purchases: their coins are yours." A
    // failure leaves the switch and takes the text below it, the only one that uses the error.
    switch (outcome.result) {
    case Result::Restored:
        return outcome.purchases == 1 ? "Restored 1 purchase: its coins are yours."
                                      : "Restored " + std::to_string(outcome.purchases) +
                                            " purchases: their coins are yours.";
    case Result::NothingToRestore:
        return "Nothing to restore: every purchase was delivered.";
    case Result::Failed:
        break;
    }
    return "Could not restore purchases (" + outcome.error + "). Try again later.";
}

void RCSettingsPanel::ShowRestoreStatus(const std::string& text)
{
    if (auto* label = Under<engine::Text>(board.get(), "RestoreStatus"))
        label->text(text);
}

void RCSettingsPanel::OnPrivacyOptions()
{
    PrivacyConsentManager* consent = PrivacyConsentManager::Instance();
    if (!consent) {
        // Normally the ads facade made it; a new one asks as it starts, where it must.
        consent = engine::GameObject::Create(PrivacyConsentManager::ObjectName)->AddComponent<PrivacyConsentManager>();
    }
    consent->ShowPrivacyOptions();
}
