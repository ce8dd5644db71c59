/*
 * Connects the DirectNet SDK with the ads facade. Requests for banners, interstitials and rewarded
 * videos go down to the SDK, and the outcomes come back through a relay to the main thread, then
 * to a manager, then to the facade. DirectNetManager owns initialisation, the ad unit ids, banners
 * and interstitials; DirectNetRewardManager handles rewarded videos but keeps their loaded flag,
 * IsRewardAdLoaded, on the first manager. Awake must make the relay before Start initialises the
 * SDK, and loads go out only once initialisation is complete. Each load records whether it was
 * personalised, so a changed consent answer can drop what no longer fits.
 */
#include "AdsManager/Ad/DirectNetManager.h"

#include "AdsManager/Ad/AdsManager.h"
#include "AdsManager/Ad/AdsThreads.h"
#include "AdsManager/Ad/PrivacyConsentManager.h"

#include "Console/DConsole.h"
#include "Game/Config.h"

#include "engine/device/Application.h"

namespace GameAdsSystem {

using namespace sdk::ads;

namespace {

// Looked up at each use rather than stored, so callers test for null each time.
AdsManager* Facade() { return AdsManager::instance(); }

// Hands each SDK callback to the main thread, where it finds its manager or nothing.
template <typename T> class RelayTo {
protected:
    explicit RelayTo(T* target) : _target(target) { }
    // The call may run after the SDK callback has returned, so callers must capture their
    // arguments by value, as the relays below do with ids and messages.
    template <typename F> void Post(F call) const
    {
        RunOnMainThread([target = _target, call = std::move(call)] {
            // A manager destroyed in the meantime yields null here, and the callback is dropped
            // silently.
            if (T* t = target.get())
                call(*t);
        });
    }

private:
    engine::Ref<T> _target;
};

} // namespace

// A separate shared object rather than the manager itself, so a late SDK callback reaches a live
// listener even when the manager is gone. Banner results come through plain callbacks instead of a
// listener interface, hence the two extra methods at the end.
class DirectNetManager::Relay final : public RelayTo<DirectNetManager>,
                                      public DirectNetInitializationListener,
                                      public DirectNetLoadListener,
                                      public DirectNetShowListener {
public:
    explicit Relay(DirectNetManager* m) : RelayTo(m) { }
    void OnInitializationComplete() override
    {
        Post([](DirectNetManager& m) { m.OnInitializationComplete(); });
    }
    void OnInitializationFailed(DirectNetInitializationError error, const std::string& message) override
    {
        Post([error, message](DirectNetManager& m) { m.OnInitializationFailed(error, message); });
    }
    void OnDirectNetAdLoaded(const std::string& id) override
    {
        Post([id](DirectNetManager& m) { m.OnDirectNetAdLoaded(id); });
    }
    void OnDirectNetFailedToLoad(const std::string& id, DirectNetLoadError error, const std::string& message) override
    {
        Post([id, error, message](DirectNetManager& m) { m.OnDirectNetFailedToLoad(id, error, message); });
    }
    void OnDirectNetShowFailure(const std::string& id, DirectNetShowError error, const std::string& message) override
    {
        Post([id, error, message](DirectNetManager& m) { m.OnDirectNetShowFailure(id, error, message); });
    }
    void OnDirectNetShowStart(const std::string& id) override
    {
        Post([id](DirectNetManager& m) { m.OnDirectNetShowStart(id); });
    }
    void OnDirectNetShowClick(const std::string& id) override
    {
        Post([id](DirectNetManager& m) { m.OnDirectNetShowClick(id); });
    }
    void OnDirectNetShowComplete(const std::string& id, DirectNetShowCompletionState state) override
    {
        Post([id, state](DirectNetManager& m) { m.OnDirectNetShowComplete(id, state); });
    }
    // Banner callbacks.
    void Loaded() { Post([](DirectNetManager& m) { m.OnBannerLoaded(); }); }
    void Error(const std::string& message) { Post([message](DirectNetManager& m) { m.OnBannerError(message); }); }
};

// Has no initialisation callbacks: the reward manager learns of a finished start-up from
// DirectNetManager through OnManagerInitialized.
class DirectNetRewardManager::Relay final : public RelayTo<DirectNetRewardManager>,
                                            public DirectNetLoadListener,
                                            public DirectNetShowListener {
public:
    explicit Relay(DirectNetRewardManager* m) : RelayTo(m) { }
    void OnDirectNetAdLoaded(const std::string& id) override
    {
        Post([id](DirectNetRewardManager& m) { m.OnDirectNetAdLoaded(id); });
    }
    void OnDirectNetFailedToLoad(const std::string& id, DirectNetLoadError error, const std::string& message) override
    {
        Post([id, error, message](DirectNetRewardManager& m) { m.OnDirectNetFailedToLoad(id, error, message); });
    }
    void OnDirectNetShowFailure(const std::string& id, DirectNetShowError error, const std::string& message) override
    {
        Post([id, error, message](DirectNetRewardManager& m) { m.OnDirectNetShowFailure(id, error, message); });
    }
    void OnDirectNetShowStart(const std::string& id) override
    {
        Post([id](DirectNetRewardManager& m) { m.OnDirectNetShowStart(id); });
    }
    void OnDirectNetShowClick(const std::string& id) override
    {
        Post([id](DirectNetRewardManager& m) { m.OnDirectNetShowClick(id); });
    }
    void OnDirectNetShowComplete(const std::string& id, DirectNetShowCompletionState state) override
    {
        Post([id, state](DirectNetRewardManager& m) { m.OnDirectNetShowComplete(id, state); });
    }
};

// DirectNetManager.

void DirectNetManager::Awake()
{
    // Must exist before Start, which hands it to the SDK as the initialisation listener.
    _relay = std::make_shared<Relay>(this);
    // The argument is ignored and the present answer is asked for instead. This one subscription
    // serves rewarded videos too, as the reward manager does not subscribe itself.
    PrivacyConsentManager::OnConsentGathered.Subscribe(this, [this](bool) {
        DropAdsNotMatching(PersonalisedAdsAllowed());
        if (AdsManager* facade = Facade())
            if (DirectNetRewardManager* rewards = facade->directNetRewardManager())
                rewards->DropAdsNotMatching(PersonalisedAdsAllowed());
    });
    _androidGameId = Config::directNetAppID;
    _testMode = true;
    // In debug the ad unit ids keep the values their fields start with and test mode stays on;
    // only the game id comes from Config in both cases.
    if (!Config::isDebug) {
        _testMode = false;
        _androidBannerAdUnitId = Config::directNetBannerID;
        _androidInterstitialAdUnitId = Config::directNetInterstitialID;
        _androidRewardAdUnitId = Config::directNetRewardID;
    }
}

void DirectNetManager::Start()
{
    // A copy in a reloaded scene is on its way out; the SDK has its listener already.
    if (gameObject()->destroyRequested())
        return;
    const AdsManager* facade = Facade();
    // Without a facade, or with any position other than Top, the banner goes to the bottom.
    _bannerPosition = facade && facade->bannerPostion() == AdsManager::AdPosition::Top
                          ? DirectNetBannerPosition::TopCenter
                          : DirectNetBannerPosition::BottomCenter;
    _isInitialized = false;
    InitializeAds();
}

// Runs from Start and again from the retry after a failed start-up. It only begins the work:
// _isInitialized changes later, when the relay delivers the result. The ids are copied first so
// that they are in place for the loads that follow completion.
void DirectNetManager::InitializeAds()
{
    _gameId = engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer ? _iOSGameId : _androidGameId;
    _bannerAdUnitId = _androidBannerAdUnitId;
    _interstitialAdUnitId = _androidInterstitialAdUnitId;
    _rewardAdUnitId = _androidRewardAdUnitId;
    DirectNet::Initialize(_gameId, _testMode, _relay);
    DirectNet::Banner::SetPosition(_bannerPosition);
}

// Called right before each load so that the SDK has the player's present answer. The caller keeps
// the returned value as a record of how that ad was requested.
bool DirectNetManager::ApplyConsentToLoads()
{
    const bool personalised = PersonalisedAdsAllowed();
    DirectNet::SetMetaData("gdpr.consent", personalised);
    return personalised;
}

// Acts only when personalised ads are no longer allowed. An interstitial loaded under a yes is
// dropped and requested again after a no; one loaded under a no stays when the answer becomes yes.
void DirectNetManager::DropAdsNotMatching(bool personalised)
{
    AdsManager* facade = Facade();
    if (facade && facade->isAlreadyInterstitialLoaded() && _interstitialPersonalised && !personalised) {
        DConsole::Log("DirectNet Interstitial dropped: the player's answer changed");
        // The loaded state of an interstitial is kept by the facade, not here, so the facade is
        // told before the replacement is requested.
        facade->InterstitialDropped();
        LoadInterstitialAd();
    }
    if (_bannerLoaded && _bannerPersonalised && !personalised) {
        DConsole::Log("DirectNet Banner dropped: the player's answer changed");
        // Read before the flags are cleared. Only a banner that was on show is loaded again,
        // because OnBannerLoaded shows whatever arrives and would bring up a banner the game had
        // hidden.
        const bool shown = _bannerShown;
        DirectNet::Banner::Hide(true);
        _bannerLoaded = false;
        _bannerShown = false;
        if (shown)
            LoadBanner();
    }
}

void DirectNetManager::OnInitializationComplete()
{
    DConsole::Log("DirectNet initialization complete.");
    // Has to be set before the reward manager is told: its LoadRewardAd tests this flag and would
    // otherwise just store the wish again.
    _isInitialized = true;
    _initRetry.Succeeded();
    if (AdsManager* facade = Facade())
        if (DirectNetRewardManager* rewards = facade->directNetRewardManager())
            rewards->OnManagerInitialized();
}

// The retry calls InitializeAds with the same relay, so its outcome arrives here or in
// OnInitializationComplete like the first one.
void DirectNetManager::OnInitializationFailed(DirectNetInitializationError error, const std::string& message)
{
    DConsole::Log(std::string("DirectNet Initialization Failed: ") + Name(error) + " - " + message);
    _isInitialized = false;
    // Without a start-up nothing loads for the rest of the session: try again, backing off.
    const bool again = _initRetry.Failed(gameObject(), [self = engine::Ref<DirectNetManager>(this)] {
        if (DirectNetManager* m = self.get())
            m->InitializeAds();
    });
    if (!again)
        engine::Log::Warning("[DirectNet] start-up failed " + std::to_string(_initRetry.failures()) +
                             " times; no DirectNet ads this session");
}

void DirectNetManager::LoadBanner()
{
    // A banner asked for before initialisation ends is dropped, not remembered as a rewarded video
    // is.
    if (!_isInitialized)
        return;
    DConsole::Log("DirectNet Banner Loading");
    // Taken at request time; DropAdsNotMatching later judges the banner by this value.
    _bannerPersonalised = ApplyConsentToLoads();
    // The callbacks hold the relay weakly, so they do not keep it alive; once it is released, lock
    // gives null and they do nothing.
    std::weak_ptr<Relay> relay = _relay;
    DirectNet::Banner::Load(_bannerAdUnitId, {.loadCallback =
                                                  [relay] {
                                                      if (auto r = relay.lock())
                                                          r->Loaded();
                                                  },
                                              .errorCallback =
                                                  [relay](const std::string& message) {
                                                      if (auto r = relay.lock())
                                                          r->Error(message);
                                                  }});
}

// Loading a banner also means showing it: the facade hears of the load first, then the banner goes
// up without a further request.
void DirectNetManager::OnBannerLoaded()
{
    DConsole::Log("DirectNet Banner loaded");
    _bannerLoaded = true;
    if (AdsManager* facade = Facade())
        facade->BannerAdLoaded();
    ShowBannerAd();
}

void DirectNetManager::ShowBannerAd()
{
    DConsole::Log("DirectNet Banner Shown");
    // Records that showing was asked for, not that the SDK confirmed it, since no callbacks are
    // passed below.
    _bannerShown = true;
    // The click, hide and show callbacks do nothing.
    DirectNet::Banner::Show(_bannerAdUnitId, {});
}

// Only passes the failure on; this class does not try the banner again by itself.
void DirectNetManager::OnBannerError(const std::string& message)
{
    DConsole::Log("DirectNet Banner Failed: " + message);
    if (AdsManager* facade = Facade())
        facade->BannerAdFailed();
}

void DirectNetManager::HideBannerAd()
{
    DConsole::Log("DirectNet Banner Hide");
    // _bannerLoaded stays set, so a hidden banner can still be dropped when the consent answer
    // changes, but it is not loaded again then.
    _bannerShown = false;
    DirectNet::Banner::Hide(false);
}

void DirectNetManager::LoadInterstitialAd()
{
    // As with banners, an early request is dropped and has to be made again after initialisation.
    if (!_isInitialized)
        return;
    DConsole::Log("DirectNetAd Load Interstitial: " + _interstitialAdUnitId);
    _interstitialPersonalised = ApplyConsentToLoads();
    DirectNet::Load(_interstitialAdUnitId, _relay);
}

// Does not test whether an interstitial is loaded; that state lies with the facade. The SDK
// reports the course of the show through the relay.
void DirectNetManager::ShowInterstitialAd()
{
    DConsole::Log("DirectNetAd Showing Interstitial: " + _interstitialAdUnitId);
    DirectNet::Show(_interstitialAdUnitId, _relay);
}

// The id needs no test: this relay is passed to Load for the interstitial only, while rewarded
// videos use the reward manager's relay and banners their own callbacks.
void DirectNetManager::OnDirectNetAdLoaded(const std::string&)
{
    DConsole::Log("DirectNetAd Interstitial Loaded");
    if (AdsManager* facade = Facade())
        facade->InterstitialLoaded();
}

void DirectNetManager::OnDirectNetFailedToLoad(const std::string& placementId, DirectNetLoadError error,
                                               const std::string& message)
{
    DConsole::Log("DirectNetAd Interstitial Failed Ad Unit: " + placementId + " - " + Name(error) + " - " + message);
    if (AdsManager* facade = Facade())
        facade->InterstitialFailedToLoad();
}

void DirectNetManager::OnDirectNetShowFailure(const std::string& placementId, DirectNetShowError error,
                                              const std::string& message)
{
    DConsole::Log("Error showing Interstitial Ad Unit " + placementId + ": " + Name(error) + " - " + message);
}

void DirectNetManager::OnDirectNetShowStart(const std::string& placementId)
{
    // A shown interstitial is used up: the next LoadInterstitial asks for a fresh one.
    if (placementId == _interstitialAdUnitId)
        if (AdsManager* facade = Facade())
            facade->InterstitialOpened();
}

// Rewarded requests take a detour through the facade to reach the reward manager; if either is
// absent, nothing happens.
void DirectNetManager::LoadRewardAd()
{
    if (AdsManager* facade = Facade())
        if (DirectNetRewardManager* rewards = facade->directNetRewardManager())
            rewards->LoadRewardAd();
}

void DirectNetManager::ShowRewardAd()
{
    if (AdsManager* facade = Facade())
        if (DirectNetRewardManager* rewards = facade->directNetRewardManager())
            rewards->ShowRewardAd();
}

// Called by the reward manager when its video has arrived, to pass the news up to the facade.
void DirectNetManager::RewardAdLoaded()
{
    if (AdsManager* facade = Facade())
        facade->RewardLoaded();
}

void DirectNetManager::RewardAdFailedToLoad()
{
    if (AdsManager* facade = Facade()) {
        // DirectNet does not say why; it is taken for a missing connection.
        facade->rewardAdFailedReason(AdsManager::AdFailedType::NoInternet);
        // Comes after the reason is set, so the facade already has it when it handles the failure.
        facade->RewardFailedToLoad();
    }
}

// A video watched to the end reports both the reward and the closing, in that order; a skipped one
// reports only the closing, directly from the reward manager.
void DirectNetManager::RewardAdEarned()
{
    if (AdsManager* facade = Facade()) {
        facade->RewardEarned();
        facade->RewardClosed();
    }
}

// DirectNetRewardManager.

void DirectNetRewardManager::Awake() { _relay = std::make_shared<Relay>(this); }

void DirectNetRewardManager::Start()
{
    if (AdsManager* facade = Facade())
        _directNetManager = facade->directNetManager();
}

// Looks the manager up again if Start found none, for instance because the facade did not have it
// yet. It can still return null, so callers test the result.
DirectNetManager* DirectNetRewardManager::Manager()
{
    if (!_directNetManager)
        if (AdsManager* facade = Facade())
            _directNetManager = facade->directNetManager();
    return _directNetManager.get();
}

void DirectNetRewardManager::LoadRewardAd()
{
    DirectNetManager* manager = Manager();
    if (!manager)
        return;
    // Cleared even when the request has to wait, so from here on ShowRewardAd refuses until a new
    // video arrives.
    manager->IsRewardAdLoaded = false;
    // Nothing is requested or reported before the SDK is ready; the wish is kept, or the
    // reward manager's first request (made before initialisation ends) would be its last.
    if (!manager->isInitialized()) {
        _loadWanted = true;
        return;
    }
    _loadWanted = false;
    DConsole::Log("DirectNet Reward Loading: " + manager->rewardAdUnitId());
    // Kept apart from the flags for banners and interstitials, because each ad may have been
    // requested under a different answer.
    _loadedPersonalised = DirectNetManager::ApplyConsentToLoads();
    DirectNet::Load(manager->rewardAdUnitId(), _relay);
}

// Carries out a wish stored before start-up. However many early requests were made, they lead to
// one load here, and LoadRewardAd clears the wish as it sends the request.
void DirectNetRewardManager::OnManagerInitialized()
{
    if (_loadWanted)
        LoadRewardAd();
}

// Leaves alone a video that is not loaded, was requested without personalisation, or is still
// allowed. Otherwise a new load is enough to drop it, since LoadRewardAd clears the loaded flag
// first.
void DirectNetRewardManager::DropAdsNotMatching(bool personalised)
{
    DirectNetManager* manager = Manager();
    if (!manager || !manager->IsRewardAdLoaded || !_loadedPersonalised || personalised)
        return;
    DConsole::Log("DirectNet Reward dropped: the player's answer changed");
    LoadRewardAd();
}

void DirectNetRewardManager::ShowRewardAd()
{
    DirectNetManager* manager = Manager();
    if (!manager)
        return;
    // No video for the player's present answer (none loaded, or one dropped that may still sit
    // in the SDK): nothing is shown, as when the SDK cannot show one.
    if (!manager->IsRewardAdLoaded) {
        DConsole::Log("DirectNet Reward not loaded; nothing to show");
        // The facade is told even though the SDK was not asked, so whatever waits on the video
        // gets an answer.
        if (AdsManager* facade = Facade())
            facade->RewardFailedToShow();
        return;
    }
    DConsole::Log("DirectNet Reward Showing");
    DirectNet::Show(manager->rewardAdUnitId(), _relay);
}

void DirectNetRewardManager::OnDirectNetAdLoaded(const std::string& placementId)
{
    DConsole::Log("DirectNet Reward Loaded: " + placementId);
    DirectNetManager* manager = Manager();
    // Ids other than the rewarded unit's are logged but change nothing.
    if (!manager || placementId != manager->rewardAdUnitId())
        return;
    // Set before the facade is told: if it asks to show the video in response, ShowRewardAd
    // already finds the flag true.
    manager->IsRewardAdLoaded = true;
    manager->RewardAdLoaded();
}

void DirectNetRewardManager::OnDirectNetShowComplete(const std::string& placementId, DirectNetShowCompletionState state)
{
    DirectNetManager* manager = Manager();
    if (!manager || placementId != manager->rewardAdUnitId())
        return;
    // Cleared for both outcomes, as a finished or skipped video can't be shown again, and before
    // the facade is told, so that it sees the video as gone.
    manager->IsRewardAdLoaded = false;
    if (state == DirectNetShowCompletionState::Completed) {
        DConsole::Log("DirectNet Reward Earned");
        manager->RewardAdEarned();
        return;
    }
    // Skipped: no reward, but the video is used up and a fresh one must be loaded.
    if (AdsManager* facade = Facade())
        facade->RewardClosed();
}

// Without a manager the failure is only logged. Otherwise the flag is cleared first and the news
// goes through RewardAdFailedToLoad, which also sets the reason.
void DirectNetRewardManager::OnDirectNetFailedToLoad(const std::string& placementId, DirectNetLoadError error,
                                                     const std::string& message)
{
    DirectNetManager* manager = Manager();
    if (manager)
        manager->IsRewardAdLoaded = false;
    DConsole::Log("DirectNet Reward Failed Ad Unit " + placementId + ": " + Name(error) + " - " + message);
    if (manager)
        manager->RewardAdFailedToLoad();
}

void DirectNetRewardManager::OnDirectNetShowFailure(const std::string& placementId, DirectNetShowError error,
                                                    const std::string& message)
{
    DConsole::Log("DirectNet Reward Show Failed Ad Unit " + placementId + ": " + Name(error) + " - " + message);
    // Whatever waited on this video hears that it is over, and the next one is loaded.
    if (DirectNetManager* manager = Manager())
        manager->IsRewardAdLoaded = false;
    // Goes straight to the facade rather than through the manager, so the failure is reported even
    // when no manager is found.
    if (AdsManager* facade = Facade())
        facade->RewardFailedToShow();
}

} // namespace GameAdsSystem
