/*
 * Carries values between the stored settings and the controls on the board. UpdateValues copies
 * the settings into the controls at Awake and again before each opening, since they can change
 * elsewhere, for example in the small menu. The On... handlers go the other way and pass a change
 * on at once. A control or manager that is absent is skipped.
 */
#include "SlotUI/RCSettingsPanel.h"

#include "AdsManager/Ad/PrivacyConsentManager.h"
#include "Game/RCGameSettings.h"
#include "Game/RCIAPManager.h"

#include "engine/core/GameObject.h"
#include "engine/media/AudioDevice.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace {

// Gives null when the root, the path or the component is missing, so callers need a single test.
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

void RCSettingsPanel::Appear(float alpha)
{
    // Comes before the base class starts the animation, so the board never scales up with old
    // values on it.
    UpdateValues();
    RCModalPanel::Appear(alpha);
}

void RCSettingsPanel::UpdateValues()
{
    RCGameSettings* settings = RCGameSettings::instance.get();
    if (!settings)
        return;
    // Shown without notifying: showing a setting is not changing it.
    if (auto* toggle = Under<engine::Toggle>(board.get(), "Content/Effects/Sound/Toggle"))
        toggle->SetIsOnWithoutNotify(settings->sound());
    if (auto* toggle = Under<engine::Toggle>(board.get(), "Content/Effects/Music/Toggle"))
        toggle->SetIsOnWithoutNotify(settings->music());
    if (auto* slider = Under<engine::Slider>(board.get(), "Content/Volume/Slider"))
        slider->SetValueWithoutNotify(settings->volume());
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

void RCSettingsPanel::OnVolume(float value)
{
    if (RCGameSettings* settings = RCGameSettings::instance.get())
        settings->volume(value);
    // Outside the check above, so the slider changes the audible volume even when there is no
    // settings object to store it.
    engine::AudioListener::volume(value);
}

void RCSettingsPanel::OnRestore()
{
    if (RCIAPManager* manager = RCIAPManager::instance.get())
        manager->RestorePurchases();
}

void RCSettingsPanel::OnPrivacyOptions()
{
    PrivacyConsentManager* consent = PrivacyConsentManager::Instance();
    // The button must work even if nothing has created the manager yet, so one is made here and
    // used straight away.
    if (!consent) {
        // Normally the ads facade made it; a new one asks as it starts, where it must.
        consent = engine::GameObject::Create(PrivacyConsentManager::ObjectName)->AddComponent<PrivacyConsentManager>();
    }
    consent->ShowPrivacyOptions();
}
