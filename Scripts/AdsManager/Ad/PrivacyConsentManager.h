#pragma once
// Asks the player for consent through the MediationNet consent service before the first
// personalised ad. Once before its first frame it starts the flow: a consent-information
// update; where consent is required and not yet answered, the consent form is loaded and
// shown; the flow ends in exactly one `OnConsentComplete`, which records the player's answer
// with the privacy configuration and raises `OnConsentGathered`. A failure anywhere counts as
// no consent. `ShowPrivacyOptions` (the settings panel's "Privacy options") always shows the
// privacy-options form, where the answer can be changed, and records the new answer; where
// consent is not required, ads are personalised unless the player declines there.
//
// The service's completions may arrive on a worker thread: each one is handed to the main
// thread through GameMainThread before it touches anything. The manager keeps a GameMainThread
// on its own object, so one is always there while it lives.

#include "sdk/consent/Consent.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class PrivacyConsentManager final : public engine::Behaviour {
public:
    static constexpr const char* ObjectName = "PrivacyConsentManager";

    static PrivacyConsentManager* Instance() { return _instanceRef.get(); }

    // Raised on the main thread when a flow ends: personalised ads may be requested.
    static inline engine::Event<bool> OnConsentGathered;
    static inline engine::Event<std::string> OnConsentError;

    // Consent satisfied: the player agreed, or consent is not required where they are.
    bool HasConsent() const { return _hasConsent; }
    void HasConsent(bool value) { _hasConsent = value; }
    bool IsGDPRApplicable() const { return _isGDPRApplicable; }
    void IsGDPRApplicable(bool value) { _isGDPRApplicable = value; }
    bool IsCCPAApplicable() const { return _isCCPAApplicable; }
    void IsCCPAApplicable(bool value) { _isCCPAApplicable = value; }

    bool debugMode() const { return _debugMode; }
    void debugMode(bool value) { _debugMode = value; }
    // A flow is under way (between InitializeConsent or ShowPrivacyOptions and its end).
    bool flowRunning() const { return _flowRunning; }
    // The number of flows that ended; tests and the facade use it to see the flow has ended.
    int completedFlows() const { return _completedFlows; }

    void InitializeConsent();
    void LoadConsentForm();
    void ShowConsentForm();
    void ShowPrivacyOptions();
    void ResetConsent();
    std::string GetConsentStatusString() const;
    bool ApplyConsentToDirectNet();

    // Completions of the consent service; main thread only (the service's own callbacks
    // reach them through GameMainThread).
    void OnConsentInfoUpdateComplete(std::optional<sdk::consent::FormError> error);
    void OnConsentFormLoadComplete(std::shared_ptr<sdk::consent::ConsentForm> form,
                                   std::optional<sdk::consent::FormError> error);
    void OnConsentFormDismissed(std::optional<sdk::consent::FormError> error);
    void OnPrivacyOptionsFormDismissed(std::optional<sdk::consent::FormError> error);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnConsentComplete(bool hasConsent);
    void OnConsentFailure(const std::string& text);
    // Runs `job` on the main thread with this manager, if it still lives then.
    std::function<void(std::function<void(PrivacyConsentManager&)>)> MainThread();

    bool _debugMode = false;
    bool _informationUpdated = false; // an update succeeded in this run
    std::shared_ptr<sdk::consent::ConsentForm> _consentForm;
    bool _hasConsent = false;
    bool _isGDPRApplicable = false;
    bool _isCCPAApplicable = false;
    bool _flowRunning = false;
    int _completedFlows = 0;

    static inline engine::Ref<PrivacyConsentManager> _instanceRef;
};
