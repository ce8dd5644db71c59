#pragma once
// Says what a purchase bought. When the bank credits a purchase, the store closes and this alert
// opens (in its turn, after any pop-up before it) with the coins bought, while they fly from it
// to the bank. It pays nothing itself: the coins are in the bank before it opens. Escape closes it.
//
// Scene data: the alert's, plus coinPanel (the bank it listens to), store (closed on a purchase,
// may be absent) and amountLabel.

#include "SlotUI/RCAlert.h"

#include "Game/Coins.h"

namespace engine {
class Text;
}

class RCBankCoinPanel;
class RCGameStore;

class RCPurchaseAlert final : public RCAlert {
public:
    static constexpr const char* AmountFormat = "{0} COINS";

    engine::Ref<RCBankCoinPanel> coinPanel;
    engine::Ref<RCGameStore> store;
    engine::Ref<engine::Text> amountLabel;

    // The bank credited `coins` bought.
    void OnPurchase(Coins coins);
    // Its button (and Escape): closes it.
    void OnCollect() override;
    // Coins bought and not yet shown: several purchases while it is open or waiting add up.
    Coins shownCoins() const { return _coins; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Coins _coins = 0;
    engine::Ref<RCBankCoinPanel> _listening;
};
