/*
 * Builds ready-made UI objects by creating a framed child, adding engine components to it and
 * copying a style's values onto them. The larger widgets are assembled from the smaller: buttons,
 * toggles and sliders take their faces from the panel builder, which shares cached white rounded
 * sprites and colours them per image. Start values are set without notification and callbacks are
 * subscribed last, so building a toggle or slider does not call its handler. Two components act
 * after building: one dims a button's contents while it is not interactable, the other colours
 * mesh vertices with a vertical gradient.
 */
#include "uikit/Widgets.h"

#include "engine/core/GameObject.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace uikit {

using engine::Color;
using engine::RectTransform;

namespace {

// Rounded shapes are drawn once per radius and outline width and shared by every panel that
// uses them (while any does): a small white square whose 9-slice border keeps the corners, tinted
// and stretched by the image.
std::shared_ptr<engine::Sprite> RoundedSprite(float radius, float outlineWidth)
{
    using Key = std::tuple<float, float>;
    // Weak references leave ownership with the images. Once the last user lets go, `lock()`
    // returns null and the next request draws the sprite again under the same key.
    static std::map<Key, std::weak_ptr<engine::Sprite>> drawn;
    const Key key{radius, outlineWidth};
    if (auto kept = drawn[key].lock())
        return kept;
    // Room for two corners plus 4 pixels of straight edge between them: radius 24 without an
    // outline gives 2 * 24 + 4 = 52.
    const int side = 2 * static_cast<int>(std::ceil(std::max(radius, outlineWidth))) + 4;
    // A ring has a clear middle and a white outline, so it can lie over a panel without hiding the
    // fill. Both variants are white so that the image's tint alone sets the colour.
    const bool ring = outlineWidth > 0;
    auto sprite = DrawnSprite::RoundedRect(side, side, radius, ring ? Fill(Color::clear()) : Fill(Color::white()),
                                           outlineWidth, Color::white(), ring ? "PanelOutline" : "Panel");
    drawn[key] = sprite;
    return sprite;
}

engine::Image* NewImage(engine::Transform* parent, std::string name, const Frame& frame)
{
    return Box(std::move(name), parent, frame)->gameObject()->AddComponent<engine::Image>();
}

} // namespace

engine::Canvas* MakeCanvas(engine::GameObject* object, const CanvasStyle& style)
{
    RectTransform::Of(object);
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->sortingOrder(style.sortingOrder);
    if (style.scaleWithScreen) {
        auto* scaler = object->AddComponent<engine::CanvasScaler>();
        scaler->uiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler->referenceResolution(style.referenceResolution);
        scaler->matchWidthOrHeight(style.matchWidthOrHeight);
    }
    if (style.receivesPointer)
        object->AddComponent<engine::GraphicRaycaster>();
    return canvas;
}

engine::Canvas* Canvas(std::string name, const CanvasStyle& style)
{
    return MakeCanvas(RectTransform::Create(std::move(name))->gameObject(), style);
}

engine::Text* Label(engine::Transform* parent, std::string name, const Frame& frame, std::string text,
                    const LabelStyle& style)
{
    auto* object = Box(std::move(name), parent, frame)->gameObject();
    auto* label = object->AddComponent<engine::Text>();
    label->text(std::move(text));
    label->font(style.font);
    label->fontSize(style.size);
    label->color(style.color);
    label->alignment(style.alignment);
    label->fontStyle(style.bold ? engine::FontStyle::Bold : engine::FontStyle::Normal);
    // Best fit needs a real range: size 40 with minSize 24 may shrink to 24, while a minSize of 0,
    // or of 40 and above, leaves the size fixed.
    if (style.minSize > 0 && style.minSize < style.size) {
        label->resizeTextForBestFit(true);
        label->resizeTextMinSize(style.minSize);
        label->resizeTextMaxSize(style.size);
    }
    label->raycastTarget(false);
    if (style.shadow.a > 0) {
        auto* shadow = object->AddComponent<engine::Shadow>();
        shadow->effectColor(style.shadow);
        // The drop grows with the text but is at least 2 units: size 40 gives 2.5, and size 24
        // would give 1.5 and is raised to 2. Negative y points down.
        shadow->effectDistance({0, -std::max(2.0f, static_cast<float>(style.size) / 16)});
    }
    return label;
}

engine::Image* Image(engine::Transform* parent, std::string name, const Frame& frame,
                     std::shared_ptr<engine::Sprite> sprite, bool preserveAspect)
{
    auto* image = NewImage(parent, std::move(name), frame);
    // The border has to be read before the sprite is moved into the image below; afterwards the
    // pointer is null and the image would not be set to sliced.
    if (sprite && sprite->hasBorder())
        image->type(engine::Image::Type::Sliced);
    image->sprite(std::move(sprite));
    image->preserveAspect(preserveAspect);
    return image;
}

