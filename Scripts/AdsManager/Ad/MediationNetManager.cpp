/*
 * Loads, shows and replaces the MediationNet banner, interstitial and rewarded video, and reports
 * how they fare to the ads facade. Awake picks the ids and listens for consent, Start brings up
 * the SDK, and after that each request drops the old ad of its kind before it loads another.
 * Results of interstitial and rewarded loads come back through RunOnMainThread, where the
 * component stores the ad and attaches its handlers. A flag beside each ad remembers whether it
 * was requested as personalised, and a change of consent is checked against it.
 */
#include "AdsManager/Ad/MediationNetManager.h"

#include "AdsManager/Ad/AdsManager.h"
#include "AdsManager/Ad/AdsThreads.h"
#include "AdsManager/Ad/PrivacyConsentManager.h"

#include "Console/DConsole.h"
#include "Game/Config.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace GameAdsSystem {

using namespace sdk::ads::mediation;

namespace {

// The network's published test units, used by debug builds.
constexpr const char* DebugAppId = "mn-app-3940256099942544~3347511713";
constexpr const char* DebugBannerId = "mn-app-3940256099942544/6300978111";
constexpr const char* DebugInterstitialId = "mn-app-3940256099942544/1033173712";
constexpr const char* DebugRewardId = "mn-app-3940256099942544/5224354917";

// Runs `call` with the facade on the main thread.
template <typename F> void OnFacade(F call)
{
    // The facade is looked up when the posted call runs, not when it is posted, so a call that
    // finds no facade by then is dropped. The lambda isn't mutable, which means `call` must be
    // callable as const.
    RunOnMainThread([call = std::move(call)] {
        if (AdsManager* facade = AdsManager::instance())
            call(*facade);
    });
}

// Writes to the engine log from the SDK's thread; the log takes any thread.
void Info(const std::string& line) { engine::Log::Info(line); }

} // namespace

// The ids are copied once here and every later load reads the copies, so Awake has to run before
// the first request. The consent handler ignores the event's own bool and asks
// PersonalisedAdsAllowed() instead, the same source the requests use.
void MediationNetManager::Awake()
{
    PrivacyConsentManager::OnConsentGathered.Subscribe(this, [this](bool) { DropAdsNotMatching(PersonalisedAdsAllowed()); });
    if (Config::isDebug) {
        DConsole::Log("Test Ad at: " + gameObject()->name());
        _appID = DebugAppId;
        _bannerID = DebugBannerId;
        _interstitialID = DebugInterstitialId;
        _rewardID = DebugRewardId;
    } else {
        _appID = Config::mediationNetAppID;
        _bannerID = Config::mediationNetBannerID;
        _interstitialID = Config::mediationNetInterstitialID;
        _rewardID = Config::mediationNetRewardID;
    }
}

void MediationNetManager::Start()
{
    // An object already marked for destruction must not start the SDK.
    if (gameObject()->destroyRequested())
        return;
    MobileAds::SetiOSAppPauseOnBackground(true);
    MobileAds::Initialize([](InitializationStatus) { });
}

// Built anew for each load so that the player's current answer counts. The "npa" extra is present
// only when personalised ads are not allowed; with consent the request goes out without it.
AdRequest MediationNetManager::CreateAdRequest()
{
    AdRequest request;
    if (!PersonalisedAdsAllowed())
        request.extras["npa"] = "1";
    return request;
}

void MediationNetManager::RequestBannerAd()
{
    DestroyBannerAd();
    const AdsManager* facade = AdsManager::instance();
    // Without a facade the banner goes to the bottom.
    const bool top = facade && facade->bannerPostion() == AdsManager::AdPosition::Top;
    _bannerView = sdk::ads::mediation::BannerView::Create(_bannerID, AdSize::Banner(), top ? AdPosition::Top : AdPosition::Bottom);
    // The handlers are attached before LoadAd, so an early result can't be missed. They capture
    // nothing and therefore don't depend on this component still existing.
    _bannerView->OnBannerAdLoaded.Add([] {
        DConsole::Log("MediationNet Banner Loaded");
        OnFacade([](AdsManager& f) { f.BannerAdLoaded(); });
    });
    _bannerView->OnBannerAdLoadFailed.Add([](LoadAdError error) {
        DConsole::Log("MediationNet Banner Failed message: " + error.GetMessage());
        OnFacade([](AdsManager& f) { f.BannerAdFailed(); });
    });
    _bannerView->OnAdFullScreenContentOpened.Add([] { DConsole::Log("MediationNet Banner Opened"); });
    _bannerView->OnAdFullScreenContentClosed.Add([] { DConsole::Log("MediationNet Banner Closed"); });
    // Read right before CreateAdRequest asks the same question, so the flag describes the banner
    // being loaded.
    _bannerPersonalised = PersonalisedAdsAllowed();
    _bannerView->LoadAd(CreateAdRequest());
}

