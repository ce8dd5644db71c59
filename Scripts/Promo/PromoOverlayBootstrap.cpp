#include "Promo/PromoOverlayBootstrap.h"

#include "AdsManager/Ad/PrivacyConsentManager.h"
#include "Promo/PromoOverlay.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace Tessaly::Promo {

namespace {
bool waitingForConsent = false;
[[maybe_unused]] const bool joined = engine::Engine::JoinReset([] {
    PromoOverlayBootstrap::shownThisSession = false;
    waitingForConsent = false;
});
} // namespace

void PromoOverlayBootstrap::Initialize()
{
    if (shownThisSession)
        return;
    // One thing at a time: while the first consent flow of the launch runs (the form may be on
    // screen), the promotion waits for its answer, and its countdown with it.
    PrivacyConsentManager* consent = PrivacyConsentManager::Instance();
    if (consent && consent->completedFlows() == 0) {
        if (!waitingForConsent) {
            waitingForConsent = true;
            PrivacyConsentManager::OnConsentGathered.Subscribe(consent, [](bool) {
                // Shown between frames once no scene is loading, as at start.
                if (!shownThisSession)
                    Register();
            });
        }
        return;
    }
    shownThisSession = true;
    engine::Log::Info("[Promo] The promotion shows");
    PromoOverlay::Show();
}

void PromoOverlayBootstrap::Register() { engine::Engine::AddStartHook(&PromoOverlayBootstrap::Initialize); }

} // namespace Tessaly::Promo
