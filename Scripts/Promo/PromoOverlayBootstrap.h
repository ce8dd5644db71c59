#pragma once
// Shows the promo overlay once per launch, over the first scene that stays.
//
//     Tessaly::Promo::PromoOverlayBootstrap::Register();   // at start-up, before the first frame

namespace Tessaly::Promo {

class PromoOverlayBootstrap final {
public:
    PromoOverlayBootstrap() = delete;

    // Set once the overlay was shown; an engine reset (a fresh start) clears it.
    static inline bool shownThisSession = false;

    // Shows the overlay unless it was shown already in this launch.
    static void Initialize();
    // Adds Initialize as an application start hook of the engine.
    static void Register();
};

} // namespace Tessaly::Promo
