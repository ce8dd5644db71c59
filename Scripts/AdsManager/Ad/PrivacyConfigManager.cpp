/*
 * Holds the one live privacy manager, writes its data-collection flags to PlayerPrefs and answers
 * whether personalised ads may be requested. Awake claims the static instance, copies the links
 * from Config and then writes and logs the settings; a duplicate destroys itself before any of
 * that. RecordConsent later supplies the two in-memory values that CanRequestPersonalizedAds
 * combines with the advertising-id flag. Those values start false in each run, while the consent
 * keys in PlayerPrefs last between runs.
 */
#include "AdsManager/Ad/PrivacyConfigManager.h"

#include "Game/Config.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/PlayerPrefs.h"

namespace {

const char* TrueFalse(bool value) { return value ? "True" : "False"; }
const char* YesNo(bool value) { return value ? "YES" : "NO"; }

// A component whose destruction has been requested can still be reached through its Ref, so a
// non-null pointer is not enough: neither the component nor its object may be on the way out.
bool IsLive(PrivacyConfigManager* manager)
{
    return manager && !manager->destroyRequested() && !manager->gameObject()->destroyRequested();
}

} // namespace

PrivacyConfigManager* PrivacyConfigManager::Instance()
{
    if (IsLive(_instance.get()))
        return _instance.get();
    // Reached when nothing live is held, for example when a scene already contains a manager whose
    // Awake has not run yet. Adopting it avoids creating a second one.
    for (PrivacyConfigManager* found : engine::Object::FindObjectsOfType<PrivacyConfigManager>())
        if (IsLive(found)) {
            _instance = found;
            return found;
        }
    // Awake makes it the instance and keeps it across scene loads.
    engine::GameObject::Create(ObjectName)->AddComponent<PrivacyConfigManager>();
    // Reads the field that Awake fills, so this relies on Awake having run by the time
    // AddComponent returns.
    return _instance.get();
}

PrivacyConfigManager* PrivacyConfigManager::Existing()
{
    return IsLive(_instance.get()) ? _instance.get() : nullptr;
}

