#pragma once
// Copies the ad ids from the app configuration, checks their formats and logs them. Nothing
// else in the game reads its results; it is a check for whoever sets the ids.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <string>
#include <string_view>

namespace GameAdsSystem {

class MediationConfigIntegration final : public engine::Behaviour {
public:
    // The MediationNet network's prefix of app and ad unit ids.
    static constexpr std::string_view IdPrefix = "mn-app-";

    bool _debugMode = true;

    static MediationConfigIntegration* Instance() { return _instance.get(); }
    static engine::Event<>& OnConfigurationLoaded();
    static engine::Event<const std::string&>& OnConfigurationError();

    bool IsConfigurationLoaded() const { return _configurationLoaded; }
    const std::string& DirectNetGameId() const { return _directNetGameId; }
    const std::string& MediationNetAppId() const { return _mediationNetAppId; }
    const std::string& BannerAdUnitId() const { return _bannerAdUnitId; }
    const std::string& InterstitialAdUnitId() const { return _interstitialAdUnitId; }
    const std::string& RewardedAdUnitId() const { return _rewardedAdUnitId; }

    void LoadConfiguration();
    // True when the game id and the app id are well formed; unit ids only warn.
    bool ValidateConfiguration();
    static bool IsNumeric(std::string_view text);
    void ValidateAdUnitId(const std::string& id, const std::string& adType);
    void ApplyToMediationBridge();
    std::string GetConfigurationSummary() const;
    void ReloadConfiguration();
    bool IsReadyForMediation() const;
    void LogDebug(std::string_view message) const;
    void LogWarningDebug(std::string_view message) const;
    void LogErrorDebug(std::string_view message) const;

protected:
    void Awake() override;
    void Start() override;

private:
    static inline engine::Ref<MediationConfigIntegration> _instance;
    bool _configurationLoaded = false;
    std::string _directNetGameId;
    std::string _mediationNetAppId;
    std::string _bannerAdUnitId;
    std::string _interstitialAdUnitId;
    std::string _rewardedAdUnitId;
};

} // namespace GameAdsSystem
