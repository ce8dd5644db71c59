/*
 * Runs the offer's three ways to get coins: the gift, a video and the store. Open and Update bring
 * the labels and buttons up to date through Refresh. The gift takes two steps: OnGift starts the
 * countdown and sets _giftClaimed, then PayGift pays when the timer manager announces that
 * countdown. If the offer is destroyed in between, OnDestroy pays instead. A video's callback can
 * outlast the offer, so it works from refs and a copied amount.
 */
#include "SlotUI/RCOutOfCoinsOffer.h"

#include "SlotUI/RCBankCoinPanel.h"

#include "Bonus/RCUnpaidCoins.h"
#include "Console/DConsole.h"
#include "Game/RCGameStore.h"
#include "Game/RCTimer.h"
#include "Game/RCTimerManager.h"
#include "Game/RCUtilities.h"

#include "uikit/BackStack.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

bool RCOutOfCoinsOffer::giftReady() const
{
    const RCTimerManager* timers = RCTimerManager::instance.get();
    // _giftClaimed covers the gap between asking for the countdown and its registration, when no
    // timer is found yet. Without a timer manager the gift is not ready.
    return timers && !timers->GetPresentTimer() && !_giftClaimed;
}

void RCOutOfCoinsOffer::Open()
{
    // Refreshed before the check, so a second call updates an open offer without opening it again.
    Refresh();
    if (openOrWaiting())
        return;
    Appear(nullptr);
    const engine::Ref<RCOutOfCoinsOffer> self(this);
    uikit::BackStack::Opened(this, [self] {
        if (RCOutOfCoinsOffer* offer = self.get())
            offer->OnClose();
    });
}

void RCOutOfCoinsOffer::Update()
{
    if (_active && !_closing)
        Refresh();
}

void RCOutOfCoinsOffer::Refresh()
{
    RCTimerManager* timers = RCTimerManager::instance.get();
    RCTimerManager::TimerPtr timer = timers ? timers->GetPresentTimer() : nullptr;
    // A countdown whose time is up (nobody watched it here) goes first: the next one can start
    // only once it has left the registry, a frame later.
    if (timer && timer->DeltaNow().TotalSeconds() <= 0) {
        timers->DestroyPresentTimer();
        timer = nullptr;
    }
    const bool ready = timers && !timer && !_giftClaimed;
    if (engine::Text* label = giftLabel.get()) {
        if (ready) {
            label->text(GiftReadyText);
        } else if (timer) {
            std::string text = GiftWaitFormat;
            // Rounded up, so 0.3 s left still reads as one second and not as zero.
            const auto seconds = static_cast<float>(std::ceil(timer->DeltaNow().TotalSeconds()));
            // The format must keep its {0}: replace throws when find returns npos.
            text.replace(text.find("{0}"), 3,
                         RCUtilities::TimeFormat(seconds, RCTimeProperty::Minutes | RCTimeProperty::Seconds));
            label->text(text);
        } else {
            label->text("");
        }
    }
    if (engine::Button* button = giftButton.get())
        button->interactable(giftReady());
    // Both hooks are tested before the call, since calling an empty std::function throws.
    const bool video = rewardedVideoLoaded && RCAlertRewardAnim::showRewardedVideo && rewardedVideoLoaded();
    // The row stays visible while a video is pending, even if no other is loaded.
    if (engine::GameObject* row = videoRow.get())
        row->SetActive(video || _videoPending);
    if (engine::Button* button = videoButton.get())
        button->interactable(video && !_videoPending);
}

void RCOutOfCoinsOffer::OnGift()
{
    if (!_active || _closing || !giftReady())
        return;
    RCTimerManager* timers = RCTimerManager::instance.get();
    if (!timers->CreatePresentTimer(GiftMinutes))
        return;
    // Keeps giftReady false until the coins are paid, and tells OnDestroy that they are still
    // owed.
    _giftClaimed = true;
    // Paid in the same step that records the countdown, so no restart can pay it twice.
    timers->TimerCreatedEvent.Subscribe(this, [this](RCTimer&, const std::string& key) {
        if (key == RCTimerManager::PresentKey)
            PayGift();
    });
    Close(nullptr);
}

void RCOutOfCoinsOffer::PayGift()
{
    if (!_giftClaimed)
        return;
    // Cleared before paying, so neither a second event nor OnDestroy pays this gift again.
    _giftClaimed = false;
    if (RCTimerManager* timers = RCTimerManager::instance.get())
        timers->TimerCreatedEvent.UnsubscribeAll(this);
    if (RCBankCoinPanel* bank = coinPanel.get()) {
        engine::Button* button = giftButton.get();
        bank->Add(CoinSource::Present, giftCoins, button ? engine::RectTransform::Of(button->gameObject()) : nullptr);
    }
}

void RCOutOfCoinsOffer::OnVideo()
{
    if (!_active || _closing || _videoPending || !RCAlertRewardAnim::showRewardedVideo)
        return;
    // Set before the video is asked for: a second tap is refused, and a callback made during the
    // call still leaves it cleared.
    _videoPending = true;
    Refresh();
    const engine::Ref<RCOutOfCoinsOffer> self(this);
    const engine::Ref<RCBankCoinPanel> bankRef(coinPanel.get());
    const Coins coins = videoCoins;
    RCAlertRewardAnim::showRewardedVideo([self, bankRef, coins](bool completed) {
        RCOutOfCoinsOffer* offer = self.get();
        if (offer)
            offer->_videoPending = false;
        if (!completed) {
            if (offer)
                offer->Refresh();
            return;
        }
        // Watched to the end: the coins are the player's, even if the screen went meanwhile.
        RCBankCoinPanel* bank = bankRef.get();
        if (!offer || !bank) {
            CreditUnpaidCoins(bank, CoinSource::VideoCoins, coins, "RCOutOfCoinsOffer");
            return;
        }
        engine::Button* button = offer->videoButton.get();
        bank->Add(CoinSource::VideoCoins, coins, button ? engine::RectTransform::Of(button->gameObject()) : nullptr);
        offer->Close(nullptr);
    });
}

void RCOutOfCoinsOffer::OnStore()
{
    if (!_active || _closing)
        return;
    Close(nullptr);
    if (RCGameStore* shop = store.get())
        shop->Appear();
}

void RCOutOfCoinsOffer::OnClose() { Close(nullptr); }

void RCOutOfCoinsOffer::Close(Action then)
{
    uikit::BackStack::Closed(this);
    // A close already running is not restarted, and the new `then` is dropped.
    if (_closing)
        return;
    if (_active || _waiting)
        Disappear(std::move(then));
}

void RCOutOfCoinsOffer::OnDestroy()
{
    uikit::BackStack::Closed(this);
    // Collected in the frame the screen went: its countdown still starts, and the coins are paid.
    if (_giftClaimed) {
        _giftClaimed = false;
        // Unsubscribed so that a later announcement cannot call into the destroyed offer.
        if (RCTimerManager* timers = RCTimerManager::instance.get())
            timers->TimerCreatedEvent.UnsubscribeAll(this);
        CreditUnpaidCoins(coinPanel.get(), CoinSource::Present, giftCoins, "RCOutOfCoinsOffer");
    }
}
