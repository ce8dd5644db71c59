/*
 * Simulates an ad network whose answers come later and whose failures are scripted by the settings
 * file. Initialize must succeed before Load, and Load before Show; the state they share lives in
 * one State object that an engine reset replaces. Load and Initialize decide their outcome when
 * called, wait in SandboxScheduler, then update the state and tell the listener through
 * detail::Deliver. Full-screen ads are kept per placement and used up by showing, while there is a
 * single banner that can be hidden and shown again.
 */
#include "sdk/ads/DirectNet.h"

#include "sdk/ads/SandboxAdsDetail.h"

#include "sdk/SandboxScheduler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <string_view>
#include <utility>

namespace sdk::ads {

namespace {

constexpr const char* Network = "directNet";
constexpr const char* Prefix = "[SandboxDirectNet] ";

// A small table searched in both directions: NameIn goes from value to name, ParseIn from name to
// value.
template <typename E, std::size_t N> using Names = std::array<std::pair<E, const char*>, N>;

// Unknown must stay first in this table and the two after it, because ParseIn falls back to the
// first entry.
constexpr Names<DirectNetInitializationError, 4> InitNames{{
    {DirectNetInitializationError::Unknown, "Unknown"},
    {DirectNetInitializationError::InternalError, "InternalError"},
    {DirectNetInitializationError::InvalidArgument, "InvalidArgument"},
    {DirectNetInitializationError::AdBlockerDetected, "AdBlockerDetected"},
}};
constexpr Names<DirectNetLoadError, 6> LoadNames{{
    {DirectNetLoadError::Unknown, "Unknown"},
    {DirectNetLoadError::InitializeFailed, "InitializeFailed"},
    {DirectNetLoadError::InternalError, "InternalError"},
    {DirectNetLoadError::InvalidArgument, "InvalidArgument"},
    {DirectNetLoadError::NoFill, "NoFill"},
    {DirectNetLoadError::Timeout, "Timeout"},
}};
constexpr Names<DirectNetShowError, 9> ShowNames{{
    {DirectNetShowError::Unknown, "Unknown"},
    {DirectNetShowError::NotInitialized, "NotInitialized"},
    {DirectNetShowError::NotReady, "NotReady"},
    {DirectNetShowError::VideoPlayerError, "VideoPlayerError"},
    {DirectNetShowError::InvalidArgument, "InvalidArgument"},
    {DirectNetShowError::NoConnection, "NoConnection"},
    {DirectNetShowError::AlreadyShowing, "AlreadyShowing"},
    {DirectNetShowError::InternalError, "InternalError"},
    {DirectNetShowError::Timeout, "Timeout"},
}};
// Used only to turn a state into text. Its first entry is Skipped, so it does not suit ParseIn's
// fallback.
constexpr Names<DirectNetShowCompletionState, 3> StateNames{{
    {DirectNetShowCompletionState::Skipped, "Skipped"},
    {DirectNetShowCompletionState::Completed, "Completed"},
    {DirectNetShowCompletionState::Unknown, "Unknown"},
}};

template <typename E, std::size_t N> const char* NameIn(const Names<E, N>& names, E value)
{
    for (const auto& [e, name] : names)
        if (e == value)
            return name;
    // Reached for a value that is not in the table, so the result is never null.
    return "Unknown";
}

// The failure named in the settings; a name the SDK does not know fails as Unknown.
template <typename E, std::size_t N> E ParseIn(const Names<E, N>& names, const std::string& name, const char* field)
{
    for (const auto& [e, n] : names)
        if (name == n)
            return e;
    engine::Log::Warning(std::string(Prefix) + "sandbox.json: ads.directNet." + field + ": unknown name \"" + name +
                         "\"; failing with Unknown");
    return names[0].first;
}

// Runs None, Pending, then Done or Failed. Initialize may start again from Failed, but not from
// Pending or Done.
enum class InitState { None, Pending, Done, Failed };

struct State {
    InitState init = InitState::None;
    std::map<std::string, bool> metaData;
    // An entry exists from a finished load until the placement is shown. The flag is the consent
    // at the time Load was called, not at the time of showing.
    std::map<std::string, bool> loaded; // placement -> personalised
    DirectNetBannerPosition bannerPosition = DirectNetBannerPosition::BottomCenter;
    // Has three states: empty when no banner is loaded, otherwise true or false for personalised.
    // A loaded banner holding false is still loaded.
    std::optional<bool> bannerLoaded; // personalised, while a banner is loaded
    // The hide callback of the latest Banner::Show, waiting for Hide.
    std::function<void()> bannerHidden;
};

State& S()
{
    static State state;
    return state;
}

// The scheduler drops its waiting answers on a reset as well, so a load begun before it does not
// write into the new state.
[[maybe_unused]] const bool resets = engine::Engine::JoinReset([] { S() = State{}; });

// Consent that was never set counts as refused.
bool Personalised()
{
    const auto it = S().metaData.find("gdpr.consent");
    return it != S().metaData.end() && it->second;
}

// The id alone decides the kind of ad: "Main_Rewarded" is rewarded, "Level_End" is an
// interstitial. Load uses this to pick the failure field and Show to pick the kind of ad, so both
// must ask the same function.
bool IsRewardedPlacement(std::string_view id)
{
    std::string lower(id);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("reward") != std::string::npos;
}

// "12345" passes; "12a", "-5" and an empty text do not.
bool AllDigits(const std::string& text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The listener is locked only when the delivery runs. A waiting answer therefore does not keep it
// alive, and a listener destroyed in the meantime simply hears nothing.
template <typename L, typename F> void Tell(std::weak_ptr<L> listener, F call)
{
    detail::Deliver([listener = std::move(listener), call = std::move(call)] {
        if (auto l = listener.lock())
            call(*l);
    });
}

} // namespace

const char* Name(DirectNetInitializationError error) { return NameIn(InitNames, error); }
const char* Name(DirectNetLoadError error) { return NameIn(LoadNames, error); }
const char* Name(DirectNetShowError error) { return NameIn(ShowNames, error); }
const char* Name(DirectNetShowCompletionState state) { return NameIn(StateNames, state); }

void DirectNet::Initialize(const std::string& gameId, bool testMode,
                           std::weak_ptr<DirectNetInitializationListener> listener)
{
    // The listener of an ignored call is not told anything.
    if (S().init == InitState::Pending || S().init == InitState::Done) {
        engine::Log::Warning(std::string(Prefix) + "already initialised; the call is ignored");
        return;
    }
    // Set at once, so that a second call made before the answer is ignored.
    S().init = InitState::Pending;
    const auto settings = detail::ReadNetworkSettings(Network);
    // Taken after the check above, so an ignored call does not use up an entry of a failure list.
    // A scripted failure also takes precedence over the game id check.
    std::string failure = detail::NextFailure(Network, "initFailure");
    if (failure.empty() && !AllDigits(gameId))
        failure = "InvalidArgument";
    engine::Log::Info(std::string(Prefix) + "initialising game " + gameId + (testMode ? " in test mode" : ""));
    SandboxScheduler::After(settings.initDelay, [listener, failure, gameId] {
        if (failure.empty()) {
            // Changed before the listener is told, so it can call Load from its callback.
            S().init = InitState::Done;
            Tell(listener, [](DirectNetInitializationListener& l) { l.OnInitializationComplete(); });
            return;
        }
        S().init = InitState::Failed;
        const auto error = ParseIn(InitNames, failure, "initFailure");
        const std::string message = error == DirectNetInitializationError::InvalidArgument
                                        ? "game id \"" + gameId + "\" is not a number"
                                        : "sandbox initialisation failure";
        Tell(listener, [error, message](DirectNetInitializationListener& l) { l.OnInitializationFailed(error, message); });
    });
}

bool DirectNet::isInitialized() { return S().init == InitState::Done; }

// Load reads the value when it is called, so consent must be set beforehand; changing it later
// does not affect ads already loading or loaded.
void DirectNet::SetMetaData(const std::string& key, bool value) { S().metaData[key] = value; }

void DirectNet::Load(const std::string& placementId, std::weak_ptr<DirectNetLoadListener> listener)
{
    // Captures by value, because it runs from the scheduler after Load has returned.
    auto fail = [placementId, listener](DirectNetLoadError error, std::string message) {
        Tell(listener, [placementId, error, message](DirectNetLoadListener& l) {
            l.OnDirectNetFailedToLoad(placementId, error, message);
        });
    };
    if (!isInitialized()) {
        // Even an immediate refusal waits for a later frame, so the listener is not called from
        // inside Load.
        SandboxScheduler::After(0, [fail] { fail(DirectNetLoadError::InitializeFailed, "the SDK is not initialised"); });
        return;
    }
    if (placementId.empty()) {
        SandboxScheduler::After(0, [fail] { fail(DirectNetLoadError::InvalidArgument, "no placement id"); });
        return;
    }
    const bool personalised = Personalised();
    const char* field = IsRewardedPlacement(placementId) ? "rewardedFailure" : "interstitialFailure";
    // Calls refused above do not reach this, so they leave a failure list untouched.
    const std::string failure = detail::NextFailure(Network, field);
    SandboxScheduler::After(detail::ReadNetworkSettings(Network).loadDelay,
                            [placementId, listener, personalised, failure, field, fail] {
                                if (!failure.empty()) {
                                    fail(ParseIn(LoadNames, failure, field), "sandbox load failure: " + failure);
                                    return;
                                }
                                // Recorded before the listener is told, so it can show the ad
                                // straight from its callback. Loading a placement again before
                                // showing it replaces the flag; it does not stack up a second ad.
                                S().loaded[placementId] = personalised;
                                Tell(listener, [placementId](DirectNetLoadListener& l) {
                                    l.OnDirectNetAdLoaded(placementId);
                                });
                            });
}

// Checks run in a fixed order: initialised, scripted failure, another ad open, placement loaded. A
// call that fails any of them leaves a loaded ad in place for another try.
void DirectNet::Show(const std::string& placementId, std::weak_ptr<DirectNetShowListener> listener)
{
    // Capturing by reference is fine here, since fail is called only while Show runs; the inner
    // lambda makes the copies that outlive it.
    auto fail = [&](DirectNetShowError error, const std::string& message) {
        SandboxScheduler::After(0, [placementId, listener, error, message] {
            Tell(listener, [placementId, error, message](DirectNetShowListener& l) {
                l.OnDirectNetShowFailure(placementId, error, message);
            });
        });
    };
    if (!isInitialized())
        return fail(DirectNetShowError::NotInitialized, "the SDK is not initialised");
    if (const std::string failure = detail::NextFailure(Network, "showFailure"); !failure.empty())
        return fail(ParseIn(ShowNames, failure, "showFailure"), "sandbox show failure: " + failure);
    if (detail::FullScreenOpen())
        return fail(DirectNetShowError::AlreadyShowing, "an ad is showing");
    const auto it = S().loaded.find(placementId);
    if (it == S().loaded.end())
        return fail(DirectNetShowError::NotReady, "placement " + placementId + " is not ready");
    // Copied out first, because erasing the entry invalidates the iterator. One load is good for
    // one showing, so the next Show needs a new Load.
    const bool personalised = it->second;
    S().loaded.erase(it);
    const bool rewarded = IsRewardedPlacement(placementId);
    detail::OpenFullScreen("DirectNet", rewarded ? detail::FullScreenKind::Rewarded : detail::FullScreenKind::Interstitial,
                           personalised, detail::ReadNetworkSettings(Network).videoSeconds,
                           [placementId, listener, rewarded](bool watched) {
                               // Only a rewarded ad can end as Skipped, when it was not watched.
                               // An interstitial counts as Completed either way, so a reward
                               // should depend on this state and not on the ad having closed.
                               const auto state = !rewarded || watched ? DirectNetShowCompletionState::Completed
                                                                       : DirectNetShowCompletionState::Skipped;
                               Tell(listener, [placementId, state](DirectNetShowListener& l) {
                                   l.OnDirectNetShowComplete(placementId, state);
                               });
                           });
    Tell(listener, [placementId](DirectNetShowListener& l) { l.OnDirectNetShowStart(placementId); });
}

// Takes effect at the next Banner::Show; a banner already on screen is not moved from here.
void DirectNet::Banner::SetPosition(DirectNetBannerPosition position) { S().bannerPosition = position; }

void DirectNet::Banner::Load(const std::string& placementId, DirectNetBannerLoadOptions options)
{
    // Shared, because the success and failure paths both outlive this call and need the same
    // callbacks.
    auto shared = std::make_shared<DirectNetBannerLoadOptions>(std::move(options));
    auto fail = [shared](std::string message) {
        detail::Deliver([shared, message] {
            if (shared->errorCallback)
                shared->errorCallback(message);
        });
    };
    if (!isInitialized()) {
        SandboxScheduler::After(0, [fail] { fail("the SDK is not initialised"); });
        return;
    }
    const bool personalised = Personalised();
    const std::string failure = detail::NextFailure(Network, "bannerFailure");
    SandboxScheduler::After(detail::ReadNetworkSettings(Network).loadDelay,
                            [shared, fail, failure, personalised, placementId] {
                                // The placement id is checked only when the answer falls due, and
                                // a scripted failure wins over an empty id in the message.
                                if (!failure.empty() || placementId.empty()) {
                                    fail(failure.empty() ? "no placement id" : "sandbox banner failure: " + failure);
                                    return;
                                }
                                S().bannerLoaded = personalised;
                                detail::Deliver([shared] {
                                    if (shared->loadCallback)
                                        shared->loadCallback();
                                });
                            });
}

// The placement id is ignored: whichever banner was loaded last is shown.
void DirectNet::Banner::Show(const std::string&, DirectNetBannerOptions options)
{
    // Tests whether a banner is loaded, not whether it is personalised.
    if (!S().bannerLoaded) {
        engine::Log::Warning(std::string(Prefix) + "no banner is loaded; nothing to show");
        return;
    }
    const auto p = S().bannerPosition;
    const bool top = p == DirectNetBannerPosition::TopLeft || p == DirectNetBannerPosition::TopCenter ||
                     p == DirectNetBannerPosition::TopRight;
    detail::ShowBanner("DirectNet", top, *S().bannerLoaded);
    // Replaces the callback of an earlier Show, even with an empty one, so only the latest Show
    // hears about hiding.
    S().bannerHidden = options.hideCallback;
    if (options.showCallback)
        detail::Deliver(std::move(options.showCallback));
}

// Without `destroy` the banner stays loaded and can be shown again without another Load.
void DirectNet::Banner::Hide(bool destroy)
{
    detail::HideBanner("DirectNet");
    if (destroy)
        S().bannerLoaded.reset();
    // Taken out of the state as it is used, so a second Hide does not report again.
    if (auto hidden = std::exchange(S().bannerHidden, nullptr))
        detail::Deliver(std::move(hidden));
}

} // namespace sdk::ads
