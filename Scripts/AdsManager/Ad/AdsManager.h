#pragma once
// The one door through which the game asks for ads: rewarded videos, interstitials and
// banners. It routes every request to DirectNet (rewarded videos would go through MediationNet
// only while official mediation is active, which the mediation bridge never reports), turns
// the network managers' events into calls of the registered reward callback record, and keeps
// a small reward-amount counter in memory.
//
// It lives, kept across scene loads, on one object with DirectNetManager,
// DirectNetRewardManager and MediationNetManager; when it wakes it adds the mediation bridge
// beside them and makes sure a privacy consent manager exists. The network managers' events
// arrive on the main thread (they move SDK callbacks there through GameMainThread).
//
// Scene data: the three managers (found on the same object when not set), the banner backdrop,
// the banner position, and the flags below.

#include "Game/Singleton.h"

#include "engine/core/Object.h"

#include <functional>
#include <string>

class PrivacyConsentManager;

namespace GameAdsSystem {

class DirectNetManager;
class DirectNetRewardManager;
class MediationBridge;
class MediationNetManager;

class AdsManager final : public SingletonDontDestroy<AdsManager> {
public:
    enum class AdNetwork { None = 0, MediationNet = 1, DirectNet = 2 };
    enum class AdFailedType { None = 0, NoInternet = 1, Other = 2 };
    enum class AdPosition { Bottom = 0, Top = 1 };

    using Action = std::function<void()>;

    class RewardCallback {
    public:
        Action rewardLoaded;
        Action rewardFailedToLoad;
        Action rewardEarned;
        Action rewardClosed;
    };

    static const char* Name(AdNetwork network);
    // The live facade without creating one; null when there is none.
    static AdsManager* instance() { return IsLiveInstance(_instance) ? _instance.get() : nullptr; }

    // Scene data.
    engine::Ref<MediationNetManager> _mediationNetManager;
    engine::Ref<DirectNetManager> _directNetManager;
    engine::Ref<DirectNetRewardManager> _directNetRewardManager;
    AdNetwork _firstAdNetwork = AdNetwork::DirectNet;
    AdNetwork _fallbackNetwork = AdNetwork::DirectNet;
    engine::Ref<engine::GameObject> _adBannerBackground;
    AdPosition _bannerPosition = AdPosition::Bottom;
    bool _showBannerOnLoad = false;
    bool _enableOfficialMediation = true;
    bool _enablePrivacyConsent = true;
    bool _debugMediationLogs = true;

    DirectNetManager* directNetManager() const;
    DirectNetRewardManager* directNetRewardManager() const;
    AdPosition bannerPostion() const { return _bannerPosition; }
    bool IsRewarded() const { return _isRewarded; }
    void IsRewarded(bool value) { _isRewarded = value; }
    int RewardCollected() const { return _rewardCollected; }
    AdFailedType rewardAdFailedReason() const { return _rewardAdFailedReason; }
    void rewardAdFailedReason(AdFailedType value) { _rewardAdFailedReason = value; }
    AdNetwork firstAdNetwork() const { return _firstAdNetwork; }
    AdNetwork fallbackNetwork() const { return _fallbackNetwork; }
    bool isAlreadyInterstitialLoaded() const { return _isAlreadyInsterstitialLoaded; }
    bool isAlreadyRewardLoaded() const { return _isAlreadyRewardLoaded; }
    PrivacyConsentManager* privacyConsentManager() const;
    MediationBridge* mediationBridge() const;

    // Requests.
    void LoadBanner(AdNetwork network);
    void DestroyBanner();
    void LoadInterstitial(AdNetwork network);
    void ShowInterstitial();
    void RewardAddListener(RewardCallback callback);
    void LoadReward(AdNetwork network);
    void LoadReward();
    // Shows the loaded rewarded video for one caller: `rewardEarned` runs if it is watched to
    // the end, `rewardMissed` otherwise (skipped, not shown, or refused because another
    // caller's video is still on its way). The caller's pending reward is kept apart from the
    // reward callback record, so a new load request cannot take it away.
    void ShowReward(Action rewardEarned, Action rewardMissed);
    void ShowReward(Action rewardEarned) { ShowReward(std::move(rewardEarned), nullptr); }
    void ShowReward();
    bool rewardPending() const { return _rewardPending; }
    bool IsRewardLoaded();
    bool CanShowAds();
    void InitRewardAmount() { }
    int GetRewardAmount() const { return _rewardAmount; }
    void AddRewardAmount(int reward);
    void DeductRewardAmount();

    // Events of the network managers.
    void BannerAdLoaded();
    void BannerAdFailed();
    void InterstitialLoaded();
    void InterstitialFailedToLoad();
    void InterstitialOpened();
    // The loaded interstitial is personalised and the player's answer no longer allows it.
    void InterstitialDropped() { _isAlreadyInsterstitialLoaded = false; }
    void RewardLoaded();
    void RewardFailedToLoad();
    void RewardOpened();
    void RewardEarned();
    void RewardClosed();
    // A rewarded video that could not be shown: nothing was earned, and the reward callback
    // record hears it as closed, so that the next video is loaded and a waiting action is
    // dropped.
    void RewardFailedToShow();

    // Mediation and privacy controls.
    void SetPrimaryAdNetwork(AdNetwork network);
    void SetFallbackAdNetwork(AdNetwork network);
    void SetOfficialMediationEnabled(bool enabled);
    bool IsOfficialMediationActive() const { return _enableOfficialMediation && _mediationInitialized; }
    void SetPrivacyConsentEnabled(bool enabled);
    std::string GetPrivacyConsentStatus() const;
    void SetMediationDebugEnabled(bool enabled);
    void OnMediationInitialized(bool success);
    void OnMediationError(const std::string& error);
    std::string GetMediationStatus() const;
    std::string GetPrivacyConfigurationForAds() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InitializeAdPrivacySettings();
    void InitializeMediationComponents();
    void FindManagers();
    void ShowBannerBackground(bool show);
    void RewardFallbackLoad();
    void RewardFallbackShow();

    bool _isRewarded = false;
    int _rewardAmount = 0;
    int _rewardCollected = 0;
    AdNetwork _currentBannerNetwork = AdNetwork::None;
    AdNetwork _currentInterstitialNetwork = AdNetwork::None;
    AdNetwork _currentRewardNetwork = AdNetwork::None;
    RewardCallback _rewardCallback;
    bool _hasRewardCallback = false;
    // The one caller waiting on the video shown for it.
    bool _rewardPending = false;
    Action _pendingEarned;
    Action _pendingMissed;
    void EndPendingReward(bool earned);
    AdFailedType _rewardAdFailedReason = AdFailedType::None;
    bool _isAlreadyInsterstitialLoaded = false;
    bool _isAlreadyRewardLoaded = false;
    engine::Ref<MediationBridge> _mediationBridge;
    engine::Ref<PrivacyConsentManager> _privacyConsentManager;
    bool _mediationInitialized = false;
    int _bridgeInitializedToken = 0;
    int _bridgeErrorToken = 0;
    bool _registered = false;
};

} // namespace GameAdsSystem
