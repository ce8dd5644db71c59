#pragma once
// Builders for the pieces every screen is made of: a scaled canvas, labels, images, drawn
// panels (rounded corners, vertical gradient, outline), buttons with their action, toggles and
// sliders. Each one creates a named child under `parent`, placed by a Frame, and returns the
// component a scene builder wires up:
//
//     auto* canvas = ui::Canvas("Canvas");
//     ui::Panel(canvas->transform(), "Board", ui::Frame::At(ui::anchors::Center, {900, 600}),
//               {.fill = {top, bottom}, .radius = 40, .outlineWidth = 6, .outlineColor = gold});
//     ui::Button(canvas->transform(), "Close", ui::Frame::At(ui::anchors::Bottom, {400, 120}, {0, 60}),
//                "Close", [panel] { panel->Close(); });
//
// Styles are plain structs with designated initialisers; their defaults give a neutral look.

#include "uikit/DrawnSprite.h"
#include "uikit/Frame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIBehaviour.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace uikit {

// The layout every screen is designed at: portrait 1080 x 1920.
inline constexpr engine::Vector2 ReferenceResolution{1080, 1920};

struct CanvasStyle {
    int sortingOrder = 0;
    // Scales the reference layout to the screen, matched half way between its width and height;
    // false keeps one screen pixel per unit.
    bool scaleWithScreen = true;
    engine::Vector2 referenceResolution = ReferenceResolution;
    float matchWidthOrHeight = 0.5f;
    // Whether the event system hit-tests the canvas's graphics.
    bool receivesPointer = true;
};

// A new root canvas.
engine::Canvas* Canvas(std::string name, const CanvasStyle& style = {});
// Makes an existing root object a canvas (an object that carries other components too).
engine::Canvas* MakeCanvas(engine::GameObject* object, const CanvasStyle& style = {});

struct LabelStyle {
    int size = 40;
    engine::Color color = engine::Color::white();
    bool bold = false;
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
    std::string font{}; // empty: the renderer's default UI font
    // Best fit: shrinks the text down to this size when it does not fit; 0 keeps `size`.
    int minSize = 0;
    // A soft drop shadow below the letters; none while its alpha is 0.
    engine::Color shadow = engine::Color::clear();
};

// A label that lets the pointer through to what is under it.
engine::Text* Label(engine::Transform* parent, std::string name, const Frame& frame, std::string text,
                    const LabelStyle& style = {});

// A sprite; `preserveAspect` fits it inside the box without stretching it. Sprites with a
// 9-slice border are drawn sliced.
engine::Image* Image(engine::Transform* parent, std::string name, const Frame& frame,
                     std::shared_ptr<engine::Sprite> sprite, bool preserveAspect = true);

// A plain rectangle of colour (backgrounds, dimmers, separators).
engine::Image* ColorBox(engine::Transform* parent, std::string name, const Frame& frame, engine::Color color);

struct PanelStyle {
    Fill fill{engine::Color::FromBytes(52, 40, 78), engine::Color::FromBytes(30, 22, 48)};
    float radius = 24; // in the parent's units; 0 gives square corners
    float outlineWidth = 0;
    engine::Color outlineColor = engine::Color::clear();
    // A copy of the panel behind it, offset by `shadowOffset`; none while its alpha is 0.
    engine::Color shadowColor = engine::Color::clear();
    engine::Vector2 shadowOffset{0, -8};
};

// A drawn panel: the returned image shows the fill, its child "Outline" (when the style has
// one) the outline. Corners stay round at any size; the gradient runs over the panel's height.
engine::Image* Panel(engine::Transform* parent, std::string name, const Frame& frame, const PanelStyle& style = {});
// Gives an existing image a panel's look (the face of a button, a toggle's box).
void Decorate(engine::Image* image, const PanelStyle& style);

struct ButtonStyle {
    PanelStyle face{.fill = {engine::Color::FromBytes(92, 84, 132), engine::Color::FromBytes(58, 50, 92)},
                    .radius = 20};
    LabelStyle caption{.size = 40, .bold = true};
    // Tints of the face per state; the face's own colours stand for normal.
    engine::ColorBlock colors{};
};

// A button whose face is a drawn panel and whose caption is its child "Text"; a click calls
// `action` (when given).
engine::Button* Button(engine::Transform* parent, std::string name, const Frame& frame, std::string caption,
                       std::function<void()> action, const ButtonStyle& style = {});

// Makes a button plainly inactive while it cannot be pressed: its face darkens and greys further
// than the default tint, and its caption and icons (every graphic under it) dim with it, since a
// greyed face under a bright caption still reads as live.
class InactiveLook final : public engine::Behaviour {
public:
    // Multiplies the caption's and icons' colours while inactive.
    engine::Color dim{0.55f, 0.55f, 0.55f, 0.55f};

    bool shownInactive() const { return _inactive; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Show(bool inactive);

    engine::Ref<engine::Selectable> _button;
    std::vector<std::pair<engine::Ref<engine::Graphic>, engine::Color>> _parts;
    bool _inactive = false;
};

// Adds InactiveLook to `button`, with its face's disabled tint.
InactiveLook* ShowInactive(engine::Selectable* button);

struct ToggleStyle {
    PanelStyle box{.fill = engine::Color::FromBytes(40, 34, 60), .radius = 10, .outlineWidth = 4,
                   .outlineColor = engine::Color::FromBytes(150, 140, 190)};
    engine::Color tick = engine::Color::FromBytes(255, 200, 70);
    // Its alignment is not read: the caption always starts beside the box.
    LabelStyle caption{};
};

// A check box on the left of the box, square to its height, with `caption` beside it, left
// aligned (none when empty; a click on either flips it); the check is a tick, the child
// "Background/Checkmark". `changed` (when given) hears every change.
engine::Toggle* Toggle(engine::Transform* parent, std::string name, const Frame& frame, std::string caption, bool isOn,
                       std::function<void(bool)> changed, const ToggleStyle& style = {});

struct SliderStyle {
    PanelStyle track{.fill = engine::Color::FromBytes(45, 45, 60), .radius = 0};
    PanelStyle fill{.fill = engine::Color::FromBytes(240, 170, 40), .radius = 0};
    PanelStyle handle{.fill = engine::Color::white(), .radius = 0};
    float handleWidth = 36;
};

// A horizontal slider from `min` to `max`, its parts named as the editor names them ("Fill
// Area/Fill", "Handle Slide Area/Handle"). `changed` (when given) hears every change.
engine::Slider* Slider(engine::Transform* parent, std::string name, const Frame& frame, float min, float max,
                       float value, std::function<void(float)> changed, const SliderStyle& style = {});

// Multiplies the colours of the graphic's mesh by a gradient from `top` to `bottom` over its
// rectangle. Sliced images keep it exact: the gradient is linear in height, and so is the
// colour between their vertices.
class VerticalGradient final : public engine::BaseMeshEffect {
public:
    engine::Color top() const { return _top; }
    void top(engine::Color value) { Change(_top, value); }
    engine::Color bottom() const { return _bottom; }
    void bottom(engine::Color value) { Change(_bottom, value); }

    void ModifyMesh(engine::UIMesh& mesh) override;

private:
    engine::Color _top = engine::Color::white();
    engine::Color _bottom = engine::Color::white();
};

} // namespace uikit
