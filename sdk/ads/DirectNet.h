#pragma once
// The DirectNet ad network as its SDK offers it: one initialisation with the game id, then
// placements by id. A banner placement is loaded and shown through Banner; any other placement
// is loaded with Load and shown with Show, answered through the listeners. Every answer comes
// later and on the SDK's own thread (SandboxAds.h), through listeners held weakly: a listener
// that is gone hears nothing.
//
//     DirectNet::Initialize("1234567", testMode, initListener);
//     DirectNet::Load("rewardedVideo", loadListener);     // OnDirectNetAdLoaded / OnDirectNetFailedToLoad
//     DirectNet::Show("rewardedVideo", showListener);     // OnDirectNetShowStart, then
//                                                         // OnDirectNetShowComplete or OnDirectNetShowFailure
//
// The sandbox behind it: the game id must be all digits; a placement whose id contains
// "reward" plays as a rewarded video, any other as an interstitial; a loaded ad is shown once.
// Ads are personalised only while the metadata "gdpr.consent" is true when they are loaded.
// Failures come from the "directNet" part of the "ads" section of sandbox.json:
// "initFailure" (an InitializationError name), "bannerFailure", "interstitialFailure",
// "rewardedFailure" (LoadError names), "showFailure" (a ShowError name).
//
// Main thread only; the callbacks arrive on another thread.

#include <functional>
#include <memory>
#include <string>

namespace sdk::ads {

enum class DirectNetInitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class DirectNetLoadError { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class DirectNetShowError {
    Unknown, NotInitialized, NotReady, VideoPlayerError, InvalidArgument, NoConnection, AlreadyShowing, InternalError,
    Timeout,
};
enum class DirectNetShowCompletionState { Skipped, Completed, Unknown };
enum class DirectNetBannerPosition { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

const char* Name(DirectNetInitializationError error);
const char* Name(DirectNetLoadError error);
const char* Name(DirectNetShowError error);
const char* Name(DirectNetShowCompletionState state);

class DirectNetInitializationListener {
public:
    virtual ~DirectNetInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(DirectNetInitializationError error, const std::string& message) = 0;
};

class DirectNetLoadListener {
public:
    virtual ~DirectNetLoadListener() = default;
    virtual void OnDirectNetAdLoaded(const std::string& placementId) = 0;
    virtual void OnDirectNetFailedToLoad(const std::string& placementId, DirectNetLoadError error,
                                         const std::string& message) = 0;
};

class DirectNetShowListener {
public:
    virtual ~DirectNetShowListener() = default;
    virtual void OnDirectNetShowFailure(const std::string& placementId, DirectNetShowError error,
                                        const std::string& message) = 0;
    virtual void OnDirectNetShowStart(const std::string& placementId) = 0;
    virtual void OnDirectNetShowClick(const std::string& placementId) = 0;
    virtual void OnDirectNetShowComplete(const std::string& placementId, DirectNetShowCompletionState state) = 0;
};

struct DirectNetBannerLoadOptions {
    std::function<void()> loadCallback;
    std::function<void(const std::string& message)> errorCallback;
};

struct DirectNetBannerOptions {
    std::function<void()> clickCallback;
    std::function<void()> hideCallback;
    std::function<void()> showCallback;
};

class DirectNet {
public:
    DirectNet() = delete;

    static void Initialize(const std::string& gameId, bool testMode,
                           std::weak_ptr<DirectNetInitializationListener> listener);
    static bool isInitialized();
    // Metadata the app hands the SDK; "gdpr.consent" tells whether ads may be personalised.
    static void SetMetaData(const std::string& key, bool value);

    static void Load(const std::string& placementId, std::weak_ptr<DirectNetLoadListener> listener);
    static void Show(const std::string& placementId, std::weak_ptr<DirectNetShowListener> listener);

    class Banner {
    public:
        Banner() = delete;
        static void SetPosition(DirectNetBannerPosition position);
        // The options' callbacks are called on the SDK's thread.
        static void Load(const std::string& placementId, DirectNetBannerLoadOptions options);
        static void Show(const std::string& placementId, DirectNetBannerOptions options);
        // Hidden, or destroyed as well (then it must be loaded again).
        static void Hide(bool destroy = false);
    };
};

} // namespace sdk::ads
