#pragma once
// Shows the promo overlay once per launch, over the first scene that stays. Where the game asks
// for consent at start, the form comes alone first: the overlay (and its countdown) waits until
// the first consent flow has ended, answered or failed.
//
//     Tessaly::Promo::PromoOverlayBootstrap::Register();   // at start-up, before the first frame

namespace Tessaly::Promo {

class PromoOverlayBootstrap final {
public:
    PromoOverlayBootstrap() = delete;

    // Set once the overlay was shown; an engine reset (a fresh start) clears it.
    static inline bool shownThisSession = false;

    // Shows the overlay unless it was shown already in this launch or consent is being asked.
    static void Initialize();
    // Adds Initialize as an application start hook of the engine.
    static void Register();
};

} // namespace Tessaly::Promo
