#pragma once
// A vertical two-colour gradient over a UI graphic: each vertex is tinted from `bottomColor` at
// the lowest vertex to `topColor` at the highest.

#include "engine/ui/Graphic.h"

#include <vector>

namespace Tessaly::Promo {

class UIGradient final : public engine::BaseMeshEffect {
public:
    engine::Color topColor() const { return _topColor; }
    void topColor(engine::Color value) { Change(_topColor, value); }
    engine::Color bottomColor() const { return _bottomColor; }
    void bottomColor(engine::Color value) { Change(_bottomColor, value); }

    // Run by the UI whenever the graphic's mesh is rebuilt.
    void ModifyMesh(engine::UIMesh& mesh) override;
    // Tints the vertices by their height; a stream without height (all vertices level) is left
    // as it is.
    void ModifyVertices(std::vector<engine::UIVertex*>& vertices) const;

private:
    engine::Color _topColor = engine::Color::white();
    engine::Color _bottomColor = engine::Color::black();
};

} // namespace Tessaly::Promo
