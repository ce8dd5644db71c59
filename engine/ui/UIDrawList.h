#pragma once
// What the renderer draws of the UI: every visible graphic and particle system in draw order
// (canvas sorting order, then hierarchy order; particle systems under no canvas first), a
// graphic's mesh already in screen space (pixels, origin lower-left, y up) with mesh effects,
// tint and canvas-group alpha applied to the vertex colours. The renderer draws the items in
// this order and nothing else, so what covers what is decided here.

#include "engine/ui/Graphic.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class ParticleSystem;

struct UIDrawItem {
    const Graphic* graphic = nullptr;          // a graphic, with its mesh,
    const ParticleSystem* particles = nullptr; // or a particle system: its particles, clip, alpha and scale
    const Canvas* canvas = nullptr; // the canvas it draws with; null for particles under no canvas
    int sortingOrder = 0;
    std::array<Vector3, 4> worldCorners; // bottom-left, top-left, top-right, bottom-right
    Color color;                         // the graphic's colour times its tint
    float alpha = 1;                     // of the canvas groups above
    std::shared_ptr<Material> material;  // null: the default UI material
    std::optional<Rect> clip;            // screen-space clip of the masks above
    float scale = 1;                     // screen pixels per unit of the graphic (text rasterises at fontSize × scale)
                                         // or of the particle system
    Color tint;                          // the graphic's tint, in the vertex colours
    Matrix4x4 toWorld;                   // the graphic's local-to-screen matrix
    std::shared_ptr<const UIScreenMesh> screenMesh; // the graphic's, kept between frames while it holds

    const UIMesh& mesh() const
    {
        static const UIMesh none;
        return screenMesh ? screenMesh->mesh : none;
    }
};

// Runs the canvas update step, then collects the items. Graphics and particle systems under
// fully transparent canvas groups or clipped away entirely are left out, and so are particle
// systems showing no particles, mesh parts whose every vertex is below InvisibleAlpha (once
// tint and group alpha are applied) and graphics that lie wholly outside their clip.
std::vector<UIDrawItem> BuildUIDrawList();

// A fingerprint of what an item draws: items with equal fingerprints draw the same pixels
// (the same screen mesh by its version, texture versions, clip, material and particles).
std::uint64_t Fingerprint(const UIDrawItem& item);

// The screen rectangle an item can touch (pixels, y up), clip applied; empty when none.
Rect Bounds(const UIDrawItem& item);

} // namespace engine
