/*
 * Adds leftover coins to the bank panel or, without one, to the player settings, and logs the
 * credit.
 */
#include "Bonus/RCUnpaidCoins.h"

#include "Console/DConsole.h"
#include "Game/FloatText.h"
#include "Game/RCGameSettings.h"
#include "SlotUI/RCBankCoinPanel.h"

#include <cmath>
#include <string>

void CreditUnpaidCoins(RCBankCoinPanel* bank, float coins, const char* source)
{
    // The negated comparison also turns away NaN, which fails every ordering; zero, negative and
    // infinite amounts stop here too.
    if (!(coins > 0) || !std::isfinite(coins))
        return;
    if (bank) {
        bank->bank(bank->bank() + coins);
    } else if (RCGameSettings* settings = RCGameSettings::instance.get()) {
        settings->coins(settings->coins() + coins);
    } else {
        // With nowhere to credit the coins, no log line claims that they were paid.
        return;
    }
    DConsole::Log(std::string("[") + source + "] credited " + FloatText(coins) + " coins left on screen");
}