void MediationNetManager::DestroyBannerAd()
{
    if (_bannerView) {
        _bannerView->Destroy();
        _bannerView.reset();
    }
}

void MediationNetManager::RequestInterstitialAd()
{
    DestroyInterstitialAd();
    Info("Loading interstitial ad.");
    _interstitialPersonalised = PersonalisedAdsAllowed();
    // The load may finish after this component is gone. The callback therefore holds a Ref rather
    // than a bare `this`, and tests it on the main thread just before use.
    engine::Ref<MediationNetManager> self(this);
    sdk::ads::mediation::InterstitialAd::Load(_interstitialID, CreateAdRequest(),
                         [self](std::shared_ptr<sdk::ads::mediation::InterstitialAd> ad, std::shared_ptr<LoadAdError> error) {
                             RunOnMainThread([self, ad, error] {
                                 if (MediationNetManager* m = self.get())
                                     m->OnInterstitialLoaded(ad, error);
                             });
                         });
}

// Ends in one of three ways: an error, neither error nor ad, or an ad. The first two both tell the
// facade that the load failed and leave _interstitialAd empty, as the request had cleared it.
void MediationNetManager::OnInterstitialLoaded(std::shared_ptr<sdk::ads::mediation::InterstitialAd> ad,
                                               std::shared_ptr<LoadAdError> error)
{
    AdsManager* facade = AdsManager::instance();
    if (error) {
        DConsole::Log("MediationNet Interstitial Failed message: " + error->GetMessage());
        if (facade)
            facade->InterstitialFailedToLoad();
        engine::Log::Error("Interstitial ad failed to load an ad with error : " + error->ToString());
        return;
    }
    if (!ad) {
        if (facade)
            facade->InterstitialFailedToLoad();
        engine::Log::Error("Unexpected error: Interstitial load event fired with null ad and null error.");
        return;
    }
    Info("Interstitial ad loaded with response : " + ad->GetResponseInfo().ToString());
    // Stored before the facade is told, so the ad is already in place when InterstitialLoaded
    // runs.
    _interstitialAd = ad;
    DConsole::Log("MediationNet Interstitial Loaded");
    if (facade)
        facade->InterstitialLoaded();
    ad->OnAdPaid.Add([](AdValue v) {
        Info("Interstitial ad paid " + std::to_string(v.value) + " " + v.currencyCode + ".");
    });
    ad->OnAdImpressionRecorded.Add([] { Info("Interstitial ad recorded an impression."); });
    ad->OnAdClicked.Add([] { Info("Interstitial ad was clicked."); });
    ad->OnAdFullScreenContentOpened.Add([] { Info("Interstitial ad full screen content opened."); });
    ad->OnAdFullScreenContentClosed.Add([] {
        OnFacade([](AdsManager& f) { f.InterstitialOpened(); });
        Info("Interstitial ad full screen content closed.");
    });
    ad->OnAdFullScreenContentFailed.Add([](AdError e) {
        engine::Log::Error("Interstitial ad failed to open full screen content with error : " + e.ToString());
    });
}

void MediationNetManager::DestroyInterstitialAd()
{
    if (_interstitialAd) {
        _interstitialAd->Destroy();
        _interstitialAd.reset();
    }
}

void MediationNetManager::ShowInterstitialAd()
{
    // The ad stays in _interstitialAd after it is shown, until the next request destroys it;
    // CanShowAd decides whether it can be shown.
    if (_interstitialAd && _interstitialAd->CanShowAd())
        _interstitialAd->Show();
}

void MediationNetManager::RequestRewardAd()
{
    DConsole::Log("MediationNet Reward Loading");
    // From here until the new video arrives there is none to show, and ShowRewardedAd only logs
    // that it isn't ready.
    if (_rewardedAd) {
        _rewardedAd->Destroy();
        _rewardedAd.reset();
    }
    Info("Loading rewarded ad.");
    _rewardedPersonalised = PersonalisedAdsAllowed();
    engine::Ref<MediationNetManager> self(this);
    sdk::ads::mediation::RewardedAd::Load(_rewardID, CreateAdRequest(),
                     [self](std::shared_ptr<sdk::ads::mediation::RewardedAd> ad, std::shared_ptr<LoadAdError> error) {
                         RunOnMainThread([self, ad, error] {
                             if (MediationNetManager* m = self.get())
                                 m->OnRewardedLoaded(ad, error);
                         });
                     });
}

