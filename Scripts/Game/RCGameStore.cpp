/*
 * Opens and closes the coin store panel, mirrors the bank's amount in a label and turns a touch on
 * a pack into a purchase request. Appear refreshes the label, lets touches in, registers with the
 * back stack and starts the board's scale and alpha tweens and the background fade. OnClose runs
 * the tweens the other way, and the store turns inactive when the background fade completes.
 * OnPack only hands a product id to the purchase manager; a new amount arrives through the coin
 * panel's event.
 */
#include "Game/RCGameStore.h"

#include "uikit/BackStack.h"

#include "Game/RCIAPManager.h"
#include "Game/RCStoreCoinPack.h"
#include "Game/RCUtilities.h"
#include "Console/DConsole.h"
#include "SlotUI/RCBankCoinPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <string>

void RCGameStore::Awake()
{
    _canvas = GetComponent<engine::CanvasGroup>();
    _background = GetComponent<engine::Image>();
}

void RCGameStore::OnEnable()
{
    // The subscription stays with the panel found here, while Appear reads coinPanel afresh; a
    // panel assigned later is listened to only from the next enable.
    _listening = coinPanel;
    if (RCBankCoinPanel* panel = _listening.get())
        panel->bankValueChanged.Subscribe(this, [this](RCBankCoinPanel* p) { CoinPanelValueChanged(p); });
}

void RCGameStore::OnDisable()
{
    if (RCBankCoinPanel* panel = _listening.get())
        panel->bankValueChanged.Unsubscribe(this);
    _listening = nullptr;
}

void RCGameStore::coins(Coins value)
{
    _coins = value;
    if (engine::Text* label = coinsLabel.get()) {
        std::string line = CoinsFormat;
        // CoinsFormat must keep its {0}: without it find gives npos and replace throws
        // std::out_of_range.
        line.replace(line.find("{0}"), 3, RCUtilities::FormatNumber(static_cast<double>(value)));
        label->text(line);
    }
}

void RCGameStore::active(bool value)
{
    if (value == _active)
        return;
    _active = value;
    if (!value)
        uikit::BackStack::Closed(this);
    CanvasStatus(value);
}

void RCGameStore::CanvasStatus(bool on)
{
    if (engine::CanvasGroup* group = _canvas.get()) {
        group->blocksRaycasts(on);
        group->interactable(on);
    }
}

void RCGameStore::Appear()
{
    // CoinPanelValueChanged drops changes while the store is inactive, so the label has to catch
    // up here.
    if (RCBankCoinPanel* panel = coinPanel.get())
        coins(panel->bank());
    if (!_active) {
        _active = true;
        CanvasStatus(true);
    }
    // Escape closes it as it closes the other panels.
    const engine::Ref<RCGameStore> self(this);
    uikit::BackStack::Opened(this, [self] {
        if (RCGameStore* store = self.get())
            store->OnClose();
    });
    AlphaBackground(0.75f);
    AlphaBoard(1.0f);
    Scale(engine::Ease::OutBack);
}

int RCGameStore::Disappear(Action completion)
{
    Scale(engine::Ease::InBack);
    AlphaBoard(0.0f);
    // The completion hangs on this fade, whose 0.4 seconds outlast the board's 0.3 alpha and
    // default 0.3 scale; a duration above 0.4 would let it run while the board still shrinks.
    const int fade = AlphaBackground(0.0f);
    if (completion) {
        if (engine::Tween::IsTweening(fade))
            engine::Tween(fade).SetOnComplete(std::move(completion));
        else
            completion(); // no background to fade: closed at once
    }
    return fade;
}

// The back stack entry goes at once, but _active and the canvas group's raycast blocking last
// until the fade's completion calls active(false).
void RCGameStore::OnClose()
{
    uikit::BackStack::Closed(this);
    engine::Ref<RCGameStore> self(this);
    Disappear([self] {
        if (RCGameStore* store = self.get())
            store->active(false);
    });
}

