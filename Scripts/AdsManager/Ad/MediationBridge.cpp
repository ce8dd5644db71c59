/*
 * Settles at start-up whether mediation can serve ads and raises the answer, which is false on
 * each run. Start leads to InitializeMediation, which clears the adapter flag first and raises the
 * event last, so a listener that asks IsOfficialMediationActive inside its handler gets the same
 * answer. The setters change only their own switch and log it; they raise nothing.
 */
#include "AdsManager/Ad/MediationBridge.h"

#include "Console/DConsole.h"
#include "Game/Singleton.h"

namespace GameAdsSystem {

namespace {
const char* Flag(bool value) { return value ? "True" : "False"; }
} // namespace

// The function-local static is built on the first call, so a listener can subscribe before any
// bridge object exists.
engine::Event<bool>& MediationBridge::OnMediationInitialized()
{
    static engine::Event<bool> event;
    return event;
}

engine::Event<const std::string&>& MediationBridge::OnMediationError()
{
    static engine::Event<const std::string&> event;
    return event;
}

void MediationBridge::Awake() { RegisterKeptInstance(_instance, this); }

void MediationBridge::Start() { InitializeMediation(); }

void MediationBridge::InitializeMediation()
{
    DConsole::Log("[Mediation Bridge] Initializing DirectNet mediation...");
    CheckMediationAdapterAvailability();
    DConsole::LogWarning("[Mediation Bridge] Mediation adapter not available, using fallback logic");
    OnMediationInitialized().Raise(false);
}

void MediationBridge::CheckMediationAdapterAvailability()
{
    // No MediationNet adapter for DirectNet exists on this platform.
    _mediationAdapterAvailable = false;
    DConsole::LogWarning("[Mediation Bridge] DirectNet mediation adapter not found");
}

std::string MediationBridge::GetMediationStatus() const
{
    return std::string("Adapter Available: ") + Flag(_mediationAdapterAvailable) + ", " +
           "Privacy Consent Applied: " + Flag(_privacyConsentApplied) + ", " +
           "Official Mediation Enabled: " + Flag(_enableOfficialMediation);
}

void MediationBridge::SetOfficialMediationEnabled(bool enabled)
{
    // The wish is kept even without an adapter. IsOfficialMediationActive needs both flags, so it
    // stays false after SetOfficialMediationEnabled(true).
    _enableOfficialMediation = enabled;
    DConsole::Log(std::string("[Mediation Bridge] Official mediation ") + (enabled ? "enabled" : "disabled"));
    if (enabled && !_mediationAdapterAvailable)
        DConsole::LogWarning("[Mediation Bridge] Cannot enable official mediation - adapter not available");
}

void MediationBridge::SetDebugMode(bool enabled)
{
    _debugMode = enabled;
    DConsole::Log(std::string("[Mediation Bridge] Debug mode ") + (enabled ? "enabled" : "disabled"));
}

} // namespace GameAdsSystem
