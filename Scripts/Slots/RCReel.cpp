/*
 * Builds a column of symbol views and scrolls it so that the result comes out of the scroll
 * itself. StartWithSize prepares the random source and places the views, Animate runs one Parallax
 * pass, and the types drawn on the last wraps are the ones left showing. The scroll covers a whole
 * number of bands, so a view ends on the row it started from and its index in the column stays
 * valid.
 */
#include "Slots/RCReel.h"

#include "Slots/RCCell.h"
#include "Slots/RCSymbol.h"

#include "Game/RCSoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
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
    // The random source and the tile size must be set before CreateSymbols, because a new view
    // draws its first type from one and takes its position from the other.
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
    // Gives the centre of the tile: with tiles 100 high, rows 0 to 3 stand at 50, 150, 250 and
    // 350.
    return {0, _tileSize.y * 0.5f + _tileSize.y * static_cast<float>(row), 0};
}

bool RCReel::spinning() const { return engine::Tween::IsTweening(_tweenId); }

engine::Tween RCReel::Animate(std::function<void()> callback)
{
    const float th = _tileSize.y;
    // The limits lie 4 tiles apart, one full column of views. Column 4 starts 0.4 s late and so
    // ends 2.9 s after the call.
    engine::Tween tween = Parallax(6, {0, -0.5f * th, 0}, {0, 3.5f * th, 0}, 2.5f, 0.1f);
    engine::Ref<RCReel> self(this);
    tween.SetOnComplete([self, callback = std::move(callback)] {
        // Only the snapping needs the reel; the sound and the callback run even if it is gone.
        // Snapping comes first so that the callback finds the views on their rows.
        if (RCReel* reel = self.get()) {
            // Float steps can leave a view a hair off its row; the scroll ends on the grid.
            for (int row = 0; row < reel->_count; ++row)
                if (RCSymbol* view = (*reel)[row])
                    view->transform()->localPosition(reel->PositionForRow(row));
        }
        if (RCSoundManager* sounds = RCSoundManager::instance.get())
            sounds->Play("reel_stop");
        if (callback)
            callback();
    });
    return tween;
}

engine::Tween RCReel::Parallax(int roll, engine::Vector3 min, engine::Vector3 max, float duration, float delay)
{
    const int count = _count;
    const float th = _tileSize.y;
    const float H = th * static_cast<float>(count * roll);
    // With 4 views and 6 rolls the travel H is 24 tiles and L is 20, which leaves the last 4 tiles
    // as the final pass.
    const int L = count * roll - count;
    // The update lambda cannot change its own captures, so the distance already scrolled lives
    // behind a pointer and carries over from one update to the next.
    auto prev = std::make_shared<float>(0.0f);
    engine::Ref<RCReel> self(this);
    auto tween = engine::Tween::Value(gameObject(), 0.0f, 1.0f, duration)
                     .SetEase(engine::Ease::InOutSine)
                     .SetDelay(static_cast<float>(_column) * delay)
                     .SetOnUpdate([self, prev, count, th, H, L, min, max](float v) {
                         RCReel* reel = self.get();
                         if (!reel)
                             return;
                         const float d = H * v;
                         const float steps = d / th;
                         const float delta = d - *prev;
                         for (int i = 0; i < count; ++i) {
                             RCSymbol* view = reel->_symbols[static_cast<std::size_t>(i)].get();
                             if (!view)
                                 continue;
                             engine::Transform* t = view->transform();
                             const engine::Vector3 p = t->localPosition();
                             float y = p.y - delta;
                             const float over = y - min.y;
                             if (over <= 0.01f) {
                                 // Row 0 wraps after 1, 5, 9, 13, 17 and 21 tiles, and only 21
                                 // exceeds L, so that draw is the weighted one. The last view
                                 // stays uniform even on its final wrap, as it ends out of sight.
                                 // A tile height of 0 makes steps NaN, which also counts as
                                 // uniform.
                                 const bool uniform = !std::isfinite(steps) ||
                                                      static_cast<float>(L) >= std::trunc(steps) || i >= count - 1;
                                 const RCSymbolType next = uniform ? reel->_reelRandom.RandomSymbol()
                                                                   : reel->_reelRandom.SmartRandomSymbol();
                                 // The overshoot is kept: a view 3 units past the lower limit
                                 // re-enters 3 units below the upper one, so the tiles stay evenly
                                 // spaced.
                                 y = max.y + over;
                                 view->SetType(next);
                             }
                             t->localPosition({p.x, y, p.z});
                         }
                         *prev = d;
                     });
    _tweenId = tween.id();
    return tween;
}
