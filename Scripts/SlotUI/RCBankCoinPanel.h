#pragma once
// The player's coins on screen. Every change goes through the player record's Pay or Stake
// (counted on the meters of `machine`), is saved, and then announced through
// `bankValueChanged`. `Pay` and `Stake` show the new amount at once; the add-style changes count
// the label up while the stored amount changes at once. While enabled it credits the coins of
// every purchase the purchase manager reports: they are in the record at once, and on screen they
// fly in from `purchaseArrival` while the label counts up.
//
// Scene data: text, particle (a coin effect flying to coinIcon), coinIcon, formatText, machine,
// purchaseArrival and effectLayer (optional).

#include "Game/Coins.h"
#include "Game/RCMeters.h"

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
class Transform;
} // namespace engine

class RCBankCoinPanel final : public engine::Behaviour {
public:
    engine::Event<RCBankCoinPanel*> bankValueChanged;
    // After a purchase's coins are in the record: the panel and the coins it credited.
    engine::Event<RCBankCoinPanel*, Coins> purchaseCredited;
    engine::Ref<engine::Text> text;
    engine::Prefab particle;
    engine::Ref<engine::RectTransform> coinIcon;
    // Where a purchase's coins fly in from (the purchase pop-up); none: the label only counts.
    engine::Ref<engine::RectTransform> purchaseArrival;
    // Where flying coins are drawn, over whatever they fly out of; none: under the panel.
    engine::Ref<engine::Transform> effectLayer;
    // True: abbreviated currency format; false: two decimals.
    bool formatText = true;

    // The machine whose meters count this bank's coins (RCMeters::Outside in the lobby).
    std::string machine;

    // The record's bank (a panel without a record, in a test, keeps its own).
    Coins bank() const;
    // Takes the stake and shows the new amount; false, and nothing taken, when the bank holds less.
    bool Stake(Coins bet);
    // Pays and shows the new amount at once.
    void Pay(CoinSource source, Coins coins);

    // The meters of `machine` in the player record; null without one.
    RCMachineMeters* meters() const;
    // A gamble's stake lost on this panel's machine, counted and saved.
    void CountGambleLost(Coins stake);

    std::string Format(Coins value) const;
    // A count-up is running: the label shows an amount on its way to the bank.
    bool countingUp() const { return _countId != 0 && engine::Tween::IsTweening(_countId); }
    // `animate`: a 1 s count-up; otherwise the new amount at once.
    void Add(CoinSource source, Coins coins, bool animate);
    // A count-up lasting as long as the coin particles fly from `t`.
    void Add(CoinSource source, Coins coins, engine::RectTransform* t);
    void AddWithAnimation(CoinSource source, Coins coins, float duration);
    // Spawns the coin effect at `t` and sends it to the coin icon; returns its duration.
    float AddParticle(engine::RectTransform* t);
    // Counts `label` from `from` to `to` over `time` seconds in the bank's format, ending on
    // `to` exactly.
    engine::ValueTween<float> LabelAction(engine::Text* label, Coins from, Coins to, float time);
    // A purchase the purchase manager reports: its coins go straight into the bank, and its
    // transaction into the record as credited, in the same save; the label counts up to them.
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
    // Takes the bank from the player record and raises bankValueChanged.
    void ValueChanged();

    // The record's bank (a panel without a record, in a test, keeps its own).
    Coins _bank = 0;
    int _countId = 0;
    Coins _shown = 0; // what a running count-up shows
};
