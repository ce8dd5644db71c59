#pragma once
// The settings panel: sound, music and turbo switches, the volume and restoring purchases. Its
// controls sit under the board at "Content/Effects/Sound/Toggle", "Content/Effects/Music/Toggle",
// "Content/Effects/Turbo/Toggle" and "Content/Volume/Slider" (its value written in
// "Content/Volume/Value") and show the stored settings whenever the panel opens. The board's
// "RestoreStatus" label says what the last restore came to.
//
// Scene data as RCModalPanel, plus fbInvite and fbLogin (two social buttons without behaviour)
// and coinPanel (not read by the panel).

#include "SlotUI/RCModalPanel.h"

#include "Game/RCIAPManager.h"

#include <string>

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
    void OnTurbo(bool value);
    // Stores and saves the volume and applies it as the master volume.
    void OnVolume(float value);
    // Asks the purchase manager to restore purchases and says on the board how it went.
    void OnRestore();
    // "80%".
    static std::string VolumeText(float value);
    // What the board says of a restore.
    static std::string RestoreText(const RCIAPManager::RestoreOutcome& outcome);
    // "Privacy options": lets the player change the consent answer.
    void OnPrivacyOptions();

protected:
    void Awake() override;

private:
    void ShowRestoreStatus(const std::string& text);
};
