#pragma once
// The coin store: a panel over the machine screen, closed until asked for, that shows how many
// coins the player already has and a ladder of coin packs. Touching a pack starts a purchase
// through the purchase manager; the coins themselves are credited by the coin bank when the
// purchase manager reports the purchase, and the store only mirrors the bank in its label.
// Opened by the spin cycle when the bank holds less than the bet and by the top bar's buy-coins
// button; closed by its own close button. Its tweens run on unscaled time, and each kind
// cancels its last tween before starting another, so a quick open-close-open never leaves two
// tweens of one kind fighting.
//
// Scene data: coinsLabel (its sprite 0 is the coin icon), coinPanel, duration, board (carries
// a canvas group). The store's own object carries the dimming background image and a canvas
// group; each pack entry carries an RCStoreCoinPack and a toggle wired to OnPack.

#include "Game/Coins.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

#include <functional>

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
} // namespace engine

class RCBankCoinPanel;
class RCStoreCoinPack;

class RCGameStore : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    static constexpr const char* CoinsFormat = "You already have <sprite=0> {0} coins";
    static constexpr const char* StartingUpWarning =
        "Purchasing system is starting up, please wait and try again in a moment.";

    engine::Ref<engine::Text> coinsLabel;
    engine::Ref<RCBankCoinPanel> coinPanel;
    float duration = 0.3f;
    engine::Ref<engine::GameObject> board;

    Coins coins() const { return _coins; }
    // Writes the coin line with the amount in the currency format.
    void coins(Coins value);
    bool active() const { return _active; }
    void active(bool value);
    // Touches reach the store, or pass it by.
    void CanvasStatus(bool on);

    virtual void Appear();
    void OnClose();
    // Starts the closing animation; `completion` runs when the background has faded. Returns
    // the id of the background fade.
    int Disappear(Action completion);
    // A pack's toggle changed: a touch that turned it on starts the pack's purchase.
    void OnPack(RCStoreCoinPack* pack);
    bool IsIAPSystemReady();
    void CoinPanelValueChanged(RCBankCoinPanel* panel);

    int Scale(engine::Ease ease);
    int AlphaBoard(float to);
    int AlphaBackground(float to);
    int Alpha(engine::Image* image, float to, float time);

    // The last tween of each kind (0 before the first), for diagnostics and tests.
    int scaleId() const { return _scaleId; }
    int alphaId() const { return _alphaId; }
    int alphaBoardId() const { return _alphaBoardId; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    engine::Ref<engine::Image> _background;
    engine::Ref<engine::CanvasGroup> _canvas;
    int _scaleId = 0;
    int _alphaId = 0;
    int _alphaBoardId = 0;
    bool _active = false;
    Coins _coins = 0;

private:
    // The panel this store listens to, so it leaves the one it joined.
    engine::Ref<RCBankCoinPanel> _listening;
};
