/*
 * Turns a sprite or texture region into mesh parts for the graphic's rectangle. Image's
 * PopulateMesh picks the active sprite and hands an empty part to the path for its type, which
 * adds a quad, a grid of quads or a triangle fan. Simple and filled images go through DrawingRect
 * to honour the sprite's aspect, while sliced ones stretch over the full rectangle. Positions have
 * y up and texture coordinates run down, so each path flips v.
 */
#include "engine/ui/Image.h"

#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::SetNativeSize()
{
    const auto& s = activeSprite();
    if (!s)
        return;
    RectTransform* rt = rectTransform();
    // With the anchors at one point, sizeDelta is the full size rather than an addition to the
    // span between them.
    rt->anchorMax(rt->anchorMin());
    rt->sizeDelta(s->nativeSize());
}

float Image::LayoutPreferred(int axis) const
{
    const auto& s = activeSprite();
    // Zero still counts as an answer in LayoutProperty, unlike the -1 of LayoutFlexible, which is
    // passed over.
    if (!s)
        return 0;
    return axis == 0 ? s->nativeSize().x : s->nativeSize().y;
}

Rect Image::DrawingRect(const Sprite& sprite) const
{
    RectTransform* rt = rectTransform();
    Rect r = rt->rect();
    const Vector2 size = sprite.nativeSize();
    if (!_preserveAspect || size.x <= 0 || size.y <= 0 || r.width <= 0 || r.height <= 0)
        return r;
    const float spriteRatio = size.x / size.y;
    const float rectRatio = r.width / r.height;
    const Vector2 pivot = rt->pivot();
    if (spriteRatio > rectRatio) {
        const float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::PopulateMesh(UIMesh& mesh) const
{
    const auto& s = activeSprite();
    UIMeshPart part;
    if (!s) {
        part.AddQuad(rectTransform()->rect(), color());
        mesh.parts.push_back(std::move(part));
        return;
    }
    part.source = UIMeshPart::Source::Texture;
    part.texture = s->texture();
    switch (_type) {
    case Type::Simple: part.AddQuad(DrawingRect(*s), color(), s->uv()); break;
    case Type::Sliced: AddSliced(part, *s); break;
    case Type::Filled: AddFilled(part, *s); break;
    }
    // A fill amount of 0 or a rectangle without area can leave the part empty; it is dropped here
    // so effects don't receive it.
    if (!part.vertices.empty())
        mesh.parts.push_back(std::move(part));
}

void Image::AddSliced(UIMeshPart& part, const Sprite& sprite) const
{
    const Rect r = rectTransform()->rect();
    const Rect uv = sprite.uv();
    if (!sprite.hasBorder()) {
        part.AddQuad(r, color(), uv);
        return;
    }
    const SpriteBorder b = sprite.border();
    // Borders shrink together when the rectangle is smaller than they are.
    const float sx = b.left + b.right > r.width ? r.width / (b.left + b.right) : 1;
    // Borders of 30 + 30 in a height of 40 scale by 2/3 to 20 each, leaving the middle row no
    // height.
    const float sy = b.bottom + b.top > r.height ? r.height / (b.bottom + b.top) : 1;
    const float tw = static_cast<float>(sprite.texture()->width());
    const float th = static_cast<float>(sprite.texture()->height());
    const float xs[4] = {r.xMin(), r.xMin() + b.left * sx, r.xMax() - b.right * sx, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + b.bottom * sy, r.yMax() - b.top * sy, r.yMax()};
    // The texture side uses the unscaled borders, so a squeezed border still shows its whole strip
    // of the sprite.
    const float us[4] = {uv.xMin(), uv.xMin() + b.left / tw, uv.xMax() - b.right / tw, uv.xMax()};
    // Texture rows run downwards: the bottom of the rectangle is the bottom of the uv rect.
    const float vs[4] = {uv.yMax(), uv.yMax() - b.bottom / th, uv.yMin() + b.top / th, uv.yMin()};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            // Skips cells without area, such as the column of a missing border or a middle
            // squeezed to nothing.
            if (xs[x + 1] - xs[x] <= 0 || ys[y + 1] - ys[y] <= 0)
                continue;
            // vs falls as y rises, so vs[y + 1] is the smaller v and the uv height comes out
            // positive.
            part.AddQuad({xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]}, color(),
                         {us[x], vs[y + 1], us[x + 1] - us[x], vs[y] - vs[y + 1]});
        }
}

