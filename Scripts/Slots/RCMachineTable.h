#pragma once
// A machine's tunable numbers, read from its JSON table: paylines, symbols with their pay rules
// and art, the master weight table, which entries each column uses, and the bet settings.
//
// The shape, the same for every machine:
//   "lines":         [{"number": 1, "cells": [[column, row], ...]}, ...]
//   "symbols":       [{"type": "Symbol_3", "reward": [0, 2, 10, ...], "name": "...", "emoji": "..."}, ...]
//   "percents":      [{"percent": 14, "type": "Symbol_3"}, ...]
//   "symbolEnabled": one row of 5 booleans (the columns) per "percents" entry
//   "minBet", "maxStep": ints
// Other fields are the scene's own settings; they are kept in `document` for it to read.

#include "Slots/RCGridEvaluator.h"
#include "Slots/RCLine.h"
#include "Slots/RCReelRandom.h"
#include "Slots/RCRule.h"
#include "Slots/RCSymbolData.h"
#include "Slots/RCSymbolType.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A table refused: the message names the file, the field with its index, and what is wrong
// ("CrownSlots.json: percents[3].percent: ...").
class RCMachineTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RCMachineSymbol {
    RCSymbolType type = RCSymbolType::SymbolNone;
    RCRule rule;
    // For the paytable.
    std::string name;
    // The emoji its sprite is drawn from.
    std::string emoji;
};

struct RCMachineTable {
    // Bounds on the table's numbers, so that no spin can pay more than exact coins hold.
    static constexpr double MaxReward = 1'000'000;   // line bets per run
    static constexpr double MaxWeight = 1'000'000;
    // Doubles and the 64-bit bank hold every whole coin up to 2^53; a spin's largest win at x1
    // is kept 2^10 below, room for any free-game multiplier up to MaxWinMultiplier.
    static constexpr double MaxWinMultiplier = 1024;
    static constexpr double MaxSpinWin = 9007199254740992.0 / MaxWinMultiplier;

    std::vector<RCLine> lines;
    std::vector<RCMachineSymbol> symbols;
    std::vector<RCSymbolPercent> percents;
    RC2DBoolArray symbolEnabled;
    int minBet = 0;
    int maxStep = 0;
    nlohmann::json document;

    // The symbol entry of a type; null when the machine has none.
    const RCMachineSymbol* Symbol(RCSymbolType type) const;
    RCPayTable PayTable() const;
    RCReelRandom ReelRandom(int column) const;
};

// Reads and checks a table; throws RCMachineTableError. Every check that the drawing and the
// evaluation rely on is made here, so that a table that loads never fails a spin:
// known types (never SymbolNone), weights and rewards from 0 to their bounds, a largest win per
// spin within MaxSpinWin, one 5-column row of
// symbolEnabled per weight entry, every column with an enabled entry of positive weight, line
// cells inside the 5 x 3 grid, a symbol entry for every type the reels can draw, one entry per
// type, and a minimum bet that the lines divide (so no part of a bet goes unplayed).
RCMachineTable LoadMachineTable(const std::filesystem::path& file);
// The same for a table already read; `fileName` goes into the messages.
RCMachineTable ParseMachineTable(std::string_view text, std::string_view fileName);