void PrivacyConfigManager::Awake()
{
    // A second manager removes its whole object and leaves before writing any setting. A held
    // manager that is already being destroyed does not count, so its replacement can take over.
    if (IsLive(_instance.get()) && _instance.get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    _instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    // Copied before InitializePrivacySettings, because the configuration log at its end prints
    // these three values.
    _privacyPolicyUrl = Config::appPrivacyLink;
    _dataDeleteUrl = Config::dataDeletionLink;
    _supportEmail = Config::supportEmail;
    InitializePrivacySettings();
}

void PrivacyConfigManager::OnDestroy()
{
    // A rejected duplicate is destroyed too, and must not clear the reference to the manager that
    // stays.
    if (_instance.get() == this)
        _instance = nullptr;
}

void PrivacyConfigManager::InitializePrivacySettings()
{
    engine::Log::Info("[PrivacyConfigManager] Initializing privacy settings for Play Store Console compliance");
    SetPrivacyPreferences();
    InitializeAdvertisingIdSettings();
    LogPrivacyConfiguration();
}

void PrivacyConfigManager::SetPrivacyPreferences()
{
    // The consent keys are the player's answer: only the consent flow writes them.
    engine::PlayerPrefs::SetInt("collect_personal_data", _collectPersonalData ? 1 : 0);
    // Flags are stored as 1 or 0, and each run of this method overwrites what was stored with the
    // current field values.
    engine::PlayerPrefs::SetInt("collect_financial_data", _collectFinancialData ? 1 : 0);
    engine::PlayerPrefs::SetInt("collect_device_identifiers", _collectDeviceIdentifiers ? 1 : 0);
    engine::PlayerPrefs::SetInt("collect_usage_data", _collectUsageData ? 1 : 0);
    engine::PlayerPrefs::SetInt("collect_diagnostic_data", _collectDiagnosticData ? 1 : 0);
    engine::PlayerPrefs::Save();
}

void PrivacyConfigManager::InitializeAdvertisingIdSettings()
{
    // Only reports the flag; it takes effect in CanRequestPersonalizedAds.
    engine::Log::Info(_enableAdvertisingId ? "[PrivacyConfigManager] Advertising ID enabled for personalized ads"
                                           : "[PrivacyConfigManager] Advertising ID disabled - showing limited ads");
}

void PrivacyConfigManager::LogPrivacyConfiguration()
{
    engine::Log::Info("[PrivacyConfigManager] Privacy Configuration:");
    const std::pair<const char*, bool> flags[] = {
        {"  - Privacy Consent: ", _enablePrivacyConsent},
        {"  - Data Safety Declaration: ", _enableDataSafetyDeclaration},
        {"  - Advertising ID: ", _enableAdvertisingId},
        {"  - Location Data: ", _enableLocationData},
        {"  - Crash Reporting: ", _enableCrashReporting},
        {"  - Personal Data Collection: ", _collectPersonalData},
        {"  - Financial Data Collection: ", _collectFinancialData},
        {"  - Device Identifiers: ", _collectDeviceIdentifiers},
        {"  - Usage Data: ", _collectUsageData},
        {"  - Diagnostic Data: ", _collectDiagnosticData},
    };
    for (const auto& [label, value] : flags)
        engine::Log::Info(std::string(label) + TrueFalse(value));
    engine::Log::Info("  - Privacy Policy URL: " + _privacyPolicyUrl);
    engine::Log::Info("  - Data Deletion URL: " + _dataDeleteUrl);
    engine::Log::Info("  - Support Email: " + _supportEmail);
}

bool PrivacyConfigManager::HasPrivacyConsent() const
{
    // A missing key reads as 0, so a player who has not answered yet counts as not having agreed.
    return engine::PlayerPrefs::GetInt(ConsentKey, 0) == 1;
}

bool PrivacyConfigManager::OpenPrivacyPolicy() { return engine::Application::OpenURL(_privacyPolicyUrl); }

bool PrivacyConfigManager::OpenDataDeletionPage() { return engine::Application::OpenURL(_dataDeleteUrl); }

std::string PrivacyConfigManager::GetPrivacyConfigurationSummary() const
{
    std::string s;
    auto line = [&s](const std::string& text) { s += text + "\n"; };
    line("[Privacy Configuration for Play Store Console]");
    // The SDK and library versions in this summary are fixed text, not read from the build, so
    // they have to be edited by hand when the build changes.
    line("Target SDK: 34 (Android 14)");
    line("Min SDK: 23 (Android 6.0)");
    line("Google Play Billing: 8.0.0");
    line("MediationNet: 24.4.0");
    line("Privacy Policy: " + _privacyPolicyUrl);
    line("Data Deletion: " + _dataDeleteUrl);
    line("Support Email: " + _supportEmail);
    line("Data Collection Types:");
    line(std::string("  - Personal Data: ") + YesNo(_collectPersonalData));
    line(std::string("  - Financial Data: ") + YesNo(_collectFinancialData) + " (IAP)");
    line(std::string("  - Device Identifiers: ") + YesNo(_collectDeviceIdentifiers));
    line(std::string("  - Usage Data: ") + YesNo(_collectUsageData));
    line(std::string("  - Diagnostic Data: ") + YesNo(_collectDiagnosticData));
    line("Privacy Features:");
    line(std::string("  - GDPR Compliance: ") + YesNo(_enablePrivacyConsent));
    line(std::string("  - Data Safety Declaration: ") + YesNo(_enableDataSafetyDeclaration));
    line(std::string("  - Advertising ID: ") + YesNo(_enableAdvertisingId));
    line(std::string("  - Location Data: ") + YesNo(_enableLocationData));
    line(std::string("  - Crash Reporting: ") + YesNo(_enableCrashReporting));
    return s;
}

void PrivacyConfigManager::RecordConsent(bool playerAgreed, bool personalizedAllowed)
{
    // Both values are set before the early return below, so CanRequestPersonalizedAds still works
    // with consent handling off; only the stored keys are skipped then.
    _consentResolved = true;
    _personalizedAllowed = personalizedAllowed;
    if (!_enablePrivacyConsent)
        return;
    // The keys follow playerAgreed and not personalizedAllowed. Where consent is not required and
    // the player was never asked, the arguments are false and true: both keys become 0, yet
    // personalised ads are allowed.
    engine::PlayerPrefs::SetInt(CookiesConsentKey, playerAgreed ? 1 : 0);
    engine::PlayerPrefs::SetInt(ConsentKey, playerAgreed ? 1 : 0);
    // A refused write keeps the values for this run and is retried by the next Save.
    engine::PlayerPrefs::Save();
}

bool PrivacyConfigManager::CanRequestPersonalizedAds() const
{
    // Agreement from an earlier run is not enough: at launch HasPrivacyConsent can already be true
    // while this stays false until RecordConsent is called.
    return _consentResolved && _personalizedAllowed && _enableAdvertisingId;
}
