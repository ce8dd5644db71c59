/*
 * Moves coins in and out of the bank and keeps the label showing them. A change is written to the
 * player record when there is one, otherwise to `_bank`, which is then refreshed to match. The
 * label either jumps to the new amount or a tween walks it there, and the events go out last. The
 * tween shares `_countId` and `_shown` with the next change, so that change reads its starting
 * amount first and stops the tween before showing its own.
 */
#include "SlotUI/RCBankCoinPanel.h"

#include "SlotUI/FlyingEffect.h"
#include "SlotUI/SlotUIText.h"

#include "Console/DConsole.h"
#include "Game/RCGameSettings.h"
#include "Game/RCIAPManager.h"
#include "Game/RCSoundManager.h"
#include "Game/RCUtilities.h"

#include "engine/core/GameObject.h"
#include "engine/media/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"



void RCBankCoinPanel::Awake()
{
    if (RCGameSettings* settings = RCGameSettings::instance.get())
        _bank = settings->coins();
    if (engine::Text* label = text.get())
        label->text(Format(_bank));
}

void RCBankCoinPanel::OnEnable()
{
    // The panel's own address is the key, so OnDisable can remove exactly this subscription.
    if (RCIAPManager* manager = RCIAPManager::instance.get())
        manager->handleSuccessPurchase.Subscribe(this, [this](const sdk::purchasing::Product& product,
                                                               const RCIAPProduct* data) {
            HandleSuccessPurchase(product, data);
        });
}

void RCBankCoinPanel::OnDisable()
{
    if (RCIAPManager* manager = RCIAPManager::instance.get())
        manager->handleSuccessPurchase.Unsubscribe(this);
}

void RCBankCoinPanel::HandleSuccessPurchase(const sdk::purchasing::Product& product, const RCIAPProduct* data)
{
    // The manager holds a purchase it has no product data for; nothing to credit here.
    if (!data)
        return;
    const Coins before = bank();
    // Read before the payment and before StopCounting, which clears `_countId`. If the label shows
    // 140 on its way to 200 and 50 more arrive, it goes on from 140 to 250.
    const Coins from = engine::Tween::IsTweening(_countId) ? _shown : before;
    // The coins and the transaction go into the record together, so one save holds both.
    if (RCGameSettings* settings = RCGameSettings::instance.get())
        settings->PayPurchase(product.transactionID, data->coins, machine);
    else
        _bank = AddCoinsCapped(_bank, data->coins);
    const Coins to = bank();
    StopCounting();
    _bank = to;
    if (engine::Text* label = text.get()) {
        if (RCSoundManager* sounds = RCSoundManager::instance.get())
            sounds->Play("slot_coins");
        // A flight time of 0 or less becomes one second, so the label still counts up visibly.
        const float flight = AddParticle(purchaseArrival.get());
        _shown = from;
        _countId = LabelAction(label, from, to, flight > 0 ? flight : 1.0f).id();
    }
    // Raised once `_bank` and the tween are set, so a listener reading the panel finds the new
    // state. The second event carries how much the bank grew, not `data->coins`, so an amount cut
    // short by a cap is reported as it landed.
    bankValueChanged.Raise(this);
    purchaseCredited.Raise(this, to - before);
}

void RCBankCoinPanel::OnDestroy()
{
    // The count-up is tied to the label's object rather than the panel's, so it has to be
    // cancelled there.
    if (engine::Text* label = text.get())
        engine::Tween::Cancel(label->gameObject());
}

Coins RCBankCoinPanel::bank() const
{
    const RCGameSettings* settings = RCGameSettings::instance.get();
    return settings ? settings->coins() : _bank;
}

bool RCBankCoinPanel::Stake(Coins bet)
{
    if (RCGameSettings* settings = RCGameSettings::instance.get()) {
        // A refused stake leaves before StopCounting, so a running count-up goes on undisturbed.
        if (!settings->Stake(machine, bet))
            return false;
    } else if (bet < 0 || bet > _bank) {
        // A negative bet is refused because subtracting it would add coins. With 50 in the bank,
        // 50 passes and leaves 0.
        return false;
    } else {
        _bank -= bet;
    }
    StopCounting();
    ValueChanged();
    return true;
}

