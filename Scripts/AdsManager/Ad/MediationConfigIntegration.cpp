/*
 * Takes a snapshot of the ad ids in Config, judges their form and reports through two events and
 * the debug log. LoadConfiguration copies the ids, validates the copies, then sets
 * _configurationLoaded and raises OnConfigurationLoaded; an exception on the way raises
 * OnConfigurationError. The summary and the readiness test depend on that flag, so both answer in
 * the negative before the first load. Later changes in Config stay unseen until another load
 * copies them.
 */
#include "AdsManager/Ad/MediationConfigIntegration.h"

#include "Console/DConsole.h"
#include "Game/Config.h"
#include "Game/Singleton.h"

#include <exception>

namespace GameAdsSystem {

engine::Event<>& MediationConfigIntegration::OnConfigurationLoaded()
{
    static engine::Event<> event;
    return event;
}

engine::Event<const std::string&>& MediationConfigIntegration::OnConfigurationError()
{
    static engine::Event<const std::string&> event;
    return event;
}

void MediationConfigIntegration::Awake() { RegisterKeptInstance(_instance, this); }

void MediationConfigIntegration::Start() { LoadConfiguration(); }

void MediationConfigIntegration::LoadConfiguration()
{
    try {
        LogDebug("[MediationConfig] Loading configuration from Config");
        _directNetGameId = Config::directNetAppID;
        LogDebug("[MediationConfig] DirectNet Game ID: " + _directNetGameId);
        _mediationNetAppId = Config::mediationNetAppID;
        LogDebug("[MediationConfig] MediationNet App ID: " + _mediationNetAppId);
        _bannerAdUnitId = Config::mediationNetBannerID;
        _interstitialAdUnitId = Config::mediationNetInterstitialID;
        _rewardedAdUnitId = Config::mediationNetRewardID;
        LogDebug("[MediationConfig] Banner Ad Unit: " + _bannerAdUnitId);
        LogDebug("[MediationConfig] Interstitial Ad Unit: " + _interstitialAdUnitId);
        LogDebug("[MediationConfig] Rewarded Ad Unit: " + _rewardedAdUnitId);
        // The result is not used: "loaded" means that the ids were copied, not that they are well
        // formed. A game id of "12ab" is logged as an error, and the flag below is set all the
        // same.
        ValidateConfiguration();
        // Set before the event, so that a listener can already call GetConfigurationSummary or
        // IsReadyForMediation from its handler.
        _configurationLoaded = true;
        LogDebug("[MediationConfig] Configuration loaded successfully");
        OnConfigurationLoaded().Raise();
    } catch (const std::exception& e) {
        LogErrorDebug(std::string("[MediationConfig] Error loading configuration: ") + e.what());
        OnConfigurationError().Raise(e.what());
    }
}

// Goes on after a bad value instead of returning, so one pass logs the problems of all five ids.
bool MediationConfigIntegration::ValidateConfiguration()
{
    bool valid = true;
    // Emptiness has to be tested first, because IsNumeric accepts an empty string.
    if (_directNetGameId.empty()) {
        LogErrorDebug("[MediationConfig] DirectNet Game ID is empty");
        valid = false;
    } else if (!IsNumeric(_directNetGameId)) {
        LogErrorDebug("[MediationConfig] DirectNet Game ID should be numeric");
        valid = false;
    }
    if (_mediationNetAppId.empty()) {
        LogErrorDebug("[MediationConfig] MediationNet App ID is empty");
        valid = false;
    } else if (!_mediationNetAppId.starts_with(IdPrefix)) {
        LogErrorDebug("[MediationConfig] MediationNet App ID format is invalid");
        valid = false;
    }
    // The unit checks return nothing, so a malformed unit id leaves `valid` as the two checks
    // above set it.
    ValidateAdUnitId(_bannerAdUnitId, "Banner");
    ValidateAdUnitId(_interstitialAdUnitId, "Interstitial");
    ValidateAdUnitId(_rewardedAdUnitId, "Rewarded");
    if (valid)
        LogDebug("[MediationConfig] All configuration values are valid");
    else
        LogWarningDebug("[MediationConfig] Some configuration values may be invalid");
    return valid;
}

// Accepts the digits 0 to 9 alone: "7654321" passes, "-5" fails at the sign. The text is never
// converted to a number, so its length cannot cause an overflow.
bool MediationConfigIntegration::IsNumeric(std::string_view text)
{
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Compares only the start of the id: "mn-app-12/34" counts as valid, and so does the bare prefix.
void MediationConfigIntegration::ValidateAdUnitId(const std::string& id, const std::string& adType)
{
    if (id.empty())
        LogWarningDebug("[MediationConfig] " + adType + " Ad Unit ID is empty");
    else if (id.starts_with(IdPrefix))
        LogDebug("[MediationConfig] " + adType + " Ad Unit ID is valid");
    else
        LogWarningDebug("[MediationConfig] " + adType + " Ad Unit ID format may be invalid");
}

void MediationConfigIntegration::ApplyToMediationBridge()
{
    if (!_configurationLoaded) {
        LogErrorDebug("[MediationConfig] Configuration not loaded yet");
        return;
    }
    try {
        LogDebug("[MediationConfig] Applying configuration to mediation bridge...");
        if (!_directNetGameId.empty())
            LogDebug("[MediationConfig] Setting DirectNet Game ID: " + _directNetGameId);
        if (!_mediationNetAppId.empty())
            LogDebug("[MediationConfig] MediationNet App ID configured: " + _mediationNetAppId);
        LogDebug("[MediationConfig] Configuration applied successfully");
    } catch (const std::exception& e) {
        LogErrorDebug(std::string("[MediationConfig] Error applying configuration: ") + e.what());
        OnConfigurationError().Raise(e.what());
    }
}

std::string MediationConfigIntegration::GetConfigurationSummary() const
{
    if (!_configurationLoaded)
        return "Configuration not loaded";
    return "DirectNet Game ID: " + _directNetGameId + "\nMediationNet App ID: " + _mediationNetAppId +
           "\nBanner Ad Unit: " + _bannerAdUnitId + "\nInterstitial Ad Unit: " + _interstitialAdUnitId +
           "\nRewarded Ad Unit: " + _rewardedAdUnitId + "\nConfiguration Status: " + "Loaded";
}

void MediationConfigIntegration::ReloadConfiguration()
{
    // Cleared first, so that a load that throws leaves the ids marked as not loaded. Ids copied
    // before the exception keep their new values.
    _configurationLoaded = false;
    LoadConfiguration();
}

// Tests presence, not form: with all five ids filled in, a game id of "12ab" gives true here while
// ValidateConfiguration gives false.
bool MediationConfigIntegration::IsReadyForMediation() const
{
    return _configurationLoaded && !_directNetGameId.empty() && !_mediationNetAppId.empty() &&
           !_bannerAdUnitId.empty() && !_interstitialAdUnitId.empty() && !_rewardedAdUnitId.empty();
}

void MediationConfigIntegration::LogDebug(std::string_view message) const
{
    if (_debugMode)
        DConsole::Log(message);
}

void MediationConfigIntegration::LogWarningDebug(std::string_view message) const
{
    if (_debugMode)
        DConsole::LogWarning(message);
}

// _debugMode silences errors too; with it off, a failed load shows only through
// OnConfigurationError and the unset flag.
void MediationConfigIntegration::LogErrorDebug(std::string_view message) const
{
    if (_debugMode)
        DConsole::LogError(message);
}

} // namespace GameAdsSystem
