#pragma once
// The app's privacy declarations and the player's recorded consent. At creation it writes the
// data-collection declarations into the stored key-value settings; the two consent keys
// ("privacy_consent_given", "gad_has_consent_for_cookies") hold only the player's own answer,
// written by the consent manager once its flow ends: 1 when the player agreed, 0 when they
// declined or the flow failed. Nothing here records consent on the player's behalf.
//
// For the ads facade: `CanRequestPersonalizedAds` is the one question to ask before each ad
// request. It stays false until this run's consent flow has ended, so an ad requested before
// that is a non-personalised one; `PrivacyConsentManager::OnConsentGathered` tells when the
// flow ends.
//
// The links and the support address are settings (Config); they open through the app's link
// opener, which takes web and mail links only.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

class PrivacyConfigManager final : public engine::Behaviour {
public:
    static constexpr const char* ObjectName = "PrivacyConfigManager";
    static constexpr const char* ConsentKey = "privacy_consent_given";
    static constexpr const char* CookiesConsentKey = "gad_has_consent_for_cookies";

    // The live manager: the held one, else the first in the loaded scenes, else a new object
    // named "PrivacyConfigManager" kept across scene loads. Never null.
    static PrivacyConfigManager* Instance();
    // The held manager without creating one; null when there is none.
    static PrivacyConfigManager* Existing();

    void InitializePrivacySettings();
    // Writes the data-collection keys and saves the stored settings.
    void SetPrivacyPreferences();
    void InitializeAdvertisingIdSettings();
    void LogPrivacyConfiguration();

    std::string GetPrivacyPolicyUrl() const { return _privacyPolicyUrl; }
    std::string GetDataDeletionUrl() const { return _dataDeleteUrl; }
    std::string GetSupportEmail() const { return _supportEmail; }
    // The stored "privacy_consent_given" is 1: the player agreed (now or in an earlier run).
    bool HasPrivacyConsent() const;
    bool IsAdvertisingIdEnabled() const { return _enableAdvertisingId; }
    bool IsDataSafetyDeclarationEnabled() const { return _enableDataSafetyDeclaration; }
    bool IsPrivacyConsentEnabled() const { return _enablePrivacyConsent; }
    // Opened with the safe link opener; false when the link was refused.
    bool OpenPrivacyPolicy();
    bool OpenDataDeletionPage();
    std::string GetPrivacyConfigurationSummary() const;

    // Called by the consent manager when its flow ends. `playerAgreed`: the player's own answer
    // is yes. `personalizedAllowed`: personalised ads may be requested (agreed, or consent is
    // not required where the player is). Writes the two consent keys (1 only when the player
    // agreed) and saves them, unless consent handling is off.
    void RecordConsent(bool playerAgreed, bool personalizedAllowed);
    // This run's consent flow has ended at least once.
    bool consentResolved() const { return _consentResolved; }
    // The consent flow has ended, allowed personalised ads, and the advertising id is in use.
    bool CanRequestPersonalizedAds() const;

    // Scene or test configuration, read at creation.
    void enablePrivacyConsent(bool value) { _enablePrivacyConsent = value; }
    void enableAdvertisingId(bool value) { _enableAdvertisingId = value; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _enablePrivacyConsent = true;
    bool _enableDataSafetyDeclaration = true;
    bool _enableAdvertisingId = true;
    bool _enableLocationData = false;
    bool _enableCrashReporting = true;
    bool _collectPersonalData = true;
    bool _collectFinancialData = true;
    bool _collectDeviceIdentifiers = true;
    bool _collectUsageData = true;
    bool _collectDiagnosticData = true;
    std::string _privacyPolicyUrl;
    std::string _dataDeleteUrl;
    std::string _supportEmail;

    bool _consentResolved = false;
    bool _personalizedAllowed = false;

    static inline engine::Ref<PrivacyConfigManager> _instance;
};
