/*
 * Runs a request cycle for rewarded videos: a delayed request, the facade's answer, and a new
 * delayed request after a close or a failure. _loading marks a request sent and not yet answered,
 * while _retry holds the timer and the failure count; together they keep requests from
 * overlapping. The earned, failed and closed handlers do their work in main-thread jobs. Delayed
 * and queued work reaches the manager through a Ref, so it does nothing once the manager is gone.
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
    // A call made while a request is out or timed is dropped and its delay ignored: 0.1 s asked
    // during a pending 0.2 s wait leaves the 0.2 s wait as it is.
    if (_loading || _retry.waiting())
        return;
    // A fresh start: a loop that gave up earlier begins again at 0.1 s.
    _retry.Reset();
    _retry.After(gameObject(), seconds, [self = engine::Ref<MyRewardManager>(this)] {
        if (MyRewardManager* m = self.get(); m && m->isActiveAndEnabled())
            m->RequestRewardVideo();
    });
}

void MyRewardManager::RequestRewardVideo()
{
    DConsole::Log("BoardManager Requesting Reward");
    AdsManager* ads = AdsManager::instance();
    if (!ads || _loading)
        return;
    engine::Ref<MyRewardManager> self(this);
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
    ads->RewardAddListener(std::move(callback));
    // A direct call can overtake a timed one, so the timer is cancelled. _loading goes up before
    // LoadReward so that an answer given during that call already finds it set.
    _retry.Cancel();
    _loading = true;
    ads->LoadReward();
}

void MyRewardManager::RewardVideoLoaded()
{
    DConsole::Log("Board RewardLoaded");
    // Another network's video, with ours still on its way, says nothing of ours.
    AdsManager* ads = AdsManager::instance();
    if (!_loading || !ads || !ads->IsRewardLoaded())
        return;
    _loading = false;
    _retry.Succeeded();
}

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
        MyRewardManager* m = self.get();
        if (!m)
            return;
        // A failure with no request of ours out (another network's) is not ours to retry.
        if (!m->_loading)
            return;
        // Cleared before the retry is set up, since RequestRewardVideo turns back while it is
        // true.
        m->_loading = false;
        const bool again = m->_retry.Failed(m->gameObject(), [self] {
            if (MyRewardManager* r = self.get(); r && r->isActiveAndEnabled())
                r->RequestRewardVideo();
        });
        if (!again)
            engine::Log::Warning("[MyRewardManager] no rewarded video after " + std::to_string(m->_retry.failures()) +
                                 " tries; asking again after the next video or Double");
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
