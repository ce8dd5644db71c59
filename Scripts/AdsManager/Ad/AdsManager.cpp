/*
 * Routes the game's ad requests to the network managers and turns their events back into
 * callbacks. Awake registers the singleton, sets up mediation and consent, finds the managers and
 * installs static hooks through which the game's panels ask for ads; OnDestroy takes those hooks
 * away. Load and show calls go out to a manager, and the event methods later update the loaded
 * flags and run handlers. A rewarded video shown for one caller keeps its two actions apart from
 * the registered callback record, and EndPendingReward settles them. The parameterless LoadReward
 * and ShowReward try mediation first and otherwise follow the chosen networks.
 */
#include "AdsManager/Ad/AdsManager.h"

#include "AdsManager/Ad/DirectNetManager.h"
#include "AdsManager/Ad/MediationBridge.h"
#include "AdsManager/Ad/MediationNetManager.h"
#include "AdsManager/Ad/PrivacyConfigManager.h"
#include "AdsManager/Ad/PrivacyConsentManager.h"

#include "Console/DConsole.h"
#include "Game/Config.h"
#include "Game/GameMainThread.h"
#include "SlotUI/RCAlert.h"
#include "SlotUI/RCOutOfCoinsOffer.h"
#include "SlotUI/RCTopPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"

#include <exception>

