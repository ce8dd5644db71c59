/*
 * Drives the consent flow as a chain of asynchronous steps: update, form load, form show,
 * completion. Service callbacks pass through MainThread to the handler of the next step.
 * ConsentSatisfied turns the service's status and choice into one yes or no; OnConsentComplete
 * stores it, hands it to PrivacyConfigManager and tells the listeners. _flowRunning spans the
 * chain and keeps ShowPrivacyOptions from starting a second one. The privacy-options path joins
 * the same chain by running a new update once its form closes.
 */
#include "AdsManager/Ad/PrivacyConsentManager.h"

#include "AdsManager/Ad/PrivacyConfigManager.h"
#include "Game/GameMainThread.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"

#include <exception>

namespace {

namespace consent = sdk::consent;
using consent::ConsentChoice;
using consent::ConsentInformation;
using consent::ConsentStatus;
using consent::PrivacyOptionsRequirementStatus;

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Ads may be personalised: the player agreed, or consent is not required here and the player
// has not declined.
bool ConsentSatisfied()
{
    const ConsentStatus status = ConsentInformation::consentStatus();
    const ConsentChoice choice = ConsentInformation::consentChoice();
    // NotRequired with no choice made gives true, and NotRequired with Declined gives false.
    // Obtained only says that the player answered, so it needs Agreed as well; Required gives
    // false whatever the choice.
    return (status == ConsentStatus::NotRequired && choice != ConsentChoice::Declined) ||
           (status == ConsentStatus::Obtained && choice == ConsentChoice::Agreed);
}

} // namespace

void PrivacyConsentManager::Awake()
{
    PrivacyConsentManager* held = _instanceRef.get();
    // A held manager that is already being destroyed does not count, so this one takes its place.
    // Otherwise the newcomer removes its whole object and leaves the reference alone.
    if (held && held != this && !held->destroyRequested() && !held->gameObject()->destroyRequested()) {
        engine::Object::Destroy(gameObject());
        return;
    }
    _instanceRef = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    // The service's answers come back through the main-thread queue; one must be there.
    if (!GameMainThread::wkr.get())
        gameObject()->AddComponent<GameMainThread>();
}

void PrivacyConsentManager::OnDestroy()
{
    // A duplicate turned away in Awake also comes through here and must not clear the live
    // manager's reference.
    if (_instanceRef.get() == this)
        _instanceRef = nullptr;
}

void PrivacyConsentManager::Start()
{
    engine::Log::Info("[PrivacyConsentManager] Gathering consent before the first personalised ad");
    // ShowPrivacyOptions may have begun a flow before the first frame; a second one is not started
    // on top of it.
    if (!_flowRunning)
        InitializeConsent();
}

// The returned function holds a Ref instead of `this`, so service callbacks can keep copies of it
// that outlast the manager. Whether the manager still lives is checked when the job runs, not when
// it is queued.
std::function<void(std::function<void(PrivacyConsentManager&)>)> PrivacyConsentManager::MainThread()
{
    const engine::Ref<PrivacyConsentManager> self(this);
    return [self](std::function<void(PrivacyConsentManager&)> job) {
        // Any thread: only the queue is touched here.
        const bool queued = GameMainThread::TryAddJob([self, job = std::move(job)] {
            if (PrivacyConsentManager* manager = self.get())
                job(*manager);
        });
        if (!queued)
            engine::Log::Warning("[Privacy] No main-thread queue: a consent answer was dropped");
    };
}

void PrivacyConsentManager::InitializeConsent()
{
    engine::Log::Info("[Privacy] Initializing consent...");
    // Set without a check, because OnPrivacyOptionsFormDismissed comes here with the flag already
    // true to continue its own flow. It stays true until OnConsentComplete.
    _flowRunning = true;
    auto main = MainThread();
    if (_debugMode) {
        ConsentInformation::Update({}, [main](std::optional<consent::FormError> error) {
            if (!error)
                main([](PrivacyConsentManager&) { engine::Log::Info("[Privacy] Debug settings applied"); });
        });
    }
    consent::ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    // Outside debug mode the optional debug settings stay empty, so the request carries no test
    // geography.
    if (_debugMode)
        request.consentDebugSettings.emplace().debugGeography = consent::DebugGeography::EEA;
    ConsentInformation::Update(request, [main](std::optional<consent::FormError> error) {
        main([error](PrivacyConsentManager& m) { m.OnConsentInfoUpdateComplete(error); });
    });
}

