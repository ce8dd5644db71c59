#pragma once
// Keeps one rewarded video loaded: it registers its reward callback record with the ads
// facade and asks for a video when enabled, and asks again 0.1 s after each video closes or
// fails to load. Its earned handler counts the reward with the facade.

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

protected:
    void OnEnable() override;

private:
    void RequestAfter(float seconds);
};

} // namespace GameAdsSystem
