#pragma once
// The card gamble: double or nothing on a base-game win. The panel scales in with the stake and
// deals; a pick decides the deal at once: a win doubles the stake and puts it in the bank (what
// Collect pays, through the pay-out alert), a loss or a tie takes it, and the table says WIN,
// LOSE or TIE. After the reveal a win deals again and a loss closes the panel. From the first
// frame of the opening to the start of the closing the panel takes every touch.
//
// The stake leaves the bottom panel's pending win when the gamble opens, so a win is never both
// pending and staked. A gamble that goes away while it still holds a stake (the scene unloads,
// the game quits) credits that stake to the bank: the coins the player was shown never vanish.
//
// Scene data: cardParent, contentPrefab (the deal template, an RCZLGambleContent), background,
// canvas, bankText, betText, resultText (optional), collectButton, alert (an RCZLGambleAlert),
// bottomPanel. The panel starts closed (scale 0, input off).

#include "Game/Coins.h"
#include "Game/RCMeters.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
class Transform;
} // namespace engine

class RCAlertRewardAnim;
class RCBottomPanel;
class RCCard;
class RCZLGambleContent;

class RCZLGamble : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    engine::Ref<engine::Transform> cardParent;
    engine::Prefab contentPrefab;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::CanvasGroup> canvas;
    engine::Ref<engine::Text> bankText;
    engine::Ref<engine::Text> betText;
    engine::Ref<engine::Text> resultText;
    engine::Ref<engine::Button> collectButton;
    engine::Ref<RCAlertRewardAnim> alert;
    engine::Ref<RCBottomPanel> bottomPanel;

    // Opens the gamble with `bet` as the stake; `completion` runs once the panel is in. Ignored
    // while the gamble is open or for a stake that is not above 0.
    void Appear(Coins bet, Action completion);
    void Disappear(Action completion);
    // The collect button: closes the gamble and opens the pay-out alert with the bank.
    void OnCollect();

    Coins bet() const { return _bet; }
    void bet(Coins value);
    Coins bank() const { return _bank; }
    void bank(Coins value);
    bool interactable() const { return _interactable; }
    void interactable(bool value);
    bool enable() const { return _enable; }
    void enable(bool value);

    // Fades the background to `value` in 0.3 s.
    void BackgroundAlpha(float value);
    void CreateContent();
    void DestroyContent();
    void CardSelected(bool isWin, RCCard* house, RCCard* chosen);
    void ContentResult(bool isWin, RCZLGambleContent* content);

    // The deal on the table, or null.
    RCZLGambleContent* content() const;
    // Between Appear and Disappear.
    bool open() const { return _open; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ApplyEnable();
    void ShowResult(const std::string& text);
    // Pays a stake the player can no longer collect, as the gamble goes away.
    void CreditStakeLeft();
    // The machine's meters in the player record; null without one.
    RCMachineMeters* Meters() const;

    engine::Ref<RCZLGambleContent> _content;
    Coins _bet = 0;
    Coins _bank = 0;
    bool _interactable = false;
    bool _enable = false;
    bool _open = false;
    int _backgroundId = 0;
    int _scaleId = 0;
};