engine::Image* ColorBox(engine::Transform* parent, std::string name, const Frame& frame, Color color)
{
    auto* image = NewImage(parent, std::move(name), frame);
    image->color(color);
    return image;
}

// Adds effect components and an outline child without looking for earlier ones, so apply it once
// per image. With a radius of 0 the image's sprite and type are left as they were.
void Decorate(engine::Image* image, const PanelStyle& style)
{
    if (style.radius > 0) {
        image->sprite(RoundedSprite(style.radius, 0));
        image->type(engine::Image::Type::Sliced);
    }
    // An even fill needs just the image's tint. A real gradient multiplies the vertex colours, so
    // the image is set to white first; any other tint would colour the gradient as well.
    if (style.fill.top == style.fill.bottom) {
        image->color(style.fill.top);
    } else {
        image->color(Color::white());
        auto* gradient = image->gameObject()->AddComponent<VerticalGradient>();
        gradient->top(style.fill.top);
        gradient->bottom(style.fill.bottom);
    }
    // After the gradient, so the shadow keeps its own colour.
    if (style.shadowColor.a > 0) {
        auto* shadow = image->gameObject()->AddComponent<engine::Shadow>();
        shadow->effectColor(style.shadowColor);
        shadow->effectDistance(style.shadowOffset);
    }
    // The width test matters beyond saving an object: a width of 0 would fetch the filled sprite
    // instead of the ring and cover the panel. The outline is a separate child, so its colour is
    // independent of the fill and its gradient.
    if (style.outlineWidth > 0 && style.outlineColor.a > 0) {
        auto* outline = NewImage(image->transform(), "Outline", Frame::Fill());
        outline->sprite(RoundedSprite(style.radius, style.outlineWidth));
        outline->type(engine::Image::Type::Sliced);
        outline->color(style.outlineColor);
        outline->raycastTarget(false);
    }
}

engine::Image* Panel(engine::Transform* parent, std::string name, const Frame& frame, const PanelStyle& style)
{
    auto* image = NewImage(parent, std::move(name), frame);
    Decorate(image, style);
    return image;
}

engine::Button* Button(engine::Transform* parent, std::string name, const Frame& frame, std::string caption,
                       std::function<void()> action, const ButtonStyle& style)
{
    auto* face = Panel(parent, std::move(name), frame, style.face);
    auto* button = face->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic(face);
    button->colors(style.colors);
    // An empty caption creates no "Text" child, so code that looks for one must allow for its
    // absence.
    if (!caption.empty())
        Label(face->transform(), "Text", Frame::Fill(Insets::Symmetric(8, 4)), std::move(caption), style.caption);
    if (action)
        button->onClick.Subscribe(std::move(action));
    return button;
}

// Records the colour of each graphic under the button once, as the value to return to, so parts
// added later are not dimmed and a colour changed later is overwritten at the next switch. The
// face is left out because the button tints it itself. The closing call applies the right look at
// once instead of waiting for the next late update.
void InactiveLook::Start()
{
    _button = GetComponent<engine::Selectable>();
    engine::Graphic* face = _button ? _button->targetGraphic() : nullptr;
    for (engine::Graphic* part : GetComponentsInChildren<engine::Graphic>())
        if (part != face)
            _parts.emplace_back(part, part->color());
    LateUpdate();
}

void InactiveLook::LateUpdate()
{
    const engine::Selectable* button = _button.get();
    // Without a selectable the look stays normal, since there is no state to follow.
    Show(button && !button->IsInteractable());
}

void InactiveLook::Show(bool inactive)
{
    // Colours are written only when the state flips, which leaves other code free to change them
    // in between.
    if (inactive == _inactive)
        return;
    _inactive = inactive;
    // Both directions start from the recorded colour, so repeated switches never compound: a
    // channel of 1 goes to 0.55 and back to 1, not on to 0.3025. Parts that no longer resolve are
    // skipped.
    for (auto& [ref, original] : _parts)
        if (engine::Graphic* part = ref.get())
            part->color(inactive ? engine::Color(original.r * dim.r, original.g * dim.g, original.b * dim.b,
                                                 original.a * dim.a)
                                 : original);
}

InactiveLook* ShowInactive(engine::Selectable* button)
{
    // Edits a copy of the colour block and writes it back, so the tints of the other states are
    // kept.
    engine::ColorBlock colors = button->colors();
    colors.disabledColor = engine::Color(0.42f, 0.42f, 0.45f, 0.8f);
    button->colors(colors);
    return button->gameObject()->AddComponent<InactiveLook>();
}

