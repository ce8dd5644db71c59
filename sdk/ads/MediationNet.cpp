/*
 * Simulates the network on top of shared sandbox parts: SandboxScheduler supplies the delays, the
 * detail functions supply configured failures and draw the ads, and detail::Deliver carries
 * answers to the callback thread. A load fixes its consent and its failure when it is requested,
 * then after the delay hands over either an ad or an error. Full-screen ads are all shown through
 * ShowFullScreen, which keeps the ad alive until it closes and raises its events in order: opened,
 * impression, paid, then any reward, then closed. Banners have no separate show step, since a
 * finished load puts them on the screen.
 */
#include "sdk/ads/MediationNet.h"

#include "sdk/ads/SandboxAdsDetail.h"

#include "sdk/SandboxScheduler.h"

#include "engine/device/Application.h"

#include <atomic>

namespace sdk::ads::mediation {

namespace {

constexpr const char* Network = "mediationNet";
constexpr const char* ShownName = "MediationNet";

// Personalised is the default: a missing "npa", or any value other than exactly "1" (such as
// "true"), leaves the ad personalised.
bool Personalised(const AdRequest& request)
{
    const auto it = request.extras.find("npa");
    return it == request.extras.end() || it->second != "1";
}

std::string NextResponseId()
{
    // Shared by all the ad types and never set back, so ids run "sandbox-1", "sandbox-2" in the
    // order loads succeed, whatever was loaded.
    static std::atomic<int> next{1};
    return "sandbox-" + std::to_string(next++);
}

// Loads one full-screen ad of type T: after the delay, the ad or the error, on the SDK's thread.
template <typename T>
void LoadFullScreen(const std::string& adUnitId, const AdRequest& request, typename T::LoadCallback callback,
                    const char* failureField)
{
    const bool personalised = Personalised(request);
    // Taken at the request and not when the delay ends, so a list of failures matches loads in the
    // order they were asked for. The entry is used up even when the ad unit id is empty, and a
    // configured failure wins over that error.
    std::string failure = detail::NextFailure(Network, failureField);
    if (failure.empty() && adUnitId.empty())
        failure = "Invalid ad unit id";
    SandboxScheduler::After(detail::ReadNetworkSettings(Network).loadDelay,
                            [callback = std::move(callback), personalised, failure] {
                                if (!failure.empty()) {
                                    auto error = std::make_shared<LoadAdError>();
                                    error->code = 2;
                                    error->message = failure;
                                    detail::Deliver([callback, error] { callback(nullptr, error); });
                                    return;
                                }
                                // The ad must be owned by a shared pointer, because ShowFullScreen
                                // calls shared_from_this on it.
                                auto ad = std::make_shared<T>(personalised, NextResponseId());
                                detail::Deliver([callback, ad] { callback(ad, nullptr); });
                            });
}

// The mutex guards both the map and the counter: Subscribe and Unsubscribe run on the caller's
// thread while RaiseAppState reads the map on the callback thread.
struct AppStateHandlers {
    std::mutex mutex;
    std::map<int, std::function<void(AppState)>> handlers;
    int next = 1;
};

AppStateHandlers& Handlers()
{
    static AppStateHandlers handlers;
    return handlers;
}

void RaiseAppState(AppState state)
{
    detail::Deliver([state] {
        // Handlers are called from a copy with the lock released, so a handler can itself
        // subscribe or unsubscribe without a deadlock. One that is removed after the copy was made
        // is still called this once.
        std::vector<std::function<void(AppState)>> copy;
        {
            std::lock_guard lock(Handlers().mutex);
            for (auto& [token, handler] : Handlers().handlers)
                copy.push_back(handler);
        }
        for (auto& handler : copy)
            handler(state);
    });
}

} // namespace

const char* Name(AppState state) { return state == AppState::Foreground ? "Foreground" : "Background"; }

void MobileAds::SetiOSAppPauseOnBackground(bool) { }

void MobileAds::Initialize(std::function<void(InitializationStatus)> completion)
{
    SandboxScheduler::After(detail::ReadNetworkSettings(Network).initDelay, [completion = std::move(completion)] {
        if (!completion)
            return;
        detail::Deliver([completion] {
            // No adapters of other networks are installed in the sandbox.
            completion(InitializationStatus{{{"MediationNet", true}}});
        });
    });
}

FullScreenAd::FullScreenAd(int kind, bool personalised, std::string responseId)
    : _kind(kind), _personalised(personalised), _response{std::move(responseId)}
{
}

// Says nothing about other ads: a true result can still end in "Another ad is showing".
bool FullScreenAd::CanShowAd() const { return !_used && !_destroyed; }

// Only bars a later show. An ad already on the screen stays open and still reports its close.
void FullScreenAd::Destroy() { _destroyed = true; }

void FullScreenAd::ShowFullScreen(std::function<void(Reward)> rewarded)
{
    // The callbacks below hold this reference, so the ad lives until its close or failure is
    // delivered even if the app drops its own pointer right after showing it.
    auto self = shared_from_this();
    auto fail = [self](std::string message) {
        detail::Deliver([self, message] {
            AdError error;
            error.code = 3;
            error.message = message;
            self->OnAdFullScreenContentFailed.Raise(error);
        });
    };
    if (!CanShowAd())
        return fail(_destroyed ? "The ad was destroyed" : "The ad has already been shown");
    // The numbers come from the constructors of the derived classes: 0 interstitial, 1 rewarded, 2
    // app-open.
    const auto kind = _kind == 1 ? detail::FullScreenKind::Rewarded
                    : _kind == 2 ? detail::FullScreenKind::AppOpen
                                 : detail::FullScreenKind::Interstitial;
    const bool opened = detail::OpenFullScreen(
        ShownName, kind, _personalised, detail::ReadNetworkSettings(Network).videoSeconds,
        [self, rewarded = std::move(rewarded)](bool watched) {
            detail::Deliver([self, rewarded, watched] {
                // The reward goes out in the same delivery as the close and ahead of it, so a
                // close handler can already see whether one was earned.
                if (watched && rewarded)
                    rewarded(Reward{10, "coins"});
                self->OnAdFullScreenContentClosed.Raise();
            });
        });
    if (!opened)
        return fail("Another ad is showing");
    // Set only once the ad has opened, so an ad refused because another was showing can be shown
    // later.
    _used = true;
    detail::Deliver([self] {
        self->OnAdFullScreenContentOpened.Raise();
        self->OnAdImpressionRecorded.Raise();
        self->OnAdPaid.Raise(AdValue{1000, "USD"});
    });
}

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback)
{
    LoadFullScreen<InterstitialAd>(adUnitId, request, std::move(callback), "interstitialFailure");
}
void InterstitialAd::Show() { ShowFullScreen(nullptr); }

void RewardedAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback)
{
    LoadFullScreen<RewardedAd>(adUnitId, request, std::move(callback), "rewardedFailure");
}
void RewardedAd::Show(std::function<void(Reward)> userRewardEarned) { ShowFullScreen(std::move(userRewardEarned)); }

void AppOpenAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback)
{
    LoadFullScreen<AppOpenAd>(adUnitId, request, std::move(callback), "appOpenFailure");
}
void AppOpenAd::Show() { ShowFullScreen(nullptr); }

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size, AdPosition position)
{
    return std::make_shared<BannerView>(std::move(adUnitId), size, position);
}

BannerView::BannerView(std::string adUnitId, AdSize, AdPosition position)
    : _adUnitId(std::move(adUnitId)), _position(position)
{
}

void BannerView::LoadAd(const AdRequest& request)
{
    const bool personalised = Personalised(request);
    std::string failure = detail::NextFailure(Network, "bannerFailure");
    if (failure.empty() && _adUnitId.empty())
        failure = "Invalid ad unit id";
    // A pending load does not keep the view alive: a view dropped or destroyed before the delay
    // ends gets neither a banner nor an event.
    std::weak_ptr<BannerView> weak = weak_from_this();
    SandboxScheduler::After(detail::ReadNetworkSettings(Network).loadDelay, [weak, personalised, failure] {
        auto view = weak.lock();
        if (!view || view->_destroyed)
            return;
        if (!failure.empty()) {
            LoadAdError error;
            error.code = 2;
            error.message = failure;
            detail::Deliver([view, error] { view->OnBannerAdLoadFailed.Raise(error); });
            return;
        }
        // Replaces whatever banner is up, from any network, and is drawn before OnBannerAdLoaded
        // is queued.
        detail::ShowBanner(ShownName, view->_position == AdPosition::Top, personalised);
        view->_shown = true;
        detail::Deliver([view] { view->OnBannerAdLoaded.Raise(); });
    });
}

void BannerView::Destroy()
{
    // Never cleared again, so later loads on this view end silently. HideBanner compares network
    // names, so a banner another network has put up since stays on the screen.
    _destroyed = true;
    if (_shown)
        detail::HideBanner(ShownName);
    _shown = false;
}

int AppStateEventNotifier::Subscribe(std::function<void(AppState)> handler)
{
    // The window's focus is the app's state; heard once per process.
    static const bool following = [] {
        // The static's initialiser runs on the first Subscribe only. Subscribing to the focus each
        // time would make every handler hear one change several times over.
        engine::Application::focusChanged().Subscribe(
            [](bool focused) { RaiseAppState(focused ? AppState::Foreground : AppState::Background); });
        return true;
    }();
    (void)following;
    std::lock_guard lock(Handlers().mutex);
    const int token = Handlers().next++;
    Handlers().handlers[token] = std::move(handler);
    return token;
}

void AppStateEventNotifier::Unsubscribe(int token)
{
    // Tokens only count upwards, so a stale one cannot remove a newer handler, and an unknown one
    // erases nothing.
    std::lock_guard lock(Handlers().mutex);
    Handlers().handlers.erase(token);
}

} // namespace sdk::ads::mediation
