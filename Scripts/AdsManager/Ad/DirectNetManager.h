#pragma once
// The DirectNet SDK on behalf of the ads facade: initialisation, banners and interstitials,
// and the hand-off of rewarded videos to DirectNetRewardManager. Every outcome is reported to
// the facade. The SDK calls back on its own thread; the listener operations below run on the
// main thread, moved there through GameMainThread.
//
// Every load tells the SDK whether the player agreed to personalised ads. When the player's
// answer stops allowing personalised ads, loaded personalised ones are dropped and loaded again
// (a non-personalised ad after a yes is harmless and kept). A
// failed start-up is tried again with the ad retry's backoff.

#include "AdsManager/Ad/AdRetry.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include "sdk/ads/DirectNet.h"

#include <memory>
#include <string>

namespace GameAdsSystem {

class DirectNetManager final : public engine::Behaviour {
public:
    // Placement ids of debug builds; release builds take the configured ones.
    static constexpr const char* DebugBannerId = "Banner_Android";
    static constexpr const char* DebugInterstitialId = "Interstitial_Android";
    static constexpr const char* DebugRewardId = "Rewarded_Android";

    bool _testMode = true;
    std::string _androidGameId;
    std::string _iOSGameId = "7654321";
    sdk::ads::DirectNetBannerPosition _bannerPosition = sdk::ads::DirectNetBannerPosition::BottomCenter;
    std::string _androidBannerAdUnitId = DebugBannerId;
    std::string _androidInterstitialAdUnitId = DebugInterstitialId;
    std::string _androidRewardAdUnitId = DebugRewardId;

    // A rewarded video is loaded and not yet completed.
    bool IsRewardAdLoaded = false;

    bool isInitialized() const { return _isInitialized; }
    const std::string& rewardAdUnitId() const { return _rewardAdUnitId; }
    const std::string& bannerAdUnitId() const { return _bannerAdUnitId; }
    const std::string& interstitialAdUnitId() const { return _interstitialAdUnitId; }
    const std::string& gameId() const { return _gameId; }

    void InitializeAds();
    void LoadBanner();
    void ShowBannerAd();
    void HideBannerAd();
    void LoadInterstitialAd();
    void ShowInterstitialAd();
    void LoadRewardAd();
    void ShowRewardAd();

    void RewardAdLoaded();
    void RewardAdFailedToLoad();
    void RewardAdEarned();

    // SDK listener operations (main thread).
    void OnInitializationComplete();
    void OnInitializationFailed(sdk::ads::DirectNetInitializationError error, const std::string& message);
    void OnBannerLoaded();
    void OnBannerError(const std::string& message);
    void OnBannerClicked() { }
    void OnBannerShown() { }
    void OnBannerHidden() { }
    void OnDirectNetAdLoaded(const std::string& placementId);
    void OnDirectNetFailedToLoad(const std::string& placementId, sdk::ads::DirectNetLoadError error,
                                 const std::string& message);
    void OnDirectNetShowFailure(const std::string& placementId, sdk::ads::DirectNetShowError error,
                                const std::string& message);
    void OnDirectNetShowStart(const std::string& placementId);
    void OnDirectNetShowClick(const std::string&) { }
    void OnDirectNetShowComplete(const std::string&, sdk::ads::DirectNetShowCompletionState) { }

    // Tells the SDK whether the ads it loads next may be personalised; returns what it told.
    static bool ApplyConsentToLoads();
    // Drops a loaded personalised interstitial and banner when `personalised` no longer allows
    // them, and loads them again.
    void DropAdsNotMatching(bool personalised);
    const AdRetry& initRetry() const { return _initRetry; }

protected:
    void Awake() override;
    void Start() override;

private:
    class Relay;

    std::string _bannerAdUnitId;
    std::string _interstitialAdUnitId;
    std::string _rewardAdUnitId;
    std::string _gameId;
    bool _isInitialized = false;
    std::shared_ptr<Relay> _relay;
    AdRetry _initRetry;
    bool _interstitialPersonalised = false;
    bool _bannerPersonalised = false;
    bool _bannerLoaded = false;
    bool _bannerShown = false;
};

class DirectNetRewardManager final : public engine::Behaviour {
public:
    engine::Ref<DirectNetManager> _directNetManager;

    void LoadRewardAd();
    void ShowRewardAd();

    // SDK listener operations (main thread).
    void OnDirectNetAdLoaded(const std::string& placementId);
    void OnDirectNetShowComplete(const std::string& placementId, sdk::ads::DirectNetShowCompletionState state);
    void OnDirectNetFailedToLoad(const std::string& placementId, sdk::ads::DirectNetLoadError error,
                                 const std::string& message);
    void OnDirectNetShowFailure(const std::string& placementId, sdk::ads::DirectNetShowError error,
                                const std::string& message);
    void OnDirectNetShowStart(const std::string&) { }
    void OnDirectNetShowClick(const std::string&) { }

    // Called once the SDK is initialised: a load asked for before then goes out now.
    void OnManagerInitialized();
    // Drops a loaded personalised video when `personalised` no longer allows it, and loads one again.
    void DropAdsNotMatching(bool personalised);

protected:
    void Awake() override;
    void Start() override;

private:
    class Relay;
    DirectNetManager* Manager();

    std::shared_ptr<Relay> _relay;
    bool _loadWanted = false;
    bool _loadedPersonalised = false;
};

} // namespace GameAdsSystem