engine::Toggle* Toggle(engine::Transform* parent, std::string name, const Frame& frame, std::string caption, bool isOn,
                       std::function<void(bool)> changed, const ToggleStyle& style)
{
    auto* root = Box(std::move(name), parent, frame);
    auto* toggle = root->gameObject()->AddComponent<engine::Toggle>();
    // The box is square to the toggle's height, on its left. A fixed height is known now; a
    // stretched one is read from the parent as it is while building.
    const bool fixedHeight = frame.anchors.min.y == frame.anchors.max.y;
    const float side = fixedHeight ? frame.sizeDelta.y : root->rect().height;
    auto* box = Panel(root, "Background", Frame::Stretch(anchors::LeftStretch, {}, side), style.box);
    // Drawn at twice the box's size so it stays crisp when the canvas scales up.
    const int tickSize = std::clamp(static_cast<int>(std::lround(side * 2)), 16, 512);
    // The tick is inset by 12% of the side but at least 3 units: 7.2 for a side of 60, and 3
    // rather than 2.4 for a side of 20.
    auto* check = Image(box->transform(), "Checkmark", Frame::Fill(Insets::All(std::max(3.0f, side * 0.12f))),
                        DrawnSprite::Tick(tickSize, static_cast<float>(tickSize) * 0.14f, style.tick));
    check->raycastTarget(false);
    // The caption takes the pointer too: a click on it flips the toggle.
    if (!caption.empty()) {
        LabelStyle beside = style.caption;
        beside.alignment = engine::TextAnchor::MiddleLeft;
        // Starts 24 units right of the box. Labels ignore the pointer by default, hence the
        // explicit switch back on.
        Label(root, "Label", Frame::Fill({.left = side + 24}), std::move(caption), beside)->raycastTarget(true);
    }
    toggle->targetGraphic(box);
    toggle->graphic(check);
    // The start state is set once the check graphic is assigned and before `changed` is
    // subscribed, so the caller hears later changes, not this one.
    toggle->SetIsOnWithoutNotify(isOn);
    if (changed)
        toggle->onValueChanged.Subscribe(std::move(changed));
    return toggle;
}

engine::Slider* Slider(engine::Transform* parent, std::string name, const Frame& frame, float min, float max,
                       float value, std::function<void(float)> changed, const SliderStyle& style)
{
    auto* track = Panel(parent, std::move(name), frame, style.track);
    auto* fillArea = Box("Fill Area", track->transform());
    auto* fill = Panel(fillArea, "Fill", Frame::Fill(), style.fill);
    fill->raycastTarget(false);
    // Inset by half a handle, so the handle stays on the track at both ends.
    auto* handleArea = Box("Handle Slide Area", track->transform(),
                           Frame::Fill({.left = style.handleWidth / 2, .right = style.handleWidth / 2}));
    // Centred on the value: the slider moves the handle's anchors, not its pivot.
    const Anchors handleAnchors{{0, 0}, {0, 1}, {0.5f, 0.5f}};
    // Spans the slide area's full height with a fixed width. At the default width of 36 the area
    // is inset 18 on each side, so the handle's edge meets the track's end at the minimum and
    // maximum.
    auto* handle = Panel(handleArea, "Handle", Frame::Stretch(handleAnchors, {}, style.handleWidth), style.handle);
    auto* slider = track->gameObject()->AddComponent<engine::Slider>();
    slider->fillRect(RectTransform::Of(fill->gameObject()));
    slider->handleRect(RectTransform::Of(handle->gameObject()));
    slider->targetGraphic(handle);
    // The range is in place before the value is set, and `changed` is subscribed after both, so
    // the start value is not reported.
    slider->minValue(min);
    slider->maxValue(max);
    slider->SetValueWithoutNotify(value);
    if (changed)
        slider->onValueChanged.Subscribe(std::move(changed));
    return slider;
}

void VerticalGradient::ModifyMesh(engine::UIMesh& mesh)
{
    auto* graphic = this->graphic();
    if (!graphic)
        return;
    const engine::Rect r = graphic->rectTransform()->rect();
    for (engine::UIMeshPart& part : mesh.parts)
        for (engine::UIVertex& v : part.vertices) {
            // 0 at the top edge and 1 at the bottom: with yMax 100 and height 200, a vertex at y =
            // 50 gives 0.25. Vertices outside the rectangle take the nearer end colour, and a
            // rectangle without height takes the top colour throughout.
            const float t = r.height > 0 ? engine::math::Clamp01((r.yMax() - v.position.y) / r.height) : 0;
            // Multiplying keeps the tint and alpha the vertex already had.
            v.color = v.color * Color::Lerp(_top, _bottom, t);
        }
}

} // namespace uikit
