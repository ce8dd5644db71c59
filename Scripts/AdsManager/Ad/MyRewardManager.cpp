/*
 * Drives a repeating request for rewarded videos. Enabling the component, a closed video and a
 * failed load each go through RequestAfter, which waits and then calls RequestRewardVideo; that
 * call hands the ads facade four handlers and starts a load. Delayed calls and handlers hold a Ref
 * instead of a bare pointer, and the follow-up to an ad event is queued for the main thread.
 */
#include "AdsManager/Ad/MyRewardManager.h"

#include "AdsManager/Ad/AdsManager.h"
#include "AdsManager/Ad/AdsThreads.h"

#include "Console/DConsole.h"

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

namespace GameAdsSystem {

void MyRewardManager::OnEnable() { RequestAfter(0.2f); }

void MyRewardManager::DelayRewardLoad(float seconds) { RequestAfter(seconds); }

void MyRewardManager::RequestAfter(float seconds)
{
    engine::Tween::DelayedCall(gameObject(), seconds, [self = engine::Ref<MyRewardManager>(this)] {
        // The wait can outlast the component, so a call that lands after it was disabled or
        // destroyed requests nothing; OnEnable starts a new wait.
        if (MyRewardManager* m = self.get(); m && m->isActiveAndEnabled())
            m->RequestRewardVideo();
    });
}

void MyRewardManager::RequestRewardVideo()
{
    DConsole::Log("BoardManager Requesting Reward");
    AdsManager* ads = AdsManager::instance();
    if (!ads)
        return;
    engine::Ref<MyRewardManager> self(this);
    // Binds a member function to a Ref that is resolved when the ad event fires, so a late event
    // finds no manager instead of a dangling pointer.
    auto with = [self](void (MyRewardManager::*handler)()) {
        return [self, handler] {
            if (MyRewardManager* m = self.get())
                (m->*handler)();
        };
    };
    AdsManager::RewardCallback callback;
    callback.rewardLoaded = with(&MyRewardManager::RewardVideoLoaded);
    callback.rewardEarned = with(&MyRewardManager::RewardVideoRewarded);
    callback.rewardFailedToLoad = with(&MyRewardManager::RewardVideoFailedToLoad);
    callback.rewardClosed = with(&MyRewardManager::RewardVideoClosed);
    // Registered before LoadReward, so the handlers are in place however soon the load answers.
    ads->RewardAddListener(std::move(callback));
    ads->LoadReward();
}

void MyRewardManager::RewardVideoLoaded() { DConsole::Log("Board RewardLoaded"); }

void MyRewardManager::RewardVideoRewarded()
{
    DConsole::Log("Board RewardEarned");
    engine::Log::Info("Board RewardEarned");
    // Through the main-thread queue, like every step an SDK callback leads to.
    RunOnMainThread([] {
        if (AdsManager* ads = AdsManager::instance()) {
            ads->IsRewarded(true);
            ads->AddRewardAmount(0);
        }
    });
}

void MyRewardManager::RewardVideoFailedToLoad()
{
    DConsole::Log("Board RewardFailed");
    engine::Ref<MyRewardManager> self(this);
    RunOnMainThread([self] {
        if (MyRewardManager* m = self.get())
            m->RequestAfter(0.1f);
    });
}

void MyRewardManager::RewardVideoClosed()
{
    DConsole::Log("Board RewardClosed");
    engine::Ref<MyRewardManager> self(this);
    RunOnMainThread([self] {
        if (MyRewardManager* m = self.get())
            m->RequestAfter(0.1f);
    });
}

} // namespace GameAdsSystem