void Image::AddFilled(UIMeshPart& part, const Sprite& sprite) const
{
    if (_fillAmount <= 0)
        return;
    const Rect r = DrawingRect(sprite);
    const Rect uv = sprite.uv();
    // (u, v) are fractions of the drawing rect with v up.
    auto vertex = [&](float u, float v) {
        part.vertices.push_back({Vector3(r.xMin() + u * r.width, r.yMin() + v * r.height), color(),
                                 {uv.xMin() + u * uv.width, uv.yMax() - v * uv.height}});
    };
    // The part of the drawing rect from (u0, v0) to (u1, v1), showing the same part of the sprite.
    auto quad = [&](float u0, float v0, float u1, float v1) {
        part.AddQuad({r.x + u0 * r.width, r.y + v0 * r.height, (u1 - u0) * r.width, (v1 - v0) * r.height}, color(),
                     {uv.x + u0 * uv.width, uv.yMax() - v1 * uv.height, (u1 - u0) * uv.width, (v1 - v0) * uv.height});
    };
    const float f = _fillAmount;
    switch (_fillMethod) {
    case FillMethod::Horizontal:
        // Any origin other than Right fills from the left; the vertical case likewise falls back
        // to the bottom. With f = 0.25, Right covers u from 0.75 to 1.
        if (_fillOrigin == static_cast<int>(OriginHorizontal::Right))
            quad(1 - f, 0, 1, 1);
        else
            quad(0, 0, f, 1);
        return;
    case FillMethod::Vertical:
        if (_fillOrigin == static_cast<int>(OriginVertical::Top))
            quad(0, 1 - f, 1, 1);
        else
            quad(0, 0, 1, f);
        return;
    case FillMethod::Radial360: break;
    }

    // A fan from the centre sweeping from the origin edge's middle, corners included.
    static constexpr float originAngles[4] = {-90, 0, 90, 180}; // bottom, right, top, left
    // The setter accepts any int, so the clamp keeps the table index in range.
    const float start = originAngles[std::clamp(_fillOrigin, 0, 3)];
    const float direction = _fillClockwise ? -1.0f : 1.0f;
    const float sweep = f * 360;
    // Dividing by the larger of |cos| and |sin| pushes the point from the circle out to the
    // square's edge: 0 degrees gives (1, 0.5) and 45 degrees gives (1, 1). The divisor stays at
    // about 0.7 or more, so it can't reach zero.
    auto boundary = [&](float degrees) {
        const float c = std::cos(degrees * math::Deg2Rad), s = std::sin(degrees * math::Deg2Rad);
        const float m = std::max(std::fabs(c), std::fabs(s));
        vertex(0.5f + 0.5f * c / m, 0.5f + 0.5f * s / m);
    };
    const auto first = static_cast<std::uint32_t>(part.vertices.size());
    vertex(0.5f, 0.5f);
    boundary(start);
    std::vector<float> corners;
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // The distance from the start to this corner along the sweep; adding 720 keeps fmod's
        // input positive. Clockwise from the bottom (-90), the corner at 225 gives -315 + 720 =
        // 405, hence 45.
        float delta = std::fmod((corner - start) * direction + 720.0f, 360.0f);
        if (delta > 0 && delta < sweep)
            corners.push_back(delta);
    }
    // The corners are listed counterclockwise, but the fan needs them in the order the sweep meets
    // them.
    std::sort(corners.begin(), corners.end());
    for (float delta : corners)
        boundary(start + direction * delta);
    // A clockwise quarter from the bottom yields the centre, bottom middle, bottom-left corner and
    // left middle: two triangles.
    boundary(start + direction * sweep);
    part.AddFan(first);
}

// --- RawImage ------------------------------------------------------------------------------

void RawImage::SetNativeSize()
{
    if (!_texture)
        return;
    RectTransform* rt = rectTransform();
    rt->anchorMax(rt->anchorMin());
    // A 256x256 texture showing (0, 0.5, 1, 0.5) gives a size of 256x128.
    rt->sizeDelta(Vector2::Scale(_texture->size(), _uvRect.size()));
}

void RawImage::PopulateMesh(UIMesh& mesh) const
{
    UIMeshPart& part = mesh.parts.emplace_back();
    const Rect r = rectTransform()->rect();
    if (!_texture) {
        part.AddQuad(r, color());
        return;
    }
    part.source = UIMeshPart::Source::Texture;
    part.texture = _texture;
    // Converts the y-up region to top-left uv: (0, 0.5, 1, 0.5) has yMax 1, so v starts at 0 and
    // covers the upper half.
    part.AddQuad(r, color(), {_uvRect.x, 1 - _uvRect.yMax(), _uvRect.width, _uvRect.height});
}

} // namespace engine
