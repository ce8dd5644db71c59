#pragma once
// MediationNet app-open ads: one is loaded 2 s after start and kept for 4 hours; it is shown
// when the app comes back to the foreground (the window regains the focus) while it is still
// fresh, and the next one is loaded once it closes. App-state notifications and ad events
// arrive on the SDK's thread and are moved to the main thread through GameMainThread.
// A failed load is tried again with the ad retry's backoff; an expired ad is replaced at the
// next return to the foreground; a personalised ad the player's present answer no longer
// allows is dropped and loaded again.

#include "AdsManager/Ad/AdRetry.h"

#include "Game/DateTime.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include "sdk/ads/MediationNet.h"

#include <memory>
#include <string>

namespace GameAdsSystem {

class AppOpenAdController final : public engine::Behaviour {
public:
    static constexpr const char* TestAdUnitId = "mn-app-3940256099942544/9257395921";

    std::string _adUnitId = TestAdUnitId;

    void LoadAppOpenAd();
    void ShowAppOpenAd();
    bool IsAdAvailable() const;
    void OnAppStateChanged(sdk::ads::mediation::AppState state);

    // Load completion (main thread).
    void OnAppOpenAdLoaded(std::shared_ptr<sdk::ads::mediation::AppOpenAd> ad,
                           std::shared_ptr<sdk::ads::mediation::LoadAdError> error);
    const std::shared_ptr<sdk::ads::mediation::AppOpenAd>& appOpenAd() const { return _appOpenAd; }
    DateTime expireTime() const { return _expireTime; }
    bool loading() const { return _loading; }
    const AdRetry& retry() const { return _retry; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<sdk::ads::mediation::AppOpenAd> _appOpenAd;
    DateTime _expireTime;
    int _appStateToken = 0;
    bool _loading = false;
    bool _personalised = false;
    AdRetry _retry;
};

} // namespace GameAdsSystem
