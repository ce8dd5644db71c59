#pragma once
// Images draw a sprite (or plain colour without one) over their rectangle: whole, 9-sliced by the
// sprite's border, or partly filled. RawImage draws a region of a texture.

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

#include <memory>

namespace engine {

class Sprite;
class Texture;

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin values per method.
    enum class OriginHorizontal { Left = 0, Right = 1 };
    enum class OriginVertical { Bottom = 0, Top = 1 };
    enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    const std::shared_ptr<Sprite>& sprite() const { return _sprite; }
    // The sprite's size is the image's preferred size: a new one marks the layout.
    void sprite(std::shared_ptr<Sprite> value)
    {
        if (value != _sprite)
            SetVerticesDirty();
        detail::SetLayoutProperty(*this, _sprite, value);
    }
    // Shown in place of `sprite` while set (buttons swap their state sprites here).
    const std::shared_ptr<Sprite>& overrideSprite() const { return _overrideSprite; }
    void overrideSprite(std::shared_ptr<Sprite> value)
    {
        if (value != _overrideSprite)
            SetVerticesDirty();
        detail::SetLayoutProperty(*this, _overrideSprite, value);
    }
    const std::shared_ptr<Sprite>& activeSprite() const { return _overrideSprite ? _overrideSprite : _sprite; }

    Type type() const { return _type; }
    void type(Type value) { SetShaping(_type, value); }
    // Simple and filled images keep the sprite's aspect inside the rectangle.
    bool preserveAspect() const { return _preserveAspect; }
    void preserveAspect(bool value) { SetShaping(_preserveAspect, value); }

    FillMethod fillMethod() const { return _fillMethod; }
    void fillMethod(FillMethod value) { SetShaping(_fillMethod, value); }
    int fillOrigin() const { return _fillOrigin; }
    void fillOrigin(int value) { SetShaping(_fillOrigin, value); }
    float fillAmount() const { return _fillAmount; }
    void fillAmount(float value) { SetShaping(_fillAmount, math::Clamp01(value)); }
    bool fillClockwise() const { return _fillClockwise; }
    void fillClockwise(bool value) { SetShaping(_fillClockwise, value); }

    // The rectangle takes the sprite's pixel size (anchors collapsed to their minimum).
    void SetNativeSize() override;

    float LayoutMin(int) const override { return 0; }
    float LayoutPreferred(int axis) const override;
    float LayoutFlexible(int) const override { return -1; }

protected:
    void PopulateMesh(UIMesh& mesh) const override;

private:
    Rect DrawingRect(const Sprite& sprite) const;
    void AddSliced(UIMeshPart& part, const Sprite& sprite) const;
    void AddFilled(UIMeshPart& part, const Sprite& sprite) const;

    std::shared_ptr<Sprite> _sprite;
    std::shared_ptr<Sprite> _overrideSprite;
    Type _type = Type::Simple;
    bool _preserveAspect = false;
    FillMethod _fillMethod = FillMethod::Radial360;
    int _fillOrigin = 0;
    float _fillAmount = 1;
    bool _fillClockwise = true;
};

class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& texture() const { return _texture; }
    void texture(std::shared_ptr<Texture> value) { SetShaping(_texture, value); }
    // The part of the texture shown, in 0..1 with y up: (0, 0.5, 1, 0.5) is the upper half.
    Rect uvRect() const { return _uvRect; }
    void uvRect(Rect value) { SetShaping(_uvRect, value); }

    // The rectangle takes the pixel size of the region shown.
    void SetNativeSize() override;

protected:
    void PopulateMesh(UIMesh& mesh) const override;

private:
    std::shared_ptr<Texture> _texture;
    Rect _uvRect{0, 0, 1, 1};
};

} // namespace engine
