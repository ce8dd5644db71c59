/*
 * Plays the expanding wild as a chain of delayed calls. CheckExpandWild collects the wilds and
 * swaps each one up to the top row; when a move ends, ExpandWild starts the growth, and partway
 * through that SetReelsWild points the column's views at the wild. The caller's callback comes
 * last, timed from the longest move.
 */
#include "Slots/RCExpandWild.h"

#include "Slots/RCReel.h"
#include "Slots/RCReels.h"
#include "Slots/RCSymbol.h"


#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <stdexcept>

void RCExpandWild::Awake() { _reels = GetComponent<RCReels>(); }

void RCExpandWild::CheckExpandWild(std::function<void()> callback)
{
    const RCReels* reels = _reels.get();
    const std::vector<RCSymbol*> wilds = reels && reels->expandWild() ? GetWilds() : std::vector<RCSymbol*>{};
    if (wilds.empty()) {
        // Runs before this method returns, so the caller must be ready for the callback inside its
        // own call.
        callback();
        return;
    }
    float maxDelay = 0;
    engine::Ref<RCExpandWild> self(this);
    for (RCSymbol* wild : wilds) {
        const float d = SwapMove(wild);
        engine::Ref<RCSymbol> view(wild);
        engine::Tween::DelayedCall(gameObject(), d, [self, view] {
            if (self && view)
                self->ExpandWild(view.get());
        });
        // The extra second has to cover the 0.7 of SetExpand's time that passes before
        // SetReelsWild. A move of 0.36 s puts the callback at 1.36 s.
        maxDelay = std::max(maxDelay, d + 1.0f);
    }
    engine::Tween::DelayedCall(gameObject(), maxDelay, std::move(callback));
}

std::vector<RCSymbol*> RCExpandWild::GetWilds() const
{
    std::vector<RCSymbol*> wilds;
    const RCReels* reels = _reels.get();
    if (!reels)
        throw std::logic_error("RCExpandWild: no reel set on the object");
    // Searches each column from the top down and stops at the first wild, so a column gives one
    // entry at most.
    for (int column = 0; column < ReelColumns; ++column)
        for (int row = ReelRows - 1; row >= 0; --row) {
            RCSymbol* view = reels->CellToSymbol({column, row});
            if (view && view->type == RCSymbolType::SymbolWild) {
                wilds.push_back(view);
                break;
            }
        }
    return wilds;
}

float RCExpandWild::SwapMove(RCSymbol* symbol)
{
    if (symbol->cell.row > 1)
        return 0;
    RCSymbol* top = _reels->CellToSymbol({symbol->cell.column, ReelRows - 1});
    // Drawn above the other views of its column while it moves up.
    symbol->transform()->SetSiblingIndex(ReelColumns);
    return SwapSymbols(symbol, top, SwapSpeed);
}

float RCExpandWild::SwapSymbols(RCSymbol* s1, RCSymbol* s2, float speed)
{
    RCReel* reel1 = _reels->reels.at(static_cast<std::size_t>(s1->cell.column)).get();
    RCReel* reel2 = _reels->reels.at(static_cast<std::size_t>(s2->cell.column)).get();
    // Both reel slots are written from the old cells, so the cells are exchanged afterwards;
    // swapping them first would put each view back into its own slot.
    reel1->Set(s1->cell.row, s2);
    reel2->Set(s2->cell.row, s1);
    std::swap(s1->cell, s2->cell);
    // Both ends are read before either tween starts, as each view moves to where the other one
    // stood.
    const engine::Vector3 p1 = s1->transform()->position();
    const engine::Vector3 p2 = s2->transform()->position();
    const float duration = (p2 - p1).magnitude() / (speed * PixelsPerUnit);
    engine::Tween::Move(s1->gameObject(), p2, duration);
    engine::Tween::Move(s2->gameObject(), p1, duration);
    return duration;
}

void RCExpandWild::ExpandWild(RCSymbol* symbol)
{
    const float d = symbol->SetExpand();
    if (engine::RectTransform* rect = symbol->rect())
        rect->pivot({0.5f, 0.8333333f});
    engine::Ref<RCExpandWild> self(this);
    engine::Ref<RCSymbol> view(symbol);
    engine::Tween::DelayedCall(gameObject(), d * 0.7f, [self, view] {
        if (self && view)
            self->SetReelsWild(view.get());
    });
}

// Needs the wild's cell as it is after the swap. The loop also meets the wild itself, which
// becomes its own replacement.
void RCExpandWild::SetReelsWild(RCSymbol* symbol)
{
    for (int row = 0; row < ReelRows; ++row)
        if (RCSymbol* view = _reels->CellToSymbol({symbol->cell.column, row}))
            view->replacement = symbol;
}
