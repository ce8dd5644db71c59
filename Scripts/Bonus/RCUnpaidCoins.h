#pragma once
// Coins the player was shown as won but could not collect because their screen went away (the
// scene unloaded, the game quit): they go to the bank panel while it lives, else straight to the
// player record, which saves them; either way counted on the meters as paid by `source`.

#include "Game/Coins.h"
#include "Game/RCMeters.h"

class RCBankCoinPanel;

void CreditUnpaidCoins(RCBankCoinPanel* bank, CoinSource source, Coins coins, const char* who);
