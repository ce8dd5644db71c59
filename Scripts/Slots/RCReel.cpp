/*
 * Builds a column of symbol views and scrolls them down a looping band onto types drawn
 * beforehand. StartWithSize has to come first: it sets the tile size, the distribution and the
 * views that the rest reads. A spin is then Decide, which fills _outcome, followed by Animate,
 * which moves the views through Parallax and ends in Land. StopNow reaches the same Land early, so
 * both ways end on one outcome and run the stored callback.
 */
#include "Slots/RCReel.h"

#include "Slots/RCCell.h"
#include "Slots/RCSymbol.h"

#include "Game/RCSoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <memory>
#include <stdexcept>
#include <string>

RCSymbol* RCReel::operator[](int row) const
{
    if (row < 0 || row >= _count)
        throw std::out_of_range("RCReel: no row " + std::to_string(row));
    return _symbols[static_cast<std::size_t>(row)].get();
}

void RCReel::Set(int row, RCSymbol* view)
{
    if (row < 0 || row >= _count)
        throw std::out_of_range("RCReel: no row " + std::to_string(row));
    _symbols[static_cast<std::size_t>(row)] = view;
}

void RCReel::StartWithSize(engine::Vector2 tile, int idx)
{
    _tileSize = tile;
    _column = idx;
    if (!symbol.HasData<RCSymbolTemplate>())
        throw std::invalid_argument("RCReel: the symbol template carries no symbol data");
    // Reads _column, set above, and must exist before CreateSymbols, which draws the starting
    // types from it.
    _reelRandom = RCReelRandom(symbol.Data<RCSymbolTemplate>().percents, symbolEnabled, _column);
    _size = {tile.x, tile.y * static_cast<float>(_count)};
    if (auto* rect = engine::RectTransform::Of(gameObject()))
        rect->sizeDelta(_size);
    CreateSymbols(idx);
}

void RCReel::CreateSymbols(int column)
{
    for (int row = 0; row < _count; ++row)
        _symbols[static_cast<std::size_t>(row)] = CreateSymbol({column, row});
}

RCSymbol* RCReel::CreateSymbol(RCCell cell)
{
    engine::GameObject* object = symbol.Instantiate(transform());
    auto* view = object ? object->GetComponent<RCSymbol>() : nullptr;
    if (!view)
        throw std::invalid_argument("RCReel: the symbol template has no RCSymbol");
    // Rows are measured up from the column's bottom centre.
    if (auto* rect = engine::RectTransform::Of(object)) {
        rect->anchorMin({0.5f, 0});
        rect->anchorMax({0.5f, 0});
    }
    view->StartWith(_reelRandom.SmartRandomSymbol(), cell, PositionForRow(cell.row));
    return view;
}

engine::Vector3 RCReel::PositionForRow(int row) const
{
    // With tiles 100 high, rows 0 to 3 sit at y 50, 150, 250 and 350.
    return {0, _tileSize.y * 0.5f + _tileSize.y * static_cast<float>(row), 0};
}

bool RCReel::spinning() const { return engine::Tween::IsTweening(_tweenId); }

void RCReel::Decide()
{
    for (RCSymbolType& type : _outcome)
        type = _reelRandom.SmartRandomSymbol();
}

engine::Tween RCReel::Animate(std::function<void()> callback, Pace pace)
{
    const float th = _tileSize.y;
    _onStop = std::move(callback);
    // For tiles 100 high the band runs from -50 to 350: a view wraps once it has sunk a full tile
    // below row 0, and re-enters at row 3's place.
    engine::Tween tween = Parallax(pace.turns, {0, -0.5f * th, 0}, {0, 3.5f * th, 0}, pace.seconds, pace.stagger);
    engine::Ref<RCReel> self(this);
    // The completion holds a Ref and does nothing once the column is gone.
    tween.SetOnComplete([self] {
        if (RCReel* reel = self.get())
            reel->Land();
    });
    return tween;
}

void RCReel::StopNow()
{
    // Without this a standing column would play its landing sound again.
    if (!spinning())
        return;
    engine::Tween::Cancel(_tweenId);
    Land();
}

void RCReel::Land()
{
    // Float steps can leave a view a hair off its row; the scroll ends on the grid. The
    // visible rows show the outcome however far the scroll got.
    for (int row = 0; row < _count; ++row)
        if (RCSymbol* view = (*this)[row]) {
            view->transform()->localPosition(PositionForRow(row));
            if (row < ReelRows)
                view->SetType(_outcome[static_cast<std::size_t>(row)]);
        }
    if (RCSoundManager* sounds = RCSoundManager::instance.get())
        sounds->Play("reel_stop");
    // Taken out first: the callback may start the next spin, which sets a new one.
    std::function<void()> callback = std::move(_onStop);
    // A moved-from std::function has an unspecified state, so it is emptied by hand.
    _onStop = nullptr;
    if (callback)
        callback();
}

engine::Tween RCReel::Parallax(int roll, engine::Vector3 min, engine::Vector3 max, float duration, float delay)
{
    const int count = _count;
    const float th = _tileSize.y;
    // A whole number of bands, so a view ends on the row it started from: 100 * 4 * 6 = 2400 at
    // six turns.
    const float H = th * static_cast<float>(count * roll);
    const float band = max.y - min.y;
    auto prev = std::make_shared<float>(0.0f);
    engine::Ref<RCReel> self(this);
    auto tween = engine::Tween::Value(gameObject(), 0.0f, 1.0f, duration)
                     .SetEase(engine::Ease::InOutSine)
                     .SetDelay(static_cast<float>(_column) * delay)
                     .SetOnUpdate([self, prev, count, H, band, min, max](float v) {
                         RCReel* reel = self.get();
                         if (!reel)
                             return;
                         const float d = H * v;
                         // The tween gives the total progress; the views move by the difference
                         // since the previous update.
                         const float delta = d - *prev;
                         for (int i = 0; i < count; ++i) {
                             RCSymbol* view = reel->_symbols[static_cast<std::size_t>(i)].get();
                             if (!view)
                                 continue;
                             engine::Transform* t = view->transform();
                             const engine::Vector3 p = t->localPosition();
                             float y = p.y - delta;
                             if (y - min.y > 0.01f) {
                                 t->localPosition({p.x, y, p.z});
                                 continue;
                             }
                             // A long frame may carry a view past several wraps: only the last
                             // one shows.
                             y = max.y + (y - min.y);
                             // An overshoot of more than a band is still below the bottom here: y
                             // -500 became -100, and one band of 400 lifts it to 300. A band of
                             // zero would loop forever.
                             if (band > 0)
                                 while (y - min.y <= 0.01f)
                                     y += band;
                             // The last pass of a visible row: it ends its scroll above the wrap.
                             const bool last = i < ReelRows && y - (H - d) - min.y > 0.01f;
                             // H - d is the distance left. Row 0 re-entering at 320 with 270 to go
                             // ends at 50, above -50, so it takes its decided type; with 670 to go
                             // it wraps again and gets a blur type.
                             view->SetType(last ? reel->_outcome[static_cast<std::size_t>(i)]
                                                : reel->_reelRandom.RandomSymbol());
                             t->localPosition({p.x, y, p.z});
                         }
                         *prev = d;
                     });
    // Kept for spinning() and StopNow, which find the scroll by this id.
    _tweenId = tween.id();
    return tween;
}
