#pragma once
// The player's coins on screen. Every change is written to the player record, saved, and then
// announced through `bankValueChanged`. Set-style changes show the new amount at once;
// add-style changes count the label up while the stored amount changes at once. While enabled
// it credits the coins of every purchase the purchase manager reports.
//
// Scene data: text, particle (a coin effect flying to coinIcon), coinIcon, formatText.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/tween/Tween.h"

#include <string>

namespace sdk::purchasing {
struct Product;
}

struct RCIAPProduct;

namespace engine {
class RectTransform;
class Text;
} // namespace engine

class RCBankCoinPanel final : public engine::Behaviour {
public:
    engine::Event<RCBankCoinPanel*> bankValueChanged;
    engine::Ref<engine::Text> text;
    engine::Prefab particle;
    engine::Ref<engine::RectTransform> coinIcon;
    // True: abbreviated currency format; false: two decimals.
    bool formatText = true;

    float bank() const { return _bank; }
    // Shows, stores, saves and announces. Amounts that are not numbers are refused.
    void bank(float value);

    std::string Format(float value) const;
    // A count-up is running: the label shows an amount on its way to the bank.
    bool countingUp() const { return _countId != 0 && engine::Tween::IsTweening(_countId); }
    // `animate`: a 1 s count-up; otherwise a plain write of the bank.
    void Add(float coins, bool animate);
    // A count-up lasting as long as the coin particles fly from `t`.
    void Add(float coins, engine::RectTransform* t);
    void AddWithAnimation(float value, float duration);
    // Spawns the coin effect at `t` and sends it to the coin icon; returns its duration.
    float AddParticle(engine::RectTransform* t);
    // Counts `label` from `from` to `to` over `time` seconds in the bank's format.
    engine::ValueTween<float> LabelAction(engine::Text* label, float from, float to, float time);
    // Stores the bank in the player record, saves, then raises bankValueChanged.
    void ValueChanged();
    // A purchase the purchase manager reports: its coins go straight into the bank.
    void HandleSuccessPurchase(const sdk::purchasing::Product& product, const RCIAPProduct* data);

protected:
    void Awake() override;
    // Credits purchases while enabled, when there is a purchase manager.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // Stops a running count-up, so it cannot overwrite a newer amount.
    void StopCounting();

    float _bank = 0;
    int _countId = 0;
    float _shown = 0; // what a running count-up shows
};
