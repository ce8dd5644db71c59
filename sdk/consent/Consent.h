#pragma once
// The consent service of the MediationNet network, as the game uses it: a consent-information
// update that learns whether the player must be asked (and whether privacy options must be
// offered), the consent form with the player's choices, the privacy-options form that lets the
// player change an earlier answer, and a reset.
//
// Completions arrive later, never inside the call that asked, and may arrive on a worker
// thread: a caller that touches game state from one hands the work to the main thread first.
// Everything else is main thread only.
//
// On this platform the sandbox serves it (ConsentSandbox.h): it decides the region from its
// settings, draws the forms over the game, marked as a sandbox, and keeps the answer in the data
// folder as a real device keeps it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk::consent {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class PrivacyOptionsRequirementStatus { Unknown, NotRequired, Required };
// What the player chose on the last form they answered.
enum class ConsentChoice { None, Agreed, Declined };
enum class DebugGeography { Disabled, EEA, NotEEA };

const char* StatusName(ConsentStatus status);           // "Unknown", "NotRequired", ...
const char* StatusName(PrivacyOptionsRequirementStatus status);
const char* ChoiceName(ConsentChoice choice);           // "None", "Agreed", "Declined"

struct FormError {
    int errorCode = 0;
    std::string message;
};

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    std::optional<ConsentDebugSettings> consentDebugSettings;
};

// Called with the error, or with none on success.
using ErrorCallback = std::function<void(std::optional<FormError>)>;

class ConsentInformation final {
public:
    ConsentInformation() = delete;

    static void Update(const ConsentRequestParameters& parameters, ErrorCallback onComplete);
    // Unknown until an update has succeeded in this run.
    static ConsentStatus consentStatus();
    static PrivacyOptionsRequirementStatus privacyOptionsRequirementStatus();
    // The answer the player gave on the last form, kept across runs; None before any.
    static ConsentChoice consentChoice();
    // True once an update succeeded and no answer is still owed.
    static bool CanRequestAds();
    // Forgets the answer and the statuses, as on a fresh install.
    static void Reset();
};

class ConsentForm {
public:
    using LoadCallback = std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)>;

    virtual ~ConsentForm() = default;

    // Loads the consent form; the completion gets the form or an error.
    static void Load(LoadCallback onComplete);
    // Shows the form over the game; the completion runs once the player answered it (or it
    // failed to show). A form shows once.
    virtual void Show(ErrorCallback onDismissed) = 0;
    // Shows the privacy-options form, where the player may change the answer (or, where no
    // consent is required, decline personalised ads). Anywhere once an update has succeeded;
    // before that it completes with an error.
    static void ShowPrivacyOptionsForm(ErrorCallback onDismissed);
};

} // namespace sdk::consent
