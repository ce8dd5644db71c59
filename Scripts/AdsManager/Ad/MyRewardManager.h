#pragma once
// Keeps one rewarded video loaded: it registers its reward callback record with the ads
// facade and asks for a video when enabled and 0.1 s after each video closes. A failed load is
// asked again with the ad retry's backoff (0.1 s doubling to 30 s, then given up); only one
// request is out or waiting at a time, however many closes, failures and Double presses come.
// Its earned handler counts the reward with the facade.

#include "AdsManager/Ad/AdRetry.h"

#include "Game/Singleton.h"

namespace GameAdsSystem {

class MyRewardManager final : public Singleton<MyRewardManager> {
public:
    void DelayRewardLoad(float seconds);
    void RequestRewardVideo();

    void RewardVideoLoaded();
    void RewardVideoRewarded();
    void RewardVideoFailedToLoad();
    void RewardVideoClosed();

    // A request is out and its answer not yet in.
    bool loading() const { return _loading; }
    const AdRetry& retry() const { return _retry; }

protected:
    void OnEnable() override;

private:
    // Asks for a video after `seconds` unless one is already out or on its way.
    void RequestAfter(float seconds);

    bool _loading = false;
    AdRetry _retry;
};

} // namespace GameAdsSystem