void PrivacyConsentManager::OnConsentInfoUpdateComplete(std::optional<consent::FormError> error)
{
    // A failed update ends the flow with false even if the player agreed in an earlier run.
    if (error) {
        engine::Log::Error("[Privacy] Consent info update failed: " + error->message);
        OnConsentFailure(error->message);
        return;
    }
    // Never cleared again, so GetConsentStatusString goes on reporting after a later update fails.
    _informationUpdated = true;
    engine::Log::Info("[Privacy] Consent info updated successfully");
    // Only Required leads to a form. A player who declined in an earlier run has status Obtained,
    // so the flow ends here with false and without asking again.
    if (ConsentInformation::consentStatus() == ConsentStatus::Required) {
        engine::Log::Info("[Privacy] Consent form available, loading...");
        LoadConsentForm();
        return;
    }
    engine::Log::Info("[Privacy] Consent not required or already obtained");
    OnConsentComplete(ConsentSatisfied());
}

void PrivacyConsentManager::LoadConsentForm()
{
    auto main = MainThread();
    consent::ConsentForm::Load([main](std::shared_ptr<consent::ConsentForm> form, std::optional<consent::FormError> error) {
        main([form, error](PrivacyConsentManager& m) { m.OnConsentFormLoadComplete(form, error); });
    });
}

void PrivacyConsentManager::OnConsentFormLoadComplete(std::shared_ptr<consent::ConsentForm> form,
                                                      std::optional<consent::FormError> error)
{
    // A missing form counts as a failure even without an error, and then a fixed text stands in
    // for the message.
    if (!form || error) {
        engine::Log::Error("[Privacy] Failed to load consent form: " + (error ? error->message : "Unknown error"));
        OnConsentFailure(error ? error->message : "Failed to load consent form");
        return;
    }
    engine::Log::Info("[Privacy] Consent form loaded successfully");
    _consentForm = std::move(form);
    ShowConsentForm();
}

void PrivacyConsentManager::ShowConsentForm()
{
    // A call with no form loaded, such as a second call after the form was taken out below, ends
    // the flow with no consent.
    if (!_consentForm) {
        engine::Log::Error("[Privacy] Consent form is null");
        OnConsentFailure("Consent form is null");
        return;
    }
    auto main = MainThread();
    // A form shows once: the next flow loads a fresh one.
    std::shared_ptr<consent::ConsentForm> form = std::exchange(_consentForm, nullptr);
    form->Show([main](std::optional<consent::FormError> error) {
        main([error](PrivacyConsentManager& m) { m.OnConsentFormDismissed(error); });
    });
}

void PrivacyConsentManager::OnConsentFormDismissed(std::optional<consent::FormError> error)
{
    // Unlike a failed update or load, an error here does not force a no: listeners hear of it, but
    // the service's status and choice still decide the result. If the status is still Required,
    // that result is false.
    if (error) {
        engine::Log::Error("[Privacy] Consent form error: " + error->message);
        OnConsentError.Raise(error->message);
    } else {
        engine::Log::Info("[Privacy] Consent form dismissed successfully");
    }
    engine::Log::Info(std::string("[Privacy] Final consent status: ") +
                      consent::StatusName(ConsentInformation::consentStatus()));
    OnConsentComplete(ConsentSatisfied());
}

void PrivacyConsentManager::ShowPrivacyOptions()
{
    // A request made during a flow is dropped, not kept for later.
    if (_flowRunning) {
        engine::Log::Info("[Privacy] Consent flow already running");
        return;
    }
    const PrivacyOptionsRequirementStatus requirement = ConsentInformation::privacyOptionsRequirementStatus();
    if (requirement == PrivacyOptionsRequirementStatus::Unknown) {
        // The start-up update has not answered (or failed): learn first; where the player must
        // be asked, that shows the consent form.
        engine::Log::Info("[Privacy] Privacy options not known yet, updating consent information");
        InitializeConsent();
        return;
    }
    // Offered where consent is not required too: a player anywhere may decline personalised ads.
    _flowRunning = true;
    auto main = MainThread();
    consent::ConsentForm::ShowPrivacyOptionsForm([main](std::optional<consent::FormError> error) {
        main([error](PrivacyConsentManager& m) { m.OnPrivacyOptionsFormDismissed(error); });
    });
}

