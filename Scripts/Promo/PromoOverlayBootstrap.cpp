/*
 * Hooks the overlay to the engine's start; a flag lets one showing through until a reset clears
 * it.
 */
#include "Promo/PromoOverlayBootstrap.h"

#include "Promo/PromoOverlay.h"

#include "engine/core/Engine.h"

namespace Tessaly::Promo {

namespace {
[[maybe_unused]] const bool joined = engine::Engine::JoinReset([] { PromoOverlayBootstrap::shownThisSession = false; });
} // namespace

void PromoOverlayBootstrap::Initialize()
{
    if (shownThisSession)
        return;
    // Set before Show, so a call from within it returns.
    shownThisSession = true;
    PromoOverlay::Show();
}

void PromoOverlayBootstrap::Register() { engine::Engine::AddStartHook(&PromoOverlayBootstrap::Initialize); }

} // namespace Tessaly::Promo
