#pragma once
// Shapes drawn in code for panels, buttons, glows and rings. Edges are anti-aliased from the
// exact distance to the outline at every pixel centre, so they look right at any size.

#include "engine/core/Math.h"
#include "engine/media/Sprite.h"

#include <memory>
#include <string>

namespace uikit {

// A solid colour, or a vertical gradient from `top` to `bottom`.
struct Fill {
    engine::Color top = engine::Color::white();
    engine::Color bottom = engine::Color::white();

    Fill() = default;
    Fill(engine::Color solid) : top(solid), bottom(solid) { }
    Fill(engine::Color top_, engine::Color bottom_) : top(top_), bottom(bottom_) { }
};

enum class GradientDirection { TopToBottom, LeftToRight };

class DrawnSprite {
public:
    // The radius is limited to half the shorter side. The border is drawn inside the outline.
    // The sprite's 9-slice border keeps the corners whole when an image stretches it.
    static std::shared_ptr<engine::Sprite> RoundedRect(int width, int height, float radius, Fill fill,
                                                       float borderWidth = 0,
                                                       engine::Color borderColor = engine::Color::clear(),
                                                       std::string name = "RoundedRect");
    static std::shared_ptr<engine::Sprite> Circle(int diameter, Fill fill, float borderWidth = 0,
                                                  engine::Color borderColor = engine::Color::clear(),
                                                  std::string name = "Circle");
    // A band `thickness` pixels wide just inside the circle of `diameter`.
    static std::shared_ptr<engine::Sprite> Ring(int diameter, float thickness, engine::Color color,
                                                std::string name = "Ring");
    static std::shared_ptr<engine::Sprite> LinearGradient(int width, int height, engine::Color start,
                                                          engine::Color end,
                                                          GradientDirection direction = GradientDirection::TopToBottom,
                                                          std::string name = "LinearGradient");
    // A check mark (a short stroke down to the bottom left third, a long one up to the top
    // right) in a square of `size`, its strokes `thickness` wide with round ends.
    static std::shared_ptr<engine::Sprite> Tick(int size, float thickness, engine::Color color,
                                                std::string name = "Tick");
    // `centre` in the middle to `edge` at the ellipse touching the sides (and beyond it).
    static std::shared_ptr<engine::Sprite> RadialGradient(int width, int height, engine::Color centre,
                                                          engine::Color edge, std::string name = "RadialGradient");
};

} // namespace uikit
