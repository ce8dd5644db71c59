#pragma once
// Where a box sits in its parent. A Frame is the whole placement of a RectTransform (anchors,
// pivot, anchored position, size delta), made from the presets an editor offers:
//
//     ui::Box("Title", canvas, ui::Frame::At(ui::anchors::Top, {1000, 260}, {0, -120}));
//     ui::Box("Bar", canvas, ui::Frame::Stretch(ui::anchors::BottomStretch, {.left = 20, .right = 20}, 300));
//     ui::Box("Sheet", canvas, ui::Frame::Fill(ui::Insets::All(24)));
//
// Positions and sizes are in the parent's units: reference pixels under a scaled canvas.

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace uikit {

// Anchor corners as fractions of the parent, and the pivot: the point of the box that sits at
// the anchored position.
struct Anchors {
    engine::Vector2 min{0.5f, 0.5f};
    engine::Vector2 max{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};

    // Both corners and the pivot at one point of the parent.
    static constexpr Anchors Point(engine::Vector2 p) { return {p, p, p}; }
    // A span of the parent, pivoted in its middle.
    static constexpr Anchors Span(engine::Vector2 min, engine::Vector2 max) { return {min, max, {0.5f, 0.5f}}; }
};

// The editor's presets. The nine points keep a box's size; the stretch presets follow the
// parent's width (TopStretch, MiddleStretch, BottomStretch), its height (LeftStretch,
// CenterStretch, RightStretch) or both (Fill). Each pivots on the edge it is anchored to.
namespace anchors {
inline constexpr Anchors TopLeft = Anchors::Point({0, 1});
inline constexpr Anchors Top = Anchors::Point({0.5f, 1});
inline constexpr Anchors TopRight = Anchors::Point({1, 1});
inline constexpr Anchors Left = Anchors::Point({0, 0.5f});
inline constexpr Anchors Center = Anchors::Point({0.5f, 0.5f});
inline constexpr Anchors Right = Anchors::Point({1, 0.5f});
inline constexpr Anchors BottomLeft = Anchors::Point({0, 0});
inline constexpr Anchors Bottom = Anchors::Point({0.5f, 0});
inline constexpr Anchors BottomRight = Anchors::Point({1, 0});

inline constexpr Anchors TopStretch{{0, 1}, {1, 1}, {0.5f, 1}};
inline constexpr Anchors MiddleStretch{{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}};
inline constexpr Anchors BottomStretch{{0, 0}, {1, 0}, {0.5f, 0}};
inline constexpr Anchors LeftStretch{{0, 0}, {0, 1}, {0, 0.5f}};
inline constexpr Anchors CenterStretch{{0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}};
inline constexpr Anchors RightStretch{{1, 0}, {1, 1}, {1, 0.5f}};
inline constexpr Anchors Fill{{0, 0}, {1, 1}, {0.5f, 0.5f}};
} // namespace anchors

// Distances in from the anchored edges; positive insets shrink the box.
struct Insets {
    float left = 0, right = 0, top = 0, bottom = 0;

    static constexpr Insets All(float v) { return {v, v, v, v}; }
    static constexpr Insets Symmetric(float horizontal, float vertical)
    {
        return {horizontal, horizontal, vertical, vertical};
    }
};

struct Frame {
    Anchors anchors = anchors::Center;
    engine::Vector2 position{};          // the pivot's offset from the anchors' reference point
    engine::Vector2 sizeDelta{100, 100}; // the size, less the anchors' span where they stretch

    // A box of `size` with its pivot `offset` from the anchor point (a point preset; stretched
    // axes take `size` as what is added to the span, as a RectTransform's size delta does).
    static Frame At(Anchors anchors, engine::Vector2 size, engine::Vector2 offset = {});
    // A box stretched between the anchors, `insets` in from them. Along an axis on which the
    // anchors meet (the edge presets), the box is `thickness` long and the insets of the edge
    // it pivots on push it inwards: a TopStretch band with top = 20 sits 20 below the top.
    static Frame Stretch(Anchors anchors, Insets insets = {}, float thickness = 0);
    // The whole parent, less the insets.
    static Frame Fill(Insets insets = {}) { return Stretch(anchors::Fill, insets); }
    // `r` in the parent's units from its lower-left corner: screen pixels under a canvas that
    // keeps one pixel per unit.
    static Frame Pixels(engine::Rect r);
};

// Places an existing box.
void Apply(engine::RectTransform* rect, const Frame& frame);

// A new box under `parent` (a root one when null).
engine::RectTransform* Box(std::string name, engine::Transform* parent, const Frame& frame = Frame::Fill());

// Cell (column, row) of a grid that divides the parent into equal cells, `spacing` between
// them and `padding` around them; row 0 is the top row. Cells follow the parent's size, so a
// 5 x 3 reel window or a page of cards keeps its shape on any screen.
Frame GridCell(int column, int row, int columns, int rows, engine::Vector2 spacing = {}, Insets padding = {});

} // namespace uikit