void RCBankCoinPanel::Pay(CoinSource source, Coins coins)
{
    if (coins <= 0)
        return;
    if (RCGameSettings* settings = RCGameSettings::instance.get())
        settings->Pay(source, coins, machine);
    else
        _bank = AddCoinsCapped(_bank, coins);
    StopCounting();
    ValueChanged();
}

RCMachineMeters* RCBankCoinPanel::meters() const
{
    RCGameSettings* settings = RCGameSettings::instance.get();
    return settings ? &settings->Meters(machine) : nullptr;
}

void RCBankCoinPanel::CountGambleLost(Coins stake)
{
    if (RCGameSettings* settings = RCGameSettings::instance.get())
        settings->CountGambleLost(machine, stake);
}

std::string RCBankCoinPanel::Format(Coins value) const
{
    return formatText ? RCUtilities::FormatNumber(static_cast<double>(value)) : FixedText(static_cast<double>(value), 2);
}

void RCBankCoinPanel::Add(CoinSource source, Coins coins, bool animate)
{
    if (animate)
        AddWithAnimation(source, coins, 1.0f);
    else
        Pay(source, coins);
}

void RCBankCoinPanel::Add(CoinSource source, Coins coins, engine::RectTransform* t)
{
    AddWithAnimation(source, coins, AddParticle(t));
}

void RCBankCoinPanel::AddWithAnimation(CoinSource source, Coins coins, float duration)
{
    if (coins <= 0)
        return;
    if (RCSoundManager* sounds = RCSoundManager::instance.get())
        sounds->Play("slot_coins");
    // A count-up still running goes on from what it shows, so two credits close together end
    // on the bank and not on the first one's total.
    const Coins from = engine::Tween::IsTweening(_countId) ? _shown : bank();
    // `from` must be taken before this payment: afterwards bank() already holds the new coins and
    // the label would have nothing to count.
    if (RCGameSettings* settings = RCGameSettings::instance.get())
        settings->Pay(source, coins, machine);
    else
        _bank = AddCoinsCapped(_bank, coins);
    const Coins to = RCGameSettings::instance ? RCGameSettings::instance->coins() : _bank;
    StopCounting();
    if (engine::Text* label = text.get()) {
        _shown = from;
        _countId = LabelAction(label, from, to, duration).id();
    }
    _bank = to;
    bankValueChanged.Raise(this);
}

float RCBankCoinPanel::AddParticle(engine::RectTransform* t)
{
    engine::Transform* layer = effectLayer.get();
    return FlyEffect(particle, layer ? layer : transform(), t, coinIcon.get());
}

engine::ValueTween<float> RCBankCoinPanel::LabelAction(engine::Text* label, Coins from, Coins to, float time)
{
    engine::Ref<engine::Text> target(label);
    engine::Ref<RCBankCoinPanel> self(this);
    // The tween runs over the fraction done, so the last step shows `to` to the coin.
    return engine::Tween::Value(label->gameObject(), 0.0f, 1.0f, time).SetOnUpdate([target, self, from, to](float t) {
        // The tween can outlast the panel or the label, so both are looked up at each step.
        auto* panel = self.get();
        auto* l = target.get();
        if (!panel || !l)
            return;
        // Halfway from 100 to 350 this gives 225. The product is worked out in double, since a
        // float cannot hold every whole number above 16,777,216.
        const Coins v = t >= 1.0f ? to : from + static_cast<Coins>(static_cast<double>(to - from) * t);
        panel->_shown = v;
        l->text(panel->Format(v));
    });
}

void RCBankCoinPanel::ValueChanged()
{
    if (RCGameSettings* settings = RCGameSettings::instance.get())
        _bank = settings->coins();
    if (engine::Text* label = text.get())
        label->text(Format(_bank));
    bankValueChanged.Raise(this);
}

void RCBankCoinPanel::StopCounting()
{
    engine::Tween::Cancel(_countId);
    _countId = 0;
}