void RCGameStore::OnPack(RCStoreCoinPack* pack)
{
    if (!pack)
        return;
    auto* toggle = pack->GetComponent<engine::Toggle>();
    // Only the change to on starts anything.
    if (!toggle || !toggle->isOn())
        return;
    // Back to off at once, quietly: the next touch on this pack turns it on again and buys
    // again, instead of switching it off and doing nothing.
    toggle->SetIsOnWithoutNotify(false);
    // The toggle is already reset, so a refused touch leaves the pack ready for another. Passing
    // this check also proves instance non-null for the Purchase call below.
    if (!IsIAPSystemReady()) {
        DConsole::LogWarning(StartingUpWarning);
        return;
    }
    const std::string& id = pack->productId();
    engine::Log::Info("[RCGameStore] Initiating purchase for product: " + id);
    RCIAPManager::instance->Purchase(id);
}

bool RCGameStore::IsIAPSystemReady()
{
    RCIAPManager* manager = RCIAPManager::instance.get();
    if (!manager) {
        engine::Log::Error("[RCGameStore] RCIAPManager instance is null");
        return false;
    }
    if (manager->IsReadyForUserPurchases())
        return true;
    engine::Log::Warning("[RCGameStore] The purchasing service is not ready yet");
    engine::Log::Info(manager->GetDetailedStatus());
    // Starts the service but does not wait for it: this touch still buys nothing, and a later one
    // can succeed.
    manager->EnsureInitialized();
    return false;
}

void RCGameStore::CoinPanelValueChanged(RCBankCoinPanel* panel)
{
    if (_active && panel)
        coins(panel->bank());
}

int RCGameStore::Scale(engine::Ease ease)
{
    engine::Tween::Cancel(_scaleId);
    engine::GameObject* b = board.get();
    if (!b)
        return 0;
    // The ease doubles as the direction: OutBack grows the board from 0 to 1, any other ease
    // shrinks it from 1 to 0, each from its full start value whatever the current scale.
    const bool opening = ease == engine::Ease::OutBack;
    b->transform()->localScale(opening ? engine::Vector3::zero() : engine::Vector3::one());
    // Scripts that drive a window wait for these lines rather than for the animation's time.
    _scaleId = engine::Tween::Scale(b, opening ? engine::Vector3::one() : engine::Vector3::zero(), duration)
                   .SetEase(ease)
                   .SetIgnoreTimeScale()
                   .SetOnComplete([opening] {
                       engine::Log::Info(opening ? "[RCGameStore] The store stands open" : "[RCGameStore] The store is closed");
                   })
                   .id();
    return _scaleId;
}

int RCGameStore::AlphaBoard(float to)
{
    engine::Tween::Cancel(_alphaBoardId);
    engine::GameObject* b = board.get();
    engine::CanvasGroup* group = b ? b->GetComponent<engine::CanvasGroup>() : nullptr;
    if (!group)
        return 0;
    group->alpha(to > 0.5f ? 0.0f : 1.0f);
    _alphaBoardId = engine::Tween::Alpha(group, to, 0.3f).SetIgnoreTimeScale().id();
    return _alphaBoardId;
}

int RCGameStore::AlphaBackground(float to)
{
    engine::Tween::Cancel(_alphaId);
    engine::Image* image = _background.get();
    _alphaId = image ? Alpha(image, to, 0.4f) : 0;
    return _alphaId;
}

int RCGameStore::Alpha(engine::Image* image, float to, float time)
{
    engine::Color c = image->color();
    // Opening to 0.75 starts from 0, but closing to 0 starts from the present alpha, so an image
    // at 0.4 fades from 0.4 without a jump.
    const float from = to > 0.5f ? 0.0f : c.a;
    c.a = from;
    image->color(c);
    engine::Ref<engine::Image> target(image);
    return engine::Tween::Value(image->gameObject(), from, to, time)
        .SetOnUpdate([target](float a) {
            if (engine::Image* i = target.get()) {
                engine::Color color = i->color();
                color.a = a;
                i->color(color);
            }
        })
        .SetIgnoreTimeScale()
        .id();
}
