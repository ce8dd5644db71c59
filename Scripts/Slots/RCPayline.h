#pragma once
// The results the win presenter shows: one paying line, or the scatter result. A result names
// the cells of its run; the reel set turns a cell into the view standing there.

#include "Slots/RCCell.h"
#include "Slots/RCGridEvaluator.h"
#include "Slots/RCLine.h"
#include "Slots/RCRule.h"
#include "Slots/RCRun.h"
#include "Slots/RCSymbolType.h"

#include <vector>

class RCPayline {
public:
    // The line evaluated; null for the scatter result.
    const RCLine* line = nullptr;
    // The run's paying type; SymbolNone until the first symbol is added.
    RCSymbolType type = RCSymbolType::SymbolNone;
    // The cells of the run, in line order.
    std::vector<RCCell> symbols;
    // The rule's reward for the run, in line bets; set by isWin.
    float win = 0;

    explicit RCPayline(const RCLine* line_) : line(line_) { }
    virtual ~RCPayline() = default;

    int count() const { return static_cast<int>(symbols.size()); }

    // The run builder for the view at `cell` showing `t`; false ends the run.
    virtual bool AddSymbol(RCCell cell, RCSymbolType t);
    // Sets `win` from the pay rule of the run's type; true when it pays. A run whose type has no
    // rule throws.
    bool isWin(const RCPayTable& pays);

private:
    RCRun _run;
};

class RCScatterPlayLine final : public RCPayline {
public:
    // Set once this result's bonus has been started, so it starts once however often it is shown.
    bool runned = false;

    RCScatterPlayLine() : RCPayline(nullptr) { type = RCSymbolType::SymbolScatter; }

    // Takes scatters not yet in the list; anything else is passed over.
    bool AddSymbol(RCCell cell, RCSymbolType t) override;
};
