#pragma once
// Decides whether rewarded videos may be served through MediationNet mediation and tells the
// ads facade through OnMediationInitialized. No MediationNet adapter for DirectNet is ever
// found, so it always reports false and the facade takes its DirectNet route.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <string>

namespace GameAdsSystem {

class MediationBridge final : public engine::Behaviour {
public:
    bool _enableOfficialMediation = true;
    bool _enablePrivacyConsent = true;
    bool _debugMode = true;

    static MediationBridge* Instance() { return _instance.get(); }
    static engine::Event<bool>& OnMediationInitialized();
    static engine::Event<const std::string&>& OnMediationError();

    void InitializeMediation();
    void CheckMediationAdapterAvailability();
    std::string GetMediationStatus() const;
    void SetOfficialMediationEnabled(bool enabled);
    bool IsOfficialMediationActive() const { return _enableOfficialMediation && _mediationAdapterAvailable; }
    void SetDebugMode(bool enabled);

protected:
    void Awake() override;
    void Start() override;

private:
    static inline engine::Ref<MediationBridge> _instance;
    bool _mediationAdapterAvailable = false;
    bool _privacyConsentApplied = false;
};

} // namespace GameAdsSystem
