#include "SlotUI/RCTopPanel.h"

#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCExperiencePanel.h"
#include "SlotUI/RCInfo.h"
#include "SlotUI/RCSettingsPanel.h"

#include "Console/DConsole.h"
#include "Game/RCGameStore.h"
#include "Game/RCSoundManager.h"

#include "engine/core/Scene.h"

void RCTopPanel::OnLobby(std::string sceneName)
{
    // The loading screens' direction and the interstitial on the way out come with the lobby
    // and the ads; until then the button goes straight to the scene it names.
    if (!engine::SceneManager::CanStreamedLevelBeLoaded(sceneName)) {
        DConsole::LogWarning("[RCTopPanel] there is no scene " + sceneName);
        return;
    }
    engine::SceneManager::LoadScene(sceneName);
    if (RCSoundManager* sounds = RCSoundManager::instance.get())
        sounds->Stop("reel_spin");
}

void RCTopPanel::OnBuyCoins()
{
    if (RCGameStore* shop = store.get())
        shop->Appear();
}

void RCTopPanel::AddXPValue(float value)
{
    if (RCExperiencePanel* panel = xpPanel.get())
        panel->AddValue(value, nullptr);
}

void RCTopPanel::AddCoins(float coins)
{
    if (RCBankCoinPanel* panel = coinPanel.get())
        panel->AddWithAnimation(coins, 1.0f);
}

void RCRCTopPanel::OnInfo()
{
    if (RCInfo* panel = info.get())
        panel->Appear(0.75f);
}

void RCLFTopPanel::OnInfo()
{
    if (RCLFInfo* panel = info.get())
        panel->Appear(0.75f);
}

void RCZLTopPanel::OnSettings()
{
    if (RCSettingsPanel* panel = settings.get())
        panel->Appear();
}