void PrivacyConsentManager::OnPrivacyOptionsFormDismissed(std::optional<consent::FormError> error)
{
    // An error closes the flow as a no, even for a player who had agreed before. Without one, the
    // flow stays open across the new update, which may bring up the consent form if the status is
    // then Required.
    if (error) {
        engine::Log::Error("[Privacy] Privacy options error: " + error->message);
        OnConsentFailure(error->message);
        return;
    }
    engine::Log::Info("[Privacy] Privacy options dismissed");
    // A fresh update reads the new answer and ends the flow with it.
    InitializeConsent();
}

void PrivacyConsentManager::OnConsentFailure(const std::string& text)
{
    engine::Log::Error("[Privacy] Consent failure: " + text);
    // Raised before the flow ends, so error listeners still see flowRunning() true and are called
    // ahead of those of OnConsentGathered.
    OnConsentError.Raise(text);
    // Nobody agreed: no personalised ads.
    OnConsentComplete(false);
}

void PrivacyConsentManager::OnConsentComplete(bool hasConsent)
{
    HasConsent(hasConsent);
    IsGDPRApplicable(ConsentInformation::privacyOptionsRequirementStatus() == PrivacyOptionsRequirementStatus::Required);
    IsCCPAApplicable(engine::Application::systemLanguage() == engine::SystemLanguage::English);
    engine::Log::Info(std::string("[Privacy] Consent complete - HasConsent: ") + TrueFalse(_hasConsent) +
                      ", GDPR: " + TrueFalse(_isGDPRApplicable) + ", CCPA: " + TrueFalse(_isCCPAApplicable));
    // The two answers can differ: where consent is not required and the player chose nothing,
    // hasConsent is true but playerAgreed is false, so personalised ads are allowed while the
    // stored consent keys say 0.
    const bool playerAgreed = hasConsent && ConsentInformation::consentChoice() == ConsentChoice::Agreed;
    PrivacyConfigManager::Instance()->RecordConsent(playerAgreed, hasConsent);
    ApplyConsentToDirectNet();
    // The answer is recorded and the flow closed before the event goes out, so a listener can ask
    // CanRequestPersonalizedAds and get the new answer, or open the privacy options at once.
    _flowRunning = false;
    ++_completedFlows;
    OnConsentGathered.Raise(hasConsent);
}

bool PrivacyConsentManager::ApplyConsentToDirectNet()
{
    try {
        // The answer reaches DirectNet with each request the ads facade makes; there is no
        // adapter to hand it over here.
        engine::Log::Warning("[Privacy] DirectNet mediation adapter not installed. Cannot set consent metadata.");
        engine::Log::Warning("[Privacy] Install it with the package manager: mediationnet-packages add directnet-adapter");
        return false;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[Privacy] Error applying consent to DirectNet: ") + e.what());
        return false;
    }
}

void PrivacyConsentManager::ResetConsent()
{
    if (!_debugMode)
        return;
    // Only the service's record is reset; _hasConsent and the stored consent keys keep the last
    // answer until another flow ends.
    ConsentInformation::Reset();
    engine::Log::Info("[Privacy] Consent reset");
}

std::string PrivacyConsentManager::GetConsentStatusString() const
{
    if (!_informationUpdated)
        return "Not initialized";
    // The status is read live from the service, while the three flags date from the end of the
    // last flow, so they can disagree while a flow runs.
    return std::string("Status: ") + consent::StatusName(ConsentInformation::consentStatus()) +
           ", GDPR: " + TrueFalse(_isGDPRApplicable) + ", CCPA: " + TrueFalse(_isCCPAApplicable) +
           ", HasConsent: " + TrueFalse(_hasConsent);
}

namespace {
// The events are static and outlive any manager, so an engine reset must drop their listeners. The
// constant exists only to make the registration run at static initialisation.
[[maybe_unused]] const bool consentEventsReset = engine::Engine::JoinReset([] {
    PrivacyConsentManager::OnConsentGathered.Clear();
    PrivacyConsentManager::OnConsentError.Clear();
});
} // namespace
