#pragma once
// The animated alert every win, bonus, level-up, gamble and lobby alert builds on. Opening dims
// the screen, grows the ribbon and slides the title and the board in; closing fades the whole
// alert out and lets input through again. The title and board are hidden again at each opening.
// Alerts take turns with the other pop-ups (uikit::PopupQueue): one asked to open while another
// is opening or open waits, and opens when those before it have closed.
//
// RCAlertRewardAnim adds a coin reward: the label counts up once the ribbon has grown, collect
// credits it to the bank with a 1 s count-up, and one rewarded video doubles it once.
//
// Scene data: fireworks (optional), ribbon, title (its child "Title" slides), board (its first
// child slides), canvas, innerCanvas; an image on the alert's own object dims the screen. The
// reward alert adds coinPanel and rewardLabel, and may hold "Layout/Share" and "Layout/Double"
// under its board.

#include "Game/Coins.h"
#include "Game/RCMeters.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

#include <functional>

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace engine

class RCBankCoinPanel;
class RCGlowAnimation;

class RCAlert : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    engine::Prefab fireworks;
    engine::Ref<engine::RectTransform> ribbon;
    engine::Ref<engine::Transform> title;
    engine::Ref<engine::Transform> board;
    engine::Ref<engine::CanvasGroup> canvas;
    engine::Ref<engine::CanvasGroup> innerCanvas;

    bool active() const { return _active; }
    void active(bool value);
    // Between Disappear and the end of its fade.
    bool closing() const { return _closing; }
    // Asked to open, waiting for the pop-ups before it to close.
    bool waiting() const { return _waiting; }
    // On screen and not closing, or waiting to be: what it shows is still to be answered.
    bool openOrWaiting() const { return (_active && !_closing) || _waiting; }
    // Input, visibility and the title's glow on or off.
    void CanvasStatus(bool on);

    // Opens the alert, at once or when its turn comes; `completion` runs when the ribbon has
    // grown.
    virtual void Appear(Action completion);
    // Slides the title and the board in.
    virtual void ScaleActionCompleted();
    // Fades the alert out; `completion` runs once it is closed.
    virtual void Disappear(Action completion);
    // Collapses the ribbon and hides the title and the board.
    virtual void Init();
    // The collect button.
    virtual void OnCollect();
    static constexpr const char* ShareTitle = "Share";
    static constexpr const char* ShareText = "I've just win HUGE amount of coins in this game, Come play with me";
    // The share button: shares a picture of the screen with the title and text above.
    virtual void OnShare();

    void HideBoards();
    void ScaleAction(Action completion);
    void MoveAction(engine::GameObject* object, engine::Vector3 position, Action completion);
    void AddPaticle();
    void DestroyPaticle();

protected:
    // The alert's set-up; subclasses that find more parts do so first, then call this.
    void Awake() override;
    // Its turn has come: it opens now (an Appear may have waited for this).
    virtual void OnShow() { }

    engine::Ref<engine::GameObject> _title;
    engine::Ref<engine::GameObject> _board;
    float _ribbonWidth = 0;
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::GameObject> _particle;
    engine::Ref<RCGlowAnimation> _glowScript;
    engine::Vector3 _titleShowPosition;
    engine::Vector3 _boardShowPosition;
    bool _active = false;
    bool _closing = false; // between Disappear and the end of its fade
    bool _waiting = false; // in the pop-up queue, not open yet

private:
    // Opens now: the queue's turn has come.
    void Show(Action completion);

    int _fadeId = 0;
};

class RCAlertRewardAnim : public RCAlert {
public:
    // Shows a rewarded video and reports whether it was watched to the end. Set by the ads
    // facade; while it is unset the double button only logs.
    using RewardedVideo = std::function<void(std::function<void(bool completed)>)>;
    static inline RewardedVideo showRewardedVideo;

    engine::Ref<RCBankCoinPanel> coinPanel;
    engine::Ref<engine::Text> rewardLabel;
    // What the reward is counted as on the meters; the half a video doubled is VideoDouble.
    CoinSource source = CoinSource::BonusCoins;

    Coins reward() const { return _reward; }

    void AppearWithReward(Coins reward, Action completion);
    void Appear(Action completion) override;
    void ScaleActionCompleted() override;
    void AnimateRewardCoins(Coins from, Coins to);
    // Credits the reward to the bank with the 1 s count-up.
    void AddCoins();
    // Credits the reward shown as coins left on screen (the alert's screen is going).
    void CreditUnpaidReward(const char* who);
    void OnCollect() override;
    // The double button: one watched video doubles the reward and swaps in the share button.
    // While the video asked for is on its way, further presses do nothing.
    virtual void OnDouble();
    bool videoPending() const { return _videoPending; }
    // Shows the share button (true) or the double button (false, and only on a reward of some
    // coins), when both exist.
    void EnableShareButton(bool value);

protected:
    Coins _reward = 0;
    // The part of `_reward` a watched video added.
    Coins _doubled = 0;

private:
    int _labelId = 0;
    bool _videoPending = false;
};
