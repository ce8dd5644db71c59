/*
 * Tells the player how many coins a purchase brought; it pays nothing itself. While enabled it
 * listens to the bank panel's purchaseCredited, and OnPurchase writes the amount, closes the store
 * if it is open and then appears. Collecting only dismisses the alert.
 */
#include "SlotUI/RCPurchaseAlert.h"

#include "SlotUI/RCBankCoinPanel.h"

#include "Game/RCGameStore.h"

#include "uikit/BackStack.h"

#include "engine/ui/Text.h"

#include <string>

void RCPurchaseAlert::OnEnable()
{
    if (RCBankCoinPanel* bank = coinPanel.get()) {
        // Remembers the panel subscribed to, so OnDisable leaves that one even if coinPanel has
        // changed since.
        _listening = bank;
        bank->purchaseCredited.Subscribe(this, [this](RCBankCoinPanel*, Coins coins) { OnPurchase(coins); });
    }
}

void RCPurchaseAlert::OnDisable()
{
    if (RCBankCoinPanel* bank = _listening.get())
        bank->purchaseCredited.Unsubscribe(this);
    _listening.reset();
}

void RCPurchaseAlert::OnPurchase(Coins coins)
{
    if (coins <= 0)
        return;
    // A second purchase before the player has read the first adds to what the alert says.
    _coins = openOrWaiting() ? _coins + coins : coins;
    if (engine::Text* label = amountLabel.get()) {
        std::string text = AmountFormat;
        text.replace(text.find("{0}"), 3, GroupedCoinsText(_coins));
        label->text(text);
    }
    if (RCGameStore* shop = store.get(); shop && shop->active())
        shop->OnClose();
    // An alert already open or waiting only gets new text: 500 followed by 1000 reads as 1500.
    if (openOrWaiting())
        return;
    Appear(nullptr);
    const engine::Ref<RCPurchaseAlert> self(this);
    uikit::BackStack::Opened(this, [self] {
        if (RCPurchaseAlert* alert = self.get())
            alert->OnCollect();
    });
}

void RCPurchaseAlert::OnCollect()
{
    uikit::BackStack::Closed(this);
    if (openOrWaiting())
        Disappear(nullptr);
}

void RCPurchaseAlert::OnDestroy() { uikit::BackStack::Closed(this); }
