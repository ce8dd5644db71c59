#pragma once
// The settings panel: sound and music switches, the volume and restoring purchases. Its
// controls sit under the board at "Content/Effects/Sound/Toggle", "Content/Effects/Music/Toggle"
// and "Content/Volume/Slider" and show the stored settings whenever the panel opens.
//
// Scene data as RCModalPanel, plus fbInvite and fbLogin (two social buttons without behaviour)
// and coinPanel (not read by the panel).

#include "SlotUI/RCModalPanel.h"

namespace engine {
class CanvasGroup;
} // namespace engine

class RCBankCoinPanel;

class RCSettingsPanel final : public RCModalPanel {
public:
    engine::Ref<engine::CanvasGroup> fbInvite;
    engine::Ref<engine::CanvasGroup> fbLogin;
    engine::Ref<RCBankCoinPanel> coinPanel;

    void Appear(float alpha = 0.75f) override;
    // Shows the stored sound, music and volume settings.
    void UpdateValues();
    void OnSound(bool value);
    void OnMusic(bool value);
    // Stores and saves the volume and applies it as the master volume.
    void OnVolume(float value);
    // Asks the purchase manager to restore purchases (only Apple platforms have any to restore).
    void OnRestore();
    // "Privacy options": lets the player change the consent answer.
    void OnPrivacyOptions();

protected:
    void Awake() override;
};