namespace GameAdsSystem {

namespace {

const char* Flag(bool value) { return value ? "True" : "False"; }

template <typename T> T* FirstLive()
{
    // The consent manager registers itself; a found one is the live one.
    return T::Instance();
}

} // namespace

const char* AdsManager::Name(AdNetwork network)
{
    switch (network) {
    case AdNetwork::None: return "None";
    case AdNetwork::MediationNet: return "MediationNet";
    case AdNetwork::DirectNet: return "DirectNet";
    }
    // Reached for a number outside the enum, which a cast could produce; the result is a string
    // literal in every case, so callers never free it.
    return "None";
}

DirectNetManager* AdsManager::directNetManager() const { return _directNetManager.get(); }
DirectNetRewardManager* AdsManager::directNetRewardManager() const { return _directNetRewardManager.get(); }
PrivacyConsentManager* AdsManager::privacyConsentManager() const { return _privacyConsentManager.get(); }
MediationBridge* AdsManager::mediationBridge() const { return _mediationBridge.get(); }

void AdsManager::Awake()
{
    // A refused registration stops here with _registered still false. OnDestroy tests that flag,
    // so a refused object cannot wipe the hooks that belong to the live manager.
    if (!RegisterSingleton())
        return;
    _registered = true;
    // Ad callbacks reach the game through the main-thread queue; there is always one.
    if (!GameMainThread::wkr)
        gameObject()->AddComponent<GameMainThread>();

    InitializeAdPrivacySettings();
    InitializeMediationComponents();
    // Runs after the mediation setup and leaves references already set in the scene alone.
    FindManagers();
    ShowBannerBackground(false);

    // These two assignments replace whatever the scene data held. Another choice lasts only if
    // SetPrimaryAdNetwork or SetFallbackAdNetwork is called after Awake.
    _firstAdNetwork = AdNetwork::DirectNet;
    _fallbackNetwork = AdNetwork::DirectNet;
    DConsole::Log(std::string("AdsManager DirectNet Only Setup - Primary: ") + Name(_firstAdNetwork) +
                  ", Fallback: " + Name(_fallbackNetwork));

    // The game's callers: the reward alerts' double button, the out-of-coins offer's video and
    // the machines' lobby button.
    RCAlertRewardAnim::showRewardedVideo = [](std::function<void(bool)> done) {
        // The hooks look up the live manager at each call and capture no this pointer, so they
        // hold no reference to a destroyed object. With no manager the answer is an immediate
        // false, so the alert is not left waiting.
        AdsManager* ads = instance();
        if (!ads) {
            done(false);
            return;
        }
        // Both lambdas keep a copy of done, and EndPendingReward runs just one of them. If the
        // show is refused, the second runs before ShowReward returns.
        ads->ShowReward([done] { done(true); }, [done] { done(false); });
    };
    RCOutOfCoinsOffer::rewardedVideoLoaded = [] {
        AdsManager* ads = instance();
        return ads && ads->IsRewardLoaded();
    };
    RCTopPanel::showInterstitial = [] {
        if (AdsManager* ads = instance()) {
            // Asks for an interstitial if none is ready, then tries to show one. Unless the load
            // reports back at once, a first press with nothing loaded shows nothing, and the ad
            // serves a later press.
            ads->LoadInterstitial(AdNetwork::None);
            ads->ShowInterstitial();
        }
    };
}

void AdsManager::InitializeAdPrivacySettings()
{
    // Reads the privacy state only to report it in the console; no result is kept here. A standard
    // exception is logged and swallowed so that Awake goes on to set up mediation and the hooks.
    try {
        if (PrivacyConsentManager* consent = _privacyConsentManager.get(); consent && _debugMediationLogs)
            DConsole::Log("[AdsManager] Privacy consent status: " + consent->GetConsentStatusString());
        PrivacyConfigManager* privacy = PrivacyConfigManager::Instance();
        const bool consent = privacy->HasPrivacyConsent();
        const bool advertisingId = privacy->IsAdvertisingIdEnabled();
        if (_debugMediationLogs) {
            DConsole::LogFormat("[AdsManager] Privacy consent: {0}", consent);
            DConsole::LogFormat("[AdsManager] Advertising ID enabled: {0}", advertisingId);
            if (!consent || !advertisingId)
                DConsole::LogWarning("[AdsManager] Limited ads mode - personalized ads disabled");
        }
    } catch (const std::exception& e) {
        DConsole::LogError(std::string("[AdsManager] Error initializing ad privacy settings: ") + e.what());
    }
}

void AdsManager::InitializeMediationComponents()
{
    try {
        if (_enableOfficialMediation) {
            // A bridge already on the object is reused, so a second one is not added beside it.
            MediationBridge* bridge = GetComponent<MediationBridge>();
            if (!bridge)
                bridge = gameObject()->AddComponent<MediationBridge>();
            _mediationBridge = bridge;
            // Subscribed with this as the owner key, which is what lets OnDestroy remove both
            // handlers through UnsubscribeAll(this). The lambdas capture this, so they must not
            // stay subscribed after the manager is destroyed.
            MediationBridge::OnMediationInitialized().Subscribe(this, [this](bool ok) { OnMediationInitialized(ok); });
            MediationBridge::OnMediationError().Subscribe(this,
                                                          [this](const std::string& e) { OnMediationError(e); });
            if (_debugMediationLogs)
                DConsole::Log("[AdsManager] Mediation bridge initialized");
        }
        if (_enablePrivacyConsent) {
            PrivacyConsentManager* consent = FirstLive<PrivacyConsentManager>();
            // The consent manager gets an object of its own, made only when no live one is found.
            if (!consent)
                consent = engine::GameObject::Create(PrivacyConsentManager::ObjectName)
                              ->AddComponent<PrivacyConsentManager>();
            _privacyConsentManager = consent;
            if (_debugMediationLogs)
                DConsole::Log("[AdsManager] Privacy consent manager initialized");
        }
    } catch (const std::exception& e) {
        DConsole::LogError(std::string("[AdsManager] Error initializing mediation components: ") + e.what());
    }
}

void AdsManager::FindManagers()
{
    // A reference set in the scene wins; the search covers only an empty one. A manager that is
    // still absent brings just a warning, because the request methods test for null before they
    // use it.
    if (!_mediationNetManager)
        _mediationNetManager = GetComponent<MediationNetManager>();
    if (!_directNetManager)
        _directNetManager = GetComponent<DirectNetManager>();
    if (!_directNetRewardManager)
        _directNetRewardManager = GetComponent<DirectNetRewardManager>();
    if (!_mediationNetManager)
        DConsole::LogWarning("AdsManager: MediationNetManager component not found on the AdsManager object");
    if (!_directNetManager)
        DConsole::LogWarning("AdsManager: DirectNetManager component not found on the AdsManager object");
    if (!_directNetRewardManager)
        DConsole::LogWarning("AdsManager: DirectNetRewardManager component not found on the AdsManager object");
}

void AdsManager::Start()
{
    if (!_showBannerOnLoad)
        return;
    // With the flag set, an interstitial is requested 2 seconds after Start. The Ref is checked
    // when the delay ends, in case the manager has gone by then.
    engine::Tween::DelayedCall(gameObject(), 2.0f, [self = engine::Ref<AdsManager>(this)] {
        if (AdsManager* ads = self.get())
            ads->LoadInterstitial(AdNetwork::None);
    });
}

void AdsManager::OnDestroy()
{
    if (!_registered)
        return;
    // Either condition is enough: mediation may have been switched off after Awake subscribed, or
    // the bridge may already be gone while the handlers are still registered.
    if (_mediationBridge || _enableOfficialMediation) {
        MediationBridge::OnMediationInitialized().UnsubscribeAll(this);
        MediationBridge::OnMediationError().UnsubscribeAll(this);
    }
    RCAlertRewardAnim::showRewardedVideo = nullptr;
    RCOutOfCoinsOffer::rewardedVideoLoaded = nullptr;
    RCTopPanel::showInterstitial = nullptr;
    // Tells a caller still waiting for its video that it missed the reward. The hooks are cleared
    // first, so the action it runs cannot come back in through them.
    EndPendingReward(false);
}

void AdsManager::ShowBannerBackground(bool show)
{
    // Without a backdrop in the scene this does nothing. The backdrop follows the banner:
    // BannerAdLoaded turns it on, BannerAdFailed and DestroyBanner turn it off.
    if (engine::GameObject* backdrop = _adBannerBackground.get())
        backdrop->SetActive(show);
}

// Requests.

void AdsManager::LoadBanner(AdNetwork)
{
    // Banners of both networks are taken down before the new load, so an old one does not stay
    // beside the new one. The network argument is ignored: the request goes to DirectNet.
    if (MediationNetManager* mediation = _mediationNetManager.get())
        mediation->DestroyBannerAd();
    if (DirectNetManager* direct = _directNetManager.get())
        direct->HideBannerAd();
    DConsole::Log("AdsManager Banner Loading From DirectNet Only");
    _currentBannerNetwork = AdNetwork::DirectNet;
    if (DirectNetManager* direct = _directNetManager.get())
        direct->LoadBanner();
    else
        DConsole::LogWarning("AdsManager: DirectNetManager is null, cannot load banner");
}

void AdsManager::DestroyBanner()
{
    DConsole::Log("AdsManager Banner Destroy");
    if (MediationNetManager* mediation = _mediationNetManager.get())
        mediation->DestroyBannerAd();
    if (DirectNetManager* direct = _directNetManager.get())
        direct->HideBannerAd();
    ShowBannerBackground(false);
}

void AdsManager::LoadInterstitial(AdNetwork)
{
    engine::Log::Info(std::string("LoadInterstitial ") + Flag(_isAlreadyInsterstitialLoaded));
    if (_isAlreadyInsterstitialLoaded) {
        // Announces the ad already held and requests no second one. The flag falls when the ad
        // opens or is dropped, and only then does a call here reach DirectNet again.
        InterstitialLoaded();
        return;
    }
    DConsole::Log("AdsManager Interstitial Loading From DirectNet Only");
    _currentInterstitialNetwork = AdNetwork::DirectNet;
    if (DirectNetManager* direct = _directNetManager.get())
        direct->LoadInterstitialAd();
    else
        DConsole::LogWarning("AdsManager: DirectNetManager is null, cannot load interstitial");
}

void AdsManager::ShowInterstitial()
{
    DConsole::Log("AdsManager Interstitial Show: DirectNet Only");
    // Only the one loaded for the player's present answer: a dropped one may still sit in the SDK.
    if (!_isAlreadyInsterstitialLoaded)
        return;
    if (DirectNetManager* direct = _directNetManager.get())
        direct->ShowInterstitialAd();
    else
        DConsole::LogWarning("AdsManager: DirectNetManager is null, cannot show interstitial");
}

void AdsManager::RewardAddListener(RewardCallback callback)
{
    DConsole::Log("AdsManager Reward Add Listener");
    // There is one record, not a list: a new one replaces all four actions of the last. Empty
    // actions are allowed, since the event methods test each before calling it.
    _rewardCallback = std::move(callback);
    _hasRewardCallback = true;
}

void AdsManager::LoadReward(AdNetwork)
{
    // Only a DirectNet video can be shown from here; a MediationNet one loaded meanwhile is not it.
    if (_isAlreadyRewardLoaded && _directNetManager && _directNetManager->IsRewardAdLoaded) {
        // Repeats the loaded event for the video in hand, so a listener registered after the load
        // still hears rewardLoaded.
        RewardLoaded();
        return;
    }
    DConsole::Log("AdsManager Reward Loading From DirectNet Only");
    // Clears the reason left by an earlier try, so a reader does not take it for the result of
    // this one.
    _rewardAdFailedReason = AdFailedType::None;
    _currentRewardNetwork = AdNetwork::DirectNet;
    if (DirectNetManager* direct = _directNetManager.get()) {
        direct->LoadRewardAd();
    } else {
        DConsole::LogError("AdsManager: DirectNetManager is null, cannot load reward ad");
        // A missing manager would never report back, so the failure is raised here and the
        // listener still gets its answer.
        RewardFailedToLoad();
    }
}

void AdsManager::LoadReward()
{
    // Mediation is used only while it is enabled and has reported success. A missing MediationNet
    // manager or a standard exception drops through to RewardFallbackLoad, while a request handed
    // over returns at once.
    if (_enableOfficialMediation && _mediationInitialized) {
        try {
            if (_debugMediationLogs)
                DConsole::Log("[AdsManager] Loading reward ad through mediation");
            if (MediationNetManager* mediation = _mediationNetManager.get()) {
                mediation->RequestRewardAd();
                return;
            }
            if (_debugMediationLogs)
                DConsole::LogWarning("[AdsManager] MediationNet manager not available, falling back to direct DirectNet");
        } catch (const std::exception& e) {
            DConsole::LogError(std::string("[AdsManager] Error loading reward through mediation: ") + e.what());
        }
    }
    RewardFallbackLoad();
}

void AdsManager::RewardFallbackLoad()
{
    // The primary network alone decides. If it is None, or its manager is missing, nothing is
    // requested and no event is raised. DirectNet goes through the reward manager here, whereas
    // the overload with a network argument uses DirectNetManager.
    if (_firstAdNetwork == AdNetwork::MediationNet && _mediationNetManager) {
        _currentRewardNetwork = AdNetwork::MediationNet;
        _mediationNetManager->RequestRewardAd();
    } else if (_firstAdNetwork == AdNetwork::DirectNet && _directNetRewardManager) {
        _currentRewardNetwork = AdNetwork::DirectNet;
        _directNetRewardManager->LoadRewardAd();
    }
}

void AdsManager::ShowReward(Action rewardEarned, Action rewardMissed)
{
    // Called for its console warning about missing consent; the result is not used, because the
    // answer is true in every case.
    CanShowAds();
    DConsole::Log("AdsManager Reward Show: DirectNet Only");
    DirectNetManager* direct = _directNetManager.get();
    // Only one caller can wait at a time. A second one is refused and told at once through its own
    // rewardMissed, and the first caller's actions stay untouched.
    if (_rewardPending || !direct || !_directNetRewardManager) {
        DConsole::LogWarning(_rewardPending ? "AdsManager: a rewarded video is already on its way; not shown"
                                            : "AdsManager: DirectNetManager is null, cannot show reward ad");
        if (rewardMissed)
            rewardMissed();
        return;
    }
    // The flag and both actions are stored before the show call, so an event raised during that
    // call already finds the caller it belongs to.
    _rewardPending = true;
    _pendingEarned = std::move(rewardEarned);
    _pendingMissed = std::move(rewardMissed);
    direct->ShowRewardAd();
}

void AdsManager::EndPendingReward(bool earned)
{
    // Makes a repeated end harmless: once the reward is settled, a later call finds nothing
    // pending and runs no action.
    if (!_rewardPending)
        return;
    // All pending state is cleared before the action runs, so the action may itself call
    // ShowReward and store a new pair without being refused or having it wiped. The chosen action
    // lives on in the local variable, and the other is released unrun.
    _rewardPending = false;
    Action action = earned ? std::move(_pendingEarned) : std::move(_pendingMissed);
    _pendingEarned = nullptr;
    _pendingMissed = nullptr;
    if (action)
        action();
}

void AdsManager::ShowReward()
{
    // Follows the same path as the parameterless LoadReward. No caller is recorded here, so the
    // outcome reaches the registered callback record unless another caller's reward is pending.
    if (_enableOfficialMediation && _mediationInitialized) {
        try {
            if (_debugMediationLogs)
                DConsole::Log("[AdsManager] Showing reward ad through mediation");
            if (MediationNetManager* mediation = _mediationNetManager.get()) {
                mediation->ShowRewardedAd();
                return;
            }
            if (_debugMediationLogs)
                DConsole::LogWarning("[AdsManager] MediationNet manager not available, falling back to direct DirectNet");
        } catch (const std::exception& e) {
            DConsole::LogError(std::string("[AdsManager] Error showing reward through mediation: ") + e.what());
        }
    }
    RewardFallbackShow();
}

void AdsManager::RewardFallbackShow()
{
    // DirectNet is shown when it is primary and its reward manager exists; otherwise MediationNet
    // is shown if it is the fallback. With neither condition met, nothing is shown and no event is
    // raised.
    if (_firstAdNetwork == AdNetwork::DirectNet && _directNetRewardManager)
        _directNetRewardManager->ShowRewardAd();
    else if (_fallbackNetwork == AdNetwork::MediationNet && _mediationNetManager)
        _mediationNetManager->ShowRewardedAd();
}

bool AdsManager::IsRewardLoaded()
{
    // Reads DirectNet's own state and not _isAlreadyRewardLoaded, which RewardLoaded sets for a
    // MediationNet video as well.
    const bool loaded = _directNetManager && _directNetManager->IsRewardAdLoaded;
    DConsole::Log(std::string("AdsManager Reward Ready: DirectNet Only, Val: ") + Flag(loaded));
    return loaded;
}

bool AdsManager::CanShowAds()
{
    try {
        const PrivacyConfigManager* privacy = PrivacyConfigManager::Instance();
        // Missing consent brings a warning at most, and only with debug logs on. It does not block
        // the ad.
        if (!privacy->HasPrivacyConsent() && _debugMediationLogs)
            DConsole::LogWarning("[AdsManager] Privacy consent not given - ads may be limited");
    } catch (const std::exception& e) {
        DConsole::LogError(std::string("[AdsManager] Error checking ad privacy settings: ") + e.what());
    }
    // Ads without consent are still shown, as non-personalised ones.
    return true;
}

void AdsManager::AddRewardAmount(int reward)
{
    // Zero means "use the configured amount", so it cannot be used to add nothing. In random mode
    // the drawn count is multiplied by deductRewardAmount: a draw of 3 with a deduction of 10 adds
    // 30, enough for three calls of DeductRewardAmount.
    if (reward == 0) {
        if (Config::randomReward)
            reward = engine::Random::Range(Config::randomRewardMinTimes, Config::randomRewardMaxTimes + 1) *
                     Config::deductRewardAmount;
        else
            reward = Config::addRewardAmount;
    }
    _rewardAmount += reward;
    // Holds the latest addition, not the total: after adding 30 and then 20 to an empty counter,
    // _rewardAmount is 50 and this is 20.
    _rewardCollected = reward;
}

void AdsManager::DeductRewardAmount() { _rewardAmount -= Config::deductRewardAmount; }

// Events of the network managers.

void AdsManager::BannerAdLoaded()
{
    DConsole::Log("AdsManager Banner Loaded");
    // The backdrop appears only now, so no empty strip shows while the banner is loading.
    ShowBannerBackground(true);
}

void AdsManager::BannerAdFailed()
{
    ShowBannerBackground(false);
    DConsole::Log("AdsManager Banner Failed: DirectNet Only - No fallback needed");
}

void AdsManager::InterstitialLoaded()
{
    DConsole::Log("AdsManager Interstitial Loaded");
    _isAlreadyInsterstitialLoaded = true;
}

void AdsManager::InterstitialFailedToLoad()
{
    // The loaded flag is left as it was, and no new request is started from here.
    DConsole::Log("AdsManager Interstitial Load Failed: DirectNet Only - No fallback needed");
}

void AdsManager::InterstitialOpened()
{
    // An interstitial can be shown once. Clearing the flag on opening makes ShowInterstitial
    // refuse until another has loaded, and lets LoadInterstitial request one.
    _isAlreadyInsterstitialLoaded = false;
    engine::Log::Info(std::string("LoadInterstitial ") + Flag(false));
}

void AdsManager::RewardLoaded()
{
    DConsole::Log(std::string("AdsManager Reward Loaded: ") + Name(_currentRewardNetwork));
    _rewardAdFailedReason = AdFailedType::None;
    // Set before the handler runs, so a handler that asks isAlreadyRewardLoaded gets true.
    _isAlreadyRewardLoaded = true;
    if (_hasRewardCallback && _rewardCallback.rewardLoaded)
        _rewardCallback.rewardLoaded();
}

void AdsManager::RewardFailedToLoad()
{
    DConsole::Log("AdsManager Reward Failed: DirectNet Only - No fallback needed");
    // The pending caller is not touched: a failed load says nothing about a video already being
    // shown.
    if (_hasRewardCallback && _rewardCallback.rewardFailedToLoad)
        _rewardCallback.rewardFailedToLoad();
}

// The video counts as used from the moment it opens, so a load request made while it plays is not
// answered with it.
void AdsManager::RewardOpened() { _isAlreadyRewardLoaded = false; }

void AdsManager::RewardEarned()
{
    const std::string line = std::string("AdsManager Reward Earned: ") + Name(_currentRewardNetwork);
    DConsole::Log(line);
    engine::Log::Info(line);
    // The caller the video was shown for takes the reward in place of the record's handler.
    if (_rewardPending) {
        // Settles the caller before the close event arrives. RewardClosed then finds nothing
        // pending, unless the action has begun another show, and does not also report a miss.
        EndPendingReward(true);
        return;
    }
    if (_hasRewardCallback && _rewardCallback.rewardEarned) {
        // Run a copy: the action may register a new record.
        Action earned = _rewardCallback.rewardEarned;
        earned();
    }
}

void AdsManager::RewardClosed()
{
    DConsole::Log(std::string("AdsManager Reward Closed: ") + Name(_currentRewardNetwork));
    // A shown video is used up, whoever showed it; closed before its end, it earned nothing.
    _isAlreadyRewardLoaded = false;
    // Reports a miss only if the reward is still pending, which is how a video closed early is
    // told from one that was earned.
    EndPendingReward(false);
    if (_hasRewardCallback && _rewardCallback.rewardClosed) {
        // Copied first, since the handler may call RewardAddListener and replace the record while
        // its own action is still running.
        Action closed = _rewardCallback.rewardClosed;
        closed();
    }
}

void AdsManager::RewardFailedToShow()
{
    DConsole::Log(std::string("AdsManager Reward Show Failed: ") + Name(_currentRewardNetwork));
    // The video is no longer offered as ready, so the next load request goes to the network
    // instead of repeating the loaded event.
    _isAlreadyRewardLoaded = false;
    // The caller waiting for this video hears it missed; it cannot run on a later one.
    EndPendingReward(false);
    if (_hasRewardCallback && _rewardCallback.rewardClosed) {
        // The record hears an ordinary close and cannot tell it from a skipped video. The copy
        // keeps the action alive if the handler registers a new record.
        Action closed = _rewardCallback.rewardClosed;
        closed();
    }
}

// Mediation and privacy controls.

void AdsManager::SetPrimaryAdNetwork(AdNetwork network)
{
    // Steers the parameterless reward calls when mediation does not take them. Banners,
    // interstitials and the overloads with arguments go to DirectNet whatever is set here.
    _firstAdNetwork = network;
    DConsole::Log(std::string("AdsManager: Primary ad network changed to ") + Name(network));
}

void AdsManager::SetFallbackAdNetwork(AdNetwork network)
{
    // Consulted only by RewardFallbackShow, and there only when DirectNet could not be used as the
    // primary network.
    _fallbackNetwork = network;
    DConsole::Log(std::string("AdsManager: Fallback ad network changed to ") + Name(network));
}

void AdsManager::SetOfficialMediationEnabled(bool enabled)
{
    // Takes effect at the next parameterless reward call. If mediation was off during Awake there
    // is no bridge, and turning it on here does not create one.
    _enableOfficialMediation = enabled;
    if (MediationBridge* bridge = _mediationBridge.get())
        bridge->SetOfficialMediationEnabled(enabled);
    if (_debugMediationLogs)
        DConsole::Log(std::string("[AdsManager] Official mediation ") + (enabled ? "enabled" : "disabled"));
}

void AdsManager::SetPrivacyConsentEnabled(bool enabled)
{
    // The setup in Awake reads this flag, so a later change neither creates nor removes a consent
    // manager.
    _enablePrivacyConsent = enabled;
    if (_debugMediationLogs)
        DConsole::Log(std::string("[AdsManager] Privacy consent ") + (enabled ? "enabled" : "disabled"));
}

std::string AdsManager::GetPrivacyConsentStatus() const
{
    if (const PrivacyConsentManager* consent = _privacyConsentManager.get())
        return consent->GetConsentStatusString();
    return "Privacy consent manager not available";
}

void AdsManager::SetMediationDebugEnabled(bool enabled)
{
    _debugMediationLogs = enabled;
    if (MediationBridge* bridge = _mediationBridge.get())
        bridge->SetDebugMode(enabled);
    if (_debugMediationLogs)
        DConsole::Log(std::string("[AdsManager] Mediation debug logs ") + (enabled ? "enabled" : "disabled"));
}

void AdsManager::OnMediationInitialized(bool success)
{
    // A false result also takes back an earlier success, and the parameterless reward calls then
    // return to the fallback path.
    _mediationInitialized = success;
    if (!_debugMediationLogs)
        return;
    if (success)
        DConsole::Log("[AdsManager] Official mediation initialized successfully");
    else
        DConsole::LogWarning("[AdsManager] Official mediation failed, using fallback logic");
}

void AdsManager::OnMediationError(const std::string& error)
{
    // Only logged: an error leaves _mediationInitialized as it was, so the route of reward
    // requests does not change.
    DConsole::LogError("[AdsManager] Mediation error: " + error);
}

std::string AdsManager::GetMediationStatus() const
{
    // Right after Awake this part reads "DirectNet Only: Primary: DirectNet, Current Banner: None,
    // Current Interstitial: None, Current Reward: None". A current network stays None until a load
    // request sets it.
    std::string status = std::string("DirectNet Only: Primary: ") + Name(_firstAdNetwork) +
                         ", Current Banner: " + Name(_currentBannerNetwork) +
                         ", Current Interstitial: " + Name(_currentInterstitialNetwork) +
                         ", Current Reward: " + Name(_currentRewardNetwork);
    if (!_enableOfficialMediation)
        return status + ", Official Mediation: Disabled";
    // "Active" needs both the flag and a reported success. "Privacy Consent" tells whether a
    // consent manager is held, not what the player answered.
    return status + ", " + "Official Mediation: " + (IsOfficialMediationActive() ? "Active" : "Inactive") + ", " +
           "Privacy Consent: " + (_privacyConsentManager ? "Enabled" : "Disabled") + ", " +
           "Mediation Bridge: " + (_mediationBridge ? "Available" : "Unavailable");
}

std::string AdsManager::GetPrivacyConfigurationForAds() const
{
    try {
        // Existing may give null, which yields the fixed text below. An exception becomes text
        // too, so the caller gets a printable string in each of these cases.
        if (const PrivacyConfigManager* privacy = PrivacyConfigManager::Existing())
            return privacy->GetPrivacyConfigurationSummary();
        return "Privacy configuration not available";
    } catch (const std::exception& e) {
        DConsole::LogError(std::string("[AdsManager] Error getting privacy configuration: ") + e.what());
        return "Error getting privacy configuration";
    }
}

} // namespace GameAdsSystem
