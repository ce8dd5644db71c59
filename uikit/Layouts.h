#pragma once
// Rows and columns that lay out their children as they come and go (lists, button bars, a
// menu), over the engine's layout groups. For a fixed number of equal cells, GridCell
// (Frame.h) places each cell without any layout pass.
//
//     auto* bar = ui::Box("Buttons", panel, ui::Frame::Stretch(ui::anchors::BottomStretch, {}, 140));
//     ui::Row(bar, {.spacing = 16, .padding = ui::Insets::All(8)});
//     ui::Button(bar, "Clear", {}, "Clear", clear);     // placed and sized by the row

#include "uikit/Frame.h"

#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace uikit {

struct StackStyle {
    float spacing = 0;
    Insets padding{};
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
    // Children take the sizes they prefer (false: they keep their own size).
    bool controlChildSize = true;
    // Children share the room left over along and across the stack.
    bool expand = true;
};

// Children left to right.
engine::HorizontalLayoutGroup* Row(engine::RectTransform* box, const StackStyle& style = {});
// Children top to bottom.
engine::VerticalLayoutGroup* Column(engine::RectTransform* box, const StackStyle& style = {});

// Asks the row or column above for a size: preferred width and height (negative: no wish) and
// whether to take a share of the room left over.
engine::LayoutElement* Prefer(engine::RectTransform* child, engine::Vector2 size, bool flexible = false);

} // namespace uikit
