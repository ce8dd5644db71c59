/*
 * Passes the top bar's buttons and a machine's coin and experience gains on to the panels that
 * handle them. A panel that is absent makes its call do nothing, except that a missing offer falls
 * back to the store. Leaving for the lobby is the one action with steps in a fixed order.
 */
#include "SlotUI/RCTopPanel.h"

#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCExperiencePanel.h"
#include "SlotUI/RCInfo.h"
#include "SlotUI/RCOutOfCoinsOffer.h"
#include "SlotUI/RCSettingsPanel.h"

#include "Lobby/RCLFLoading.h"

#include "Console/DConsole.h"
#include "Game/RCGameStore.h"
#include "Game/RCSoundManager.h"

#include "engine/core/Scene.h"

void RCTopPanel::OnLobby(std::string sceneName)
{
    // Checked before anything changes, so a missing scene leaves the loading state and the reel
    // sound alone.
    if (!engine::SceneManager::CanStreamedLevelBeLoaded(sceneName)) {
        DConsole::LogWarning("[RCTopPanel] there is no scene " + sceneName);
        return;
    }
    // The machine's loading screen, which takes the player back to the lobby.
    RCLFLoading::state = RCLoadingState::Out;
    engine::SceneManager::LoadScene(sceneName);
    if (RCSoundManager* sounds = RCSoundManager::instance.get())
        sounds->Stop("reel_spin");
    // Calling an empty std::function throws, hence the test.
    if (showInterstitial)
        showInterstitial();
}

void RCTopPanel::OnBuyCoins()
{
    if (RCGameStore* shop = store.get())
        shop->Appear();
}

void RCTopPanel::OutOfCoins()
{
    if (RCOutOfCoinsOffer* o = offer.get())
        o->Open();
    else
        OnBuyCoins();
}

void RCTopPanel::AddXPValue(float value)
{
    if (RCExperiencePanel* panel = xpPanel.get())
        panel->AddValue(value, nullptr);
}

void RCTopPanel::AddCoins(CoinSource source, Coins coins)
{
    if (RCBankCoinPanel* panel = coinPanel.get())
        panel->AddWithAnimation(source, coins, 1.0f);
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
