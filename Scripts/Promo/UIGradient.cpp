/*
 * Tints a graphic's vertices by height: ModifyMesh gathers pointers to the vertices of every mesh
 * part, and ModifyVertices finds their lowest and highest y, then multiplies each vertex's own
 * colour in place.
 */
#include "Promo/UIGradient.h"

#include "engine/core/Math.h"

#include <algorithm>

namespace Tessaly::Promo {

void UIGradient::ModifyMesh(engine::UIMesh& mesh)
{
    if (!isActiveAndEnabled())
        return;
    // One stream over every part, so a graphic drawn in several parts takes one gradient.
    std::vector<engine::UIVertex*> vertices;
    vertices.reserve(mesh.vertexCount());
    for (engine::UIMeshPart& part : mesh.parts)
        for (engine::UIVertex& v : part.vertices)
            vertices.push_back(&v);
    ModifyVertices(vertices);
}

void UIGradient::ModifyVertices(std::vector<engine::UIVertex*>& vertices) const
{
    if (vertices.empty())
        return;
    float lowest = vertices.front()->position.y, highest = lowest;
    for (const engine::UIVertex* v : vertices) {
        lowest = std::min(lowest, v->position.y);
        highest = std::max(highest, v->position.y);
    }
    // A level stream would make the span 0, and the division below needs it above 0.
    if (highest == lowest)
        return;
    const float span = highest - lowest;
    for (engine::UIVertex* v : vertices) {
        // With vertices from y 10 to y 30, one at y 15 gets t = 5 / 20 = 0.25: a quarter top
        // colour, three quarters bottom.
        const float t = engine::math::Clamp01((v->position.y - lowest) / span);
        const engine::Color tint{_bottomColor.r + (_topColor.r - _bottomColor.r) * t,
                                 _bottomColor.g + (_topColor.g - _bottomColor.g) * t,
                                 _bottomColor.b + (_topColor.b - _bottomColor.b) * t,
                                 _bottomColor.a + (_topColor.a - _bottomColor.a) * t};
        v->color = v->color * tint;
    }
}

} // namespace Tessaly::Promo