void MediationNetManager::OnRewardedLoaded(std::shared_ptr<sdk::ads::mediation::RewardedAd> ad,
                                           std::shared_ptr<LoadAdError> error)
{
    AdsManager* facade = AdsManager::instance();
    if (error) {
        // Only this exact text counts as being offline; any other message, even one differing in
        // case, is reported as Other.
        const bool offline = error->GetMessage() == "Network Error";
        _adLoadFailedType = static_cast<int>(offline ? AdsManager::AdFailedType::NoInternet : AdsManager::AdFailedType::Other);
        // The reason goes first, so the facade already has it when RewardFailedToLoad runs.
        if (facade)
            facade->rewardAdFailedReason(offline ? AdsManager::AdFailedType::NoInternet : AdsManager::AdFailedType::Other);
        DConsole::Log("MediationNet Reward Failed Error: " + error->GetMessage());
        if (facade)
            facade->RewardFailedToLoad();
        engine::Log::Error("Rewarded ad failed to load an ad with error : " + error->ToString());
        return;
    }
    // No message exists to classify here, so the facade hears of the failure without a reason and
    // _adLoadFailedType keeps its earlier value.
    if (!ad) {
        if (facade)
            facade->RewardFailedToLoad();
        engine::Log::Error("Unexpected error: Rewarded load event fired with null ad and null error.");
        return;
    }
    Info("Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString());
    _rewardedAd = ad;
    DConsole::Log("MediationNet Reward Loaded");
    if (facade)
        facade->RewardLoaded();
    ad->OnAdPaid.Add([](AdValue v) { Info("Rewarded ad paid " + std::to_string(v.value) + " " + v.currencyCode + "."); });
    ad->OnAdImpressionRecorded.Add([] { Info("Rewarded ad recorded an impression."); });
    ad->OnAdClicked.Add([] { Info("Rewarded ad was clicked."); });
    ad->OnAdFullScreenContentOpened.Add([] {
        DConsole::Log("MediationNet Reward Opening");
        OnFacade([](AdsManager& f) { f.RewardOpened(); });
    });
    ad->OnAdFullScreenContentClosed.Add([] {
        DConsole::Log("MediationNet Reward Closed");
        OnFacade([](AdsManager& f) { f.RewardClosed(); });
    });
    ad->OnAdFullScreenContentFailed.Add([](AdError e) {
        DConsole::Log("MediationNet Reward Failed To Show: ");
        engine::Log::Error("Rewarded ad failed to open full screen content with error : " + e.ToString());
        // Whatever waited on the video hears that it is over.
        OnFacade([](AdsManager& f) { f.RewardFailedToShow(); });
    });
}

// For example, a video loaded after a yes is replaced when the answer becomes no, while one loaded
// after a no is kept when it becomes yes. The request rewrites the flag, so a repeated no does not
// load again. Since _bannerView is set as soon as a banner is requested, one still loading is
// replaced too.
void MediationNetManager::DropAdsNotMatching(bool personalised)
{
    if (_rewardedAd && _rewardedPersonalised && !personalised)
        RequestRewardAd();
    if (_interstitialAd && _interstitialPersonalised && !personalised)
        RequestInterstitialAd();
    if (_bannerView && _bannerPersonalised && !personalised)
        RequestBannerAd();
}

void MediationNetManager::ShowRewardedAd()
{
    if (!_rewardedAd || !_rewardedAd->CanShowAd()) {
        DConsole::Log("Rewarded ad is not ready yet");
        return;
    }
    // The facade learns of an earned reward only through this callback; closing the video reports
    // RewardClosed separately. Amount and type are only logged, and the cast cuts any fraction, so
    // 1.5 would be logged as 1.
    _rewardedAd->Show([](Reward reward) {
        engine::Log::Info("Rewarded ad granted a reward: " + std::to_string(static_cast<long long>(reward.amount)) +
                          " " + reward.type);
        DConsole::Log("MediationNet Reward Earned");
        OnFacade([](AdsManager& f) { f.RewardEarned(); });
    });
}

} // namespace GameAdsSystem
