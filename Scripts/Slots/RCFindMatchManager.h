#pragma once
// The payline search as a component: one per application, kept across scene loads; a later copy
// destroys its own object. It turns an evaluation of the stopped grid into the results the win
// presenter holds until the next spin.

#include "Slots/RCGridEvaluator.h"
#include "Slots/RCPayline.h"
#include "Slots/RCSymbolGrid.h"

#include "engine/core/Component.h"

#include <memory>
#include <vector>

class RCFindMatchManager final : public engine::Behaviour {
public:
    using Paylines = std::vector<std::shared_ptr<RCPayline>>;

    static inline engine::Ref<RCFindMatchManager> instance;

    // The paying lines in line order, with the scatter result (three or more scatters on the
    // visible rows) in front outside free games.
    Paylines GetPayLines(const RCGridEvaluator& machine, const RCSymbolGrid& grid, bool freeGame);
    // The scatter result, or null for fewer than three scatters.
    std::shared_ptr<RCScatterPlayLine> CheckScatter(const RCSymbolGrid& grid) const;
    // The sum of win x lineBet over the results, in order.
    static Coins WinAmountForPaylines(const Paylines& paylines, Coins lineBet);

protected:
    void Awake() override;

private:
    // Kept between spins so that evaluating allocates nothing of its own.
    RCGridResult _result;
};
