#include "Bonus/RCZLGambleAlert.h"

#include "Bonus/RCUnpaidCoins.h"
#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCBottomPanel.h"

void RCZLGambleAlert::Appear(Coins coins)
{
    source = CoinSource::Gamble;
    AppearWithReward(coins, nullptr);
}

void RCZLGambleAlert::OnCollect()
{
    if (!_active || _closing)
        return;
    // A win pending beside the pay-out is paid with it, never wiped.
    if (RCBottomPanel* panel = hudPanel.get())
        panel->CreditWin();
    RCAlertRewardAnim::OnCollect();
}

void RCZLGambleAlert::OnDestroy()
{
    // Open or waiting its turn, and not collected: the pay-out is still the player's.
    if (openOrWaiting())
        CreditUnpaidReward("RCZLGambleAlert");
}
