/*
 * Keeps one coin amount, _bank, that can run ahead of what the label shows. Plain writes go
 * through bank(value) and counted credits through AddWithAnimation; both refuse non-finite
 * amounts, stop the running count-up before touching the label, and finish in ValueChanged, which
 * hands the amount to the settings before raising the event. _countId and _shown describe the
 * running count-up, so that a new credit can pick up where it stands.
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

#include <cmath>

namespace {

// True for NaN and for either infinity, so callers leave before such an amount reaches the label
// or the player record.
bool Refused(float value)
{
    if (std::isfinite(value))
        return false;
    DConsole::LogWarning("[RCBankCoinPanel] ignored an amount that is not a number");
    return true;
}

} // namespace

void RCBankCoinPanel::Awake()
{
    // Loads straight into _bank and not through bank(value), so showing the stored coins at start
    // neither writes them back nor raises the event.
    if (RCGameSettings* settings = RCGameSettings::instance.get())
        _bank = settings->coins();
    if (engine::Text* label = text.get())
        label->text(Format(_bank));
}

void RCBankCoinPanel::OnEnable()
{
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

void RCBankCoinPanel::HandleSuccessPurchase(const sdk::purchasing::Product&, const RCIAPProduct* data)
{
    // The manager holds a purchase it has no product data for; nothing to credit here.
    if (data)
        bank(_bank + data->coins);
}

void RCBankCoinPanel::OnDestroy()
{
    if (engine::Text* label = text.get())
        engine::Tween::Cancel(label->gameObject());
}

void RCBankCoinPanel::bank(float value)
{
    if (Refused(value))
        return;
    StopCounting();
    if (engine::Text* label = text.get())
        label->text(Format(value));
    // Set before ValueChanged, which reads _bank and takes no argument.
    _bank = value;
    ValueChanged();
}

std::string RCBankCoinPanel::Format(float value) const
{
    return formatText ? RCUtilities::FormatNumber(value) : FixedText(value, 2);
}

void RCBankCoinPanel::Add(float coins, bool animate)
{
    if (animate)
        AddWithAnimation(coins, 1.0f);
    else
        bank(_bank + coins);
}

void RCBankCoinPanel::Add(float coins, engine::RectTransform* t)
{
    AddWithAnimation(coins, AddParticle(t));
}

void RCBankCoinPanel::AddWithAnimation(float value, float duration)
{
    // The sum is tested too, because two finite amounts can still overflow to infinity; the call
    // then ends before the sound plays.
    if (Refused(value) || Refused(_bank + value))
        return;
    if (RCSoundManager* sounds = RCSoundManager::instance.get())
        sounds->Play("slot_coins");
    // A count-up still running goes on from what it shows, so two credits close together end
    // on the bank and not on the first one's total.
    const float from = engine::Tween::IsTweening(_countId) ? _shown : _bank;
    StopCounting();
    if (engine::Text* label = text.get()) {
        _shown = from;
        // With 100 in the bank, a credit of 50 counts from 100 to 150. A credit of 30 arriving
        // while the label shows 120 counts from 120 to 180, and the bank is 180.
        _countId = LabelAction(label, from, _bank + value, duration).id();
    }
    _bank += value;
    ValueChanged();
}

float RCBankCoinPanel::AddParticle(engine::RectTransform* t)
{
    return FlyEffect(particle, transform(), t, coinIcon.get());
}

engine::ValueTween<float> RCBankCoinPanel::LabelAction(engine::Text* label, float from, float to, float time)
{
    // The callback holds references in place of bare pointers, so it can tell when the label or
    // the panel is gone and do nothing.
    engine::Ref<engine::Text> target(label);
    engine::Ref<RCBankCoinPanel> self(this);
    return engine::Tween::Value(label->gameObject(), from, to, time).SetOnUpdate([target, self](float v) {
        auto* panel = self.get();
        auto* l = target.get();
        if (!panel || !l)
            return;
        panel->_shown = v;
        l->text(panel->Format(v));
    });
}

void RCBankCoinPanel::ValueChanged()
{
    if (RCGameSettings* settings = RCGameSettings::instance.get())
        settings->coins(_bank);
    bankValueChanged.Raise(this);
}

void RCBankCoinPanel::StopCounting()
{
    engine::Tween::Cancel(_countId);
    _countId = 0;
}
