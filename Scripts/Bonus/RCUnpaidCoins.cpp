#include "Bonus/RCUnpaidCoins.h"

#include "Console/DConsole.h"
#include "Game/RCGameSettings.h"
#include "SlotUI/RCBankCoinPanel.h"

#include <string>

void CreditUnpaidCoins(RCBankCoinPanel* bank, CoinSource source, Coins coins, const char* who)
{
    if (coins <= 0)
        return;
    if (bank) {
        bank->Pay(source, coins);
    } else if (RCGameSettings* settings = RCGameSettings::instance.get()) {
        // The panel went first; the machine's meters are gone with it, so the coins count
        // outside any machine.
        settings->Pay(source, coins);
    } else {
        return;
    }
    DConsole::Log(std::string("[") + who + "] credited " + CoinsText(coins) + " coins left on screen");
}
