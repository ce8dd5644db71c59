#pragma once
// The MediationNet SDK on behalf of the ads facade: initialisation, banner views,
// interstitials and rewarded videos. In the shipped configuration only the initialisation and
// the banner destruction are reached; the rest serves the mediation route. The SDK raises its
// answers and ad events on its own thread; each is moved to the main thread through
// GameMainThread before it touches the facade or this manager. When the player's privacy
// answer stops allowing personalised ads, loaded personalised ones are dropped and loaded again.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include "sdk/ads/MediationNet.h"

#include <memory>
#include <string>

namespace GameAdsSystem {

class MediationNetManager final : public engine::Behaviour {
public:
    const std::shared_ptr<sdk::ads::mediation::BannerView>& BannerView() const { return _bannerView; }
    const std::shared_ptr<sdk::ads::mediation::InterstitialAd>& InterstitialAd() const { return _interstitialAd; }
    const std::shared_ptr<sdk::ads::mediation::RewardedAd>& RewardedAd() const { return _rewardedAd; }
    int AdLoadFailedType() const { return _adLoadFailedType; }
    const std::string& rewardID() const { return _rewardID; }

    // A request that asks for a non-personalised ad unless the player agreed to personalised ones.
    static sdk::ads::mediation::AdRequest CreateAdRequest();
    void RequestBannerAd();
    void DestroyBannerAd();
    void RequestInterstitialAd();
    void DestroyInterstitialAd();
    void ShowInterstitialAd();
    void RequestRewardAd();
    void ShowRewardedAd();
    void DropAdsNotMatching(bool personalised);

    // Load completions (main thread).
    void OnInterstitialLoaded(std::shared_ptr<sdk::ads::mediation::InterstitialAd> ad,
                              std::shared_ptr<sdk::ads::mediation::LoadAdError> error);
    void OnRewardedLoaded(std::shared_ptr<sdk::ads::mediation::RewardedAd> ad,
                          std::shared_ptr<sdk::ads::mediation::LoadAdError> error);

protected:
    void Awake() override;
    void Start() override;

private:
    std::shared_ptr<sdk::ads::mediation::BannerView> _bannerView;
    std::shared_ptr<sdk::ads::mediation::InterstitialAd> _interstitialAd;
    std::shared_ptr<sdk::ads::mediation::RewardedAd> _rewardedAd;
    std::string _appID;
    std::string _bannerID;
    std::string _interstitialID;
    std::string _rewardID;
    int _adLoadFailedType = 0;
    bool _bannerPersonalised = false;
    bool _interstitialPersonalised = false;
    bool _rewardedPersonalised = false;
};

} // namespace GameAdsSystem
