/*
 * Runs the load, show and reload cycle of a single app open ad. LoadAppOpenAd starts a request
 * whose answer ends in OnAppOpenAdLoaded, which stores the ad or hands the failure to the retry; a
 * return to the foreground then shows the ad or asks for a new one. The loading flag, the retry
 * and the held ad together keep the start timer and a foreground return from starting a second
 * request. Callbacks that touch the controller hold a reference to it and look it up on the main
 * thread, skipping it when it is gone.
 */
#include "AdsManager/Ad/AppOpenAdController.h"

#include "AdsManager/Ad/AdsThreads.h"
#include "AdsManager/Ad/MediationNetManager.h"
#include "AdsManager/Ad/PrivacyConsentManager.h"

#include "Game/RCTime.h"

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

namespace GameAdsSystem {

using namespace sdk::ads::mediation;

namespace {

constexpr double FreshHours = 4;

void Info(const std::string& line) { engine::Log::Info(line); }

} // namespace

void AppOpenAdController::Awake()
{
    engine::Ref<AppOpenAdController> self(this);
    PrivacyConsentManager::OnConsentGathered.Subscribe(this, [this](bool) {
        // Works in one direction: an ad requested as personalised is replaced once that is no
        // longer allowed, while a non-personalised one is kept when the player later agrees.
        if (_appOpenAd && _personalised && !PersonalisedAdsAllowed())
            LoadAppOpenAd();
    });
    _appStateToken = AppStateEventNotifier::Subscribe([self](AppState state) {
        RunOnMainThread([self, state] {
            if (AppOpenAdController* c = self.get())
                c->OnAppStateChanged(state);
        });
    });
}

void AppOpenAdController::OnDestroy() { AppStateEventNotifier::Unsubscribe(_appStateToken); }

void AppOpenAdController::Start()
{
    engine::Tween::DelayedCall(gameObject(), 2.0f, [self = engine::Ref<AppOpenAdController>(this)] {
        // A return to the foreground within these two seconds may already have started or finished
        // a load; the timer then leaves it alone.
        if (AppOpenAdController* c = self.get(); c && !c->_loading && !c->_appOpenAd)
            c->LoadAppOpenAd();
    });
}

void AppOpenAdController::LoadAppOpenAd()
{
    if (_appOpenAd) {
        _appOpenAd->Destroy();
        _appOpenAd.reset();
    }
    Info("Loading the app open ad.");
    _retry.Cancel();
    _loading = true;
    // Remembers the answer this request was made under, which the consent handler in Awake
    // compares with the present one.
    _personalised = PersonalisedAdsAllowed();
    engine::Ref<AppOpenAdController> self(this);
    AppOpenAd::Load(_adUnitId, MediationNetManager::CreateAdRequest(),
                    [self](std::shared_ptr<AppOpenAd> ad, std::shared_ptr<LoadAdError> error) {
                        RunOnMainThread([self, ad, error] {
                            if (AppOpenAdController* c = self.get())
                                c->OnAppOpenAdLoaded(ad, error);
                        });
                    });
}

void AppOpenAdController::OnAppOpenAdLoaded(std::shared_ptr<AppOpenAd> ad, std::shared_ptr<LoadAdError> error)
{
    _loading = false;
    if (error || !ad) {
        engine::Log::Error("App open ad failed to load an ad with error: " +
                           (error ? error->ToString() : std::string("no ad")));
        // Failed returns true when another try is on its way; false means only a foreground return
        // starts loading again.
        const bool again = _retry.Failed(gameObject(), [self = engine::Ref<AppOpenAdController>(this)] {
            if (AppOpenAdController* c = self.get())
                c->LoadAppOpenAd();
        });
        if (!again)
            engine::Log::Warning("[AppOpenAd] no app-open ad after " + std::to_string(_retry.failures()) +
                                 " tries; asking again at the next return to the foreground");
        return;
    }
    _retry.Succeeded();
    Info("App open ad loaded with response: " + ad->GetResponseInfo().ToString());
    _appOpenAd = ad;
    engine::Ref<AppOpenAdController> self(this);
    ad->OnAdPaid.Add([](AdValue v) { Info("App open ad paid " + std::to_string(v.value) + " " + v.currencyCode + "."); });
    ad->OnAdImpressionRecorded.Add([] { Info("App open ad recorded an impression."); });
    ad->OnAdClicked.Add([] { Info("App open ad was clicked."); });
    ad->OnAdFullScreenContentOpened.Add([] { Info("App open ad full screen content opened."); });
    ad->OnAdFullScreenContentClosed.Add([self] {
        RunOnMainThread([self] {
            if (AppOpenAdController* c = self.get())
                c->LoadAppOpenAd();
            Info("App open ad full screen content closed.");
        });
    });
    ad->OnAdFullScreenContentFailed.Add([](AdError e) {
        engine::Log::Error("App open ad failed to open full screen content with error: " + e.ToString());
    });
    // The time counts from the finished load, not from the request: an ad that arrives at 10:00 is
    // offered until just before 14:00.
    _expireTime = RCTime::Now() + TimeSpan::FromSeconds(FreshHours * 3600);
}

bool AppOpenAdController::IsAdAvailable() const
{
    return _appOpenAd && RCTime::Now().ticks() < _expireTime.ticks();
}

void AppOpenAdController::OnAppStateChanged(AppState state)
{
    Info(std::string("App State changed to: ") + Name(state));
    if (state != AppState::Foreground)
        return;
    if (IsAdAvailable()) {
        ShowAppOpenAd();
        return;
    }
    // Expired, or never loaded and given up: a fresh one for the next return.
    if (!_loading && !_retry.waiting()) {
        // Starts a new series of tries, so failures from a series that was given up do not count
        // against this one.
        _retry.Reset();
        LoadAppOpenAd();
    }
}

void AppOpenAdController::ShowAppOpenAd()
{
    // Expiry is not tested here; OnAppStateChanged does that through IsAdAvailable before it calls
    // this.
    if (!_appOpenAd || !_appOpenAd->CanShowAd()) {
        engine::Log::Error("App open ad is not ready yet.");
        return;
    }
    Info("Showing app open ad.");
    _appOpenAd->Show();
}

} // namespace GameAdsSystem
