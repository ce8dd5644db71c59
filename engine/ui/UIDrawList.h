#pragma once
// What the renderer draws of the UI: every visible graphic in draw order (canvas sorting order,
// then hierarchy order), its mesh already in screen space (pixels, origin lower-left, y up) with
// mesh effects, tint and canvas-group alpha applied to the vertex colours.

#include "engine/ui/Graphic.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

struct UIDrawItem {
    const Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr; // the canvas it draws with
    int sortingOrder = 0;
    std::array<Vector3, 4> worldCorners; // bottom-left, top-left, top-right, bottom-right
    Color color;                         // the graphic's colour times its tint
    float alpha = 1;                     // of the canvas groups above
    std::shared_ptr<Material> material;  // null: the default UI material
    std::optional<Rect> clip;            // screen-space clip of the masks above
    float scale = 1;                     // screen pixels per unit of the graphic (text rasterises at fontSize × scale)
    UIMesh mesh;
};

// Runs the canvas update step, then collects the items. Graphics under fully transparent canvas
// groups or clipped away entirely are left out.
std::vector<UIDrawItem> BuildUIDrawList();

} // namespace engine
