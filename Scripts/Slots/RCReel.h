#pragma once
// One reel column: 4 symbol views (rows 0-2 visible, row 3 parked above the top row) scrolled
// down through a band 4 tiles high. The column's outcome is decided before it moves (Decide:
// one weighted draw per visible row); the scroll only shows it. A view leaving the band at the
// bottom re-enters at the top with a new type: on its last pass the row's decided type, before
// that (and always for the hidden row) a uniform draw from the looks stream, the blur. So how
// long the frames are, or how many wraps one frame skips, changes nothing that lands.

#include "Slots/RCReelRandom.h"
#include "Slots/RCSymbolData.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/tween/Tween.h"

#include "Slots/RCSymbolGrid.h"

#include <array>
#include <functional>
#include <utility>

class RCSymbol;
struct RCCell;

// How a spin scrolls: each column for `seconds`, starting `stagger` seconds after the one on its
// left, over `turns` times the band.
struct RCReelPace {
    float seconds = 2.5f;
    float stagger = 0.1f;
    int turns = 6;
};

class RCReel : public engine::Behaviour {
public:
    static constexpr int Count = 4;

    // Scene data: the symbol template (its data an RCSymbolTemplate) and which weight-table
    // entries the columns use, [entry, column].
    engine::Prefab symbol;
    RC2DBoolArray symbolEnabled;

    // The view at `row`; a row outside 0..3 throws.
    RCSymbol* operator[](int row) const;
    void Set(int row, RCSymbol* view);

    void StartWithSize(engine::Vector2 tile, int idx);
    void CreateSymbols(int column);
    RCSymbol* CreateSymbol(RCCell cell);
    engine::Vector3 PositionForRow(int row) const;

    using Outcome = std::array<RCSymbolType, ReelRows>;

    // Draws the types the visible rows land on, bottom row first, from the column's weights.
    void Decide();
    // What the visible rows land on at the end of this spin (or landed on last), bottom first.
    const Outcome& outcome() const { return _outcome; }
    using Pace = RCReelPace;
    static constexpr Pace NormalPace{};
    // Turbo: the whole spin in about a third of the time, at a similar scroll speed.
    static constexpr Pace TurboPace{.seconds = 0.8f, .stagger = 0.05f, .turns = 2};

    // Scrolls once onto the decided outcome at `pace`; then lands (see Land).
    engine::Tween Animate(std::function<void()> callback, Pace pace = NormalPace);
    // Ends a scroll under way at once on the decided outcome, as if it had run to its end;
    // nothing when the column stands still.
    void StopNow();
    engine::Tween Parallax(int roll, engine::Vector3 min, engine::Vector3 max, float duration, float delay);

    const RCReelRandom& reelRandom() const { return _reelRandom; }
    // Replaces the column's distribution from the next draw on (simulations, tests).
    void reelRandom(RCReelRandom value) { _reelRandom = std::move(value); }
    int column() const { return _column; }
    engine::Vector2 tileSize() const { return _tileSize; }
    engine::Vector2 size() const { return _size; }
    int count() const { return _count; }
    bool spinning() const;

private:
    // Puts the views on their rows showing the outcome, plays "reel_stop" and runs the
    // callback Animate was given.
    void Land();

    engine::Vector2 _tileSize;
    int _count = Count;
    std::array<engine::Ref<RCSymbol>, Count> _symbols;
    engine::Vector2 _size;
    int _column = 0;
    RCReelRandom _reelRandom;
    int _tweenId = 0;
    Outcome _outcome{};
    std::function<void()> _onStop;
};
