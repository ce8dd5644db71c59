#pragma once
// The MediationNet ad network as its SDK offers it: an initialisation, banner views, and
// full-screen ads (interstitial, rewarded, app-open) loaded by ad unit id with an ad request
// and shown once each. Answers and ad events come later and on the SDK's own thread
// (SandboxAds.h); so does the app-state notification, which follows the window's focus: a
// return to the foreground after a spell in the background.
//
//     RewardedAd::Load(unitId, AdRequest{}, [](std::shared_ptr<RewardedAd> ad, std::shared_ptr<LoadAdError> error) { ... });
//     ad->OnAdFullScreenContentClosed.Add([] { ... });
//     ad->Show([](Reward reward) { ... });      // the reward only when the video was watched to the end
//
// The sandbox behind it: a request with the extra "npa" = "1" asks for a non-personalised ad.
// Failures come from the "mediationNet" part of the "ads" section of sandbox.json as the error
// message to fail with ("Network Error", "No fill", ...): "bannerFailure",
// "interstitialFailure", "rewardedFailure", "appOpenFailure".
//
// Main thread only, except the events, which may be added to and raised from any thread.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sdk::ads::mediation {

// A multicast event of the SDK, raised on the SDK's thread.
template <typename... Args> class SdkEvent {
public:
    void Add(std::function<void(Args...)> handler)
    {
        std::lock_guard lock(_mutex);
        _handlers.push_back(std::move(handler));
    }
    void Clear()
    {
        std::lock_guard lock(_mutex);
        _handlers.clear();
    }
    void Raise(Args... args) const
    {
        std::vector<std::function<void(Args...)>> handlers;
        {
            std::lock_guard lock(_mutex);
            handlers = _handlers;
        }
        for (auto& h : handlers)
            if (h)
                h(args...);
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void(Args...)>> _handlers;
};

struct AdRequest {
    std::map<std::string, std::string> extras;
};

struct ResponseInfo {
    std::string responseId;
    std::string adapter = "sandbox";
    std::string ToString() const { return "{ResponseId: " + responseId + ", Adapter: " + adapter + "}"; }
};

struct AdError {
    int code = 0;
    std::string domain = "sandbox.mediationnet";
    std::string message;
    std::string GetMessage() const { return message; }
    std::string ToString() const
    {
        return "{Code: " + std::to_string(code) + ", Domain: " + domain + ", Message: " + message + "}";
    }
};

struct LoadAdError : AdError { };

struct AdValue {
    long long value = 0; // micros
    std::string currencyCode = "USD";
};

struct Reward {
    double amount = 0;
    std::string type;
};

struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {}; }
};

enum class AdPosition { Top, Bottom };
enum class AppState { Foreground, Background };
const char* Name(AppState state);

struct InitializationStatus {
    std::map<std::string, bool> adapters;
};

class MobileAds {
public:
    MobileAds() = delete;
    static void SetiOSAppPauseOnBackground(bool pause);
    static void Initialize(std::function<void(InitializationStatus)> completion);
};

// Events and showing common to the full-screen ads.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;

    SdkEvent<AdValue> OnAdPaid;
    SdkEvent<> OnAdImpressionRecorded;
    SdkEvent<> OnAdClicked;
    SdkEvent<> OnAdFullScreenContentOpened;
    SdkEvent<> OnAdFullScreenContentClosed;
    SdkEvent<AdError> OnAdFullScreenContentFailed;

    // Not yet shown and not destroyed.
    bool CanShowAd() const;
    void Destroy();
    ResponseInfo GetResponseInfo() const { return _response; }
    bool personalised() const { return _personalised; }

protected:
    FullScreenAd(int kind, bool personalised, std::string responseId);
    // Opens the ad; `rewarded` hears a video watched to the end.
    void ShowFullScreen(std::function<void(Reward)> rewarded);

private:
    int _kind;
    bool _personalised;
    ResponseInfo _response;
    bool _used = false;
    bool _destroyed = false;
};

class InterstitialAd final : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, std::shared_ptr<LoadAdError>)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    void Show();

    InterstitialAd(bool personalised, std::string responseId) : FullScreenAd(0, personalised, std::move(responseId)) { }
};

class RewardedAd final : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::shared_ptr<LoadAdError>)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    void Show(std::function<void(Reward)> userRewardEarned);

    RewardedAd(bool personalised, std::string responseId) : FullScreenAd(1, personalised, std::move(responseId)) { }
};

class AppOpenAd final : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, std::shared_ptr<LoadAdError>)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    void Show();

    AppOpenAd(bool personalised, std::string responseId) : FullScreenAd(2, personalised, std::move(responseId)) { }
};

// Made with Create and held by a shared pointer, so that an answer on its way finds it or
// nothing. Destroy (main thread) takes the banner off the screen.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size, AdPosition position);
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    SdkEvent<> OnBannerAdLoaded;
    SdkEvent<LoadAdError> OnBannerAdLoadFailed;
    SdkEvent<> OnAdFullScreenContentOpened;
    SdkEvent<> OnAdFullScreenContentClosed;

    // Loads and, once loaded, shows the banner.
    void LoadAd(const AdRequest& request);
    void Destroy();
    AdPosition position() const { return _position; }

private:
    std::string _adUnitId;
    AdPosition _position;
    bool _destroyed = false;
    bool _shown = false;
};

class AppStateEventNotifier {
public:
    AppStateEventNotifier() = delete;
    // Handlers keyed by a token; raised on the SDK's thread.
    static int Subscribe(std::function<void(AppState)> handler);
    static void Unsubscribe(int token);
};

} // namespace sdk::ads::mediation
