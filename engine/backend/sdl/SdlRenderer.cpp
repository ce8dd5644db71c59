#include "engine/backend/sdl/SdlRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/media/FontSet.h"
#include "engine/media/Material.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Shader.h"
#include "engine/media/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace engine {

namespace {

// How much white the middle of a shine band adds.
constexpr float ShinePeak = 0.65f;

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(math::Clamp01(v) * 255.0f)); }

using Area = SdlRenderer::Area;

Area Intersect(const Area& a, const Area& b)
{
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return x1 > x0 && y1 > y0 ? Area{x0, y0, x1 - x0, y1 - y0} : Area{};
}

Area Union(const Area& a, const Area& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The pixels a screen rectangle (y up) touches in a target of this height, with a margin for
// edges that round outwards.
Area PixelBox(const Rect& r, int width, int height)
{
    if (r.width <= 0 || r.height <= 0)
        return {};
    constexpr int Margin = 2;
    const int x0 = static_cast<int>(std::floor(r.xMin())) - Margin;
    const int x1 = static_cast<int>(std::ceil(r.xMax())) + Margin;
    const int top = static_cast<int>(std::floor(height - r.yMax())) - Margin;
    const int bottom = static_cast<int>(std::ceil(height - r.yMin())) + Margin;
    return Intersect({x0, top, x1 - x0, bottom - top}, {0, 0, width, height});
}

// The pixels a mask's screen rectangle (y up) lets through; none for an empty one.
std::optional<Area> ClipArea(const Rect& clip, int height)
{
    if (clip.width <= 0 || clip.height <= 0)
        return std::nullopt;
    const int x0 = static_cast<int>(std::floor(clip.xMin()));
    const int x1 = static_cast<int>(std::ceil(clip.xMax()));
    const int top = static_cast<int>(std::floor(height - clip.yMax()));
    const int bottom = static_cast<int>(std::ceil(height - clip.yMin()));
    return Area{x0, top, x1 - x0, bottom - top};
}

// Clips to the item's masks and, when only part of the frame is drawn, to that part.
bool SetClip(SDL_Renderer* renderer, const std::optional<Rect>& clip, int height, const Area* damage, bool& clipped)
{
    clipped = clip || damage;
    Area area;
    if (clip) {
        const std::optional<Area> mask = ClipArea(*clip, height);
        if (!mask)
            return false;
        area = *mask;
        if (damage) {
            area = Intersect(area, *damage);
            if (area.empty())
                return false;
        }
    } else if (damage) {
        area = *damage;
    } else {
        SDL_RenderSetClipRect(renderer, nullptr);
        return true;
    }
    const SDL_Rect r{area.x, area.y, area.w, area.h};
    SDL_RenderSetClipRect(renderer, &r);
    return true;
}

// The 9-tap blur of the Blur9 shader effect, one axis at a time, taps `size` pixels apart, on
// premultiplied colours so that transparent pixels do not bleed dark.
std::vector<Color32> Blur(const Texture& texture, float size)
{
    static constexpr std::array<float, 9> Taps{0.05f, 0.09f, 0.12f, 0.15f, 0.16f, 0.15f, 0.12f, 0.09f, 0.05f};
    const int w = texture.width(), h = texture.height();
    std::vector<std::array<float, 4>> a(static_cast<std::size_t>(w) * h), b(a.size());
    const auto px = texture.pixels();
    for (std::size_t i = 0; i < a.size(); ++i) {
        const float alpha = px[i].a / 255.0f;
        // Colours are scaled by alpha here while the alpha channel stays in 0 to 255; the last
        // loop undoes exactly this.
        a[i] = {px[i].r * alpha, px[i].g * alpha, px[i].b * alpha, static_cast<float>(px[i].a)};
    }
    // The taps add up to 0.98; dividing by their sum keeps an evenly coloured image at its
    // brightness.
    float total = 0;
    for (float t : Taps)
        total += t;
    const auto pass = [&](const std::vector<std::array<float, 4>>& src, std::vector<std::array<float, 4>>& dst,
                          bool horizontal) {
        const int n = horizontal ? w : h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::array<float, 4> sum{0, 0, 0, 0};
                for (int k = 0; k < 9; ++k) {
                    // Taps beyond the border read the border texel. A position between two texels
                    // is interpolated, so `size` need not be whole: 1.5 puts the outermost taps 6
                    // pixels away.
                    const float at = std::clamp((horizontal ? x : y) + (k - 4) * size, 0.0f, static_cast<float>(n - 1));
                    const int i0 = static_cast<int>(at);
                    const int i1 = std::min(i0 + 1, n - 1);
                    const float f = at - static_cast<float>(i0);
                    const auto& p0 = src[horizontal ? static_cast<std::size_t>(y) * w + i0 : static_cast<std::size_t>(i0) * w + x];
                    const auto& p1 = src[horizontal ? static_cast<std::size_t>(y) * w + i1 : static_cast<std::size_t>(i1) * w + x];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += Taps[static_cast<std::size_t>(k)] * (p0[c] + (p1[c] - p0[c]) * f);
                }
                for (int c = 0; c < 4; ++c)
                    dst[static_cast<std::size_t>(y) * w + x][c] = sum[c] / total;
            }
    };
    // The second pass reads the first one's output and writes back into `a`, where the result is
    // picked up.
    pass(a, b, true);
    pass(b, a, false);
    std::vector<Color32> out(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        const float alpha = a[i][3];
        // Turns premultiplied colour back into straight: 200 at alpha 51 was stored as 40, and 40
        // * 255 / 51 is 200 again. Fully transparent pixels become zero instead of dividing by
        // zero.
        const float un = alpha > 0 ? 255.0f / alpha : 0;
        const auto chan = [](float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
        out[i] = {chan(a[i][0] * un), chan(a[i][1] * un), chan(a[i][2] * un), chan(alpha)};
    }
    return out;
}

// Textures are kept in the frame's own format: the software renderer blends same-format
// pixels several times faster than it converts them on the fly.
constexpr Uint32 TextureFormat = SDL_PIXELFORMAT_ARGB8888;

// Creates (or reuses, when the size fits) a texture and fills it with straight-alpha RGBA pixels.
SDL_Texture* Upload(SDL_Renderer* renderer, SDL_Texture* texture, const Color32* pixels, int w, int h,
                    SDL_BlendMode blend)
{
    // Takes over the texture passed in: when the size differs it is destroyed, even if creating
    // its successor then fails. Callers must therefore replace their pointer with the result, null
    // included.
    int tw = 0, th = 0;
    if (texture)
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    if (!texture || tw != w || th != h) {
        if (texture)
            SDL_DestroyTexture(texture);
        texture = SDL_CreateTexture(renderer, TextureFormat, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!texture)
            return nullptr;
        // Set at creation only; a reused texture keeps the blend mode it has, and `blend` is not
        // applied to it.
        SDL_SetTextureBlendMode(texture, blend);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    // Both formats take four bytes a pixel and the rows are packed, hence the pitch of w * 4 on
    // each side.
    std::vector<std::uint32_t> converted(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, pixels, w * 4, TextureFormat, converted.data(), w * 4);
    SDL_UpdateTexture(texture, nullptr, converted.data(), w * 4);
    return texture;
}

// Cuts a convex polygon to the side of s >= limit (or s <= limit), interpolating everything.
template <typename V>
std::vector<V> ClipPolygon(const std::vector<V>& poly, float limit, bool keepAbove)
{
    // Walks the edges in order, keeping inside corners and adding a point where an edge crosses
    // the limit, so the result stays convex and in order. An empty polygon gives an empty one.
    std::vector<V> out;
    const auto inside = [&](const V& v) { return keepAbove ? v.s >= limit : v.s <= limit; };
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const V& a = poly[i];
        const V& b = poly[(i + 1) % poly.size()];
        if (inside(a))
            out.push_back(a);
        if (inside(a) != inside(b)) {
            // The ends lie on different sides, so b.s - a.s is not zero. From s = 0.2 to 0.6 with
            // the limit at 0.3, t is 0.25.
            const float t = (limit - a.s) / (b.s - a.s);
            V m = a;
            m.x = a.x + (b.x - a.x) * t;
            m.y = a.y + (b.y - a.y) * t;
            m.u = a.u + (b.u - a.u) * t;
            m.v = a.v + (b.v - a.v) * t;
            // Set to the limit itself, free of rounding, because a second cut and the shine's
            // brightness both read it.
            m.s = limit;
            m.color = Color::Lerp(a.color, b.color, t);
            out.push_back(m);
        }
    }
    return out;
}

// A mesh part ready to bake: target pixels relative to the bake's corner, straight colours.
struct BakePart {
    // y points down here, and the colour is not yet multiplied by its alpha; Rasterize does that
    // after interpolating.
    struct Vertex {
        float x, y;
        Color color;
        float u, v;
    };
    const Texture* texture = nullptr; // null: the vertex colours alone
    std::vector<Vertex> vertices;
    // Borrowed from the mesh part, as the texture is, so a BakePart must not outlive the draw item
    // it was made from.
    const std::vector<std::uint32_t>* indices = nullptr;
};

using Premultiplied = std::array<float, 4>;

// The texture at (u, v), filtered bilinearly between texel centres, edges clamped.
Premultiplied Sample(const Texture& texture, float u, float v)
{
    const int w = texture.width(), h = texture.height();
    // Texel centres lie at half positions, hence the 0.5. With w = 4 and u = 0.5, tx is 1.5:
    // texels 1 and 2 count half each.
    const float tx = u * static_cast<float>(w) - 0.5f, ty = v * static_cast<float>(h) - 0.5f;
    const float fx0 = std::floor(tx), fy0 = std::floor(ty);
    const float fx = tx - fx0, fy = ty - fy0;
    // Both neighbours are clamped separately, so at a border they become the same texel and the
    // edge colour simply continues.
    const int x0 = std::clamp(static_cast<int>(fx0), 0, w - 1), x1 = std::clamp(static_cast<int>(fx0) + 1, 0, w - 1);
    const int y0 = std::clamp(static_cast<int>(fy0), 0, h - 1), y1 = std::clamp(static_cast<int>(fy0) + 1, 0, h - 1);
    const auto px = texture.pixels();
    Premultiplied out{0, 0, 0, 0};
    const auto tap = [&](int x, int y, float k) {
        const Color32 c = px[static_cast<std::size_t>(y) * w + x];
        // One division by 255 is for the colour and one for the alpha it is multiplied by, so the
        // result lies in 0 to 1.
        const float a = c.a * (k / (255.0f * 255.0f));
        out[0] += c.r * a, out[1] += c.g * a, out[2] += c.b * a, out[3] += c.a * (k / 255.0f);
    };
    tap(x0, y0, (1 - fx) * (1 - fy));
    tap(x1, y0, fx * (1 - fy));
    tap(x0, y1, (1 - fx) * fy);
    tap(x1, y1, fx * fy);
    return out;
}

// Composes a part over `pixels` (width x height, premultiplied) as the renderer draws
// triangles: a pixel belongs to a triangle when its centre does, and a centre on an edge that
// two triangles share belongs to one of them only.
void Rasterize(std::vector<Premultiplied>& pixels, int width, int height, const BakePart& part)
{
    // Twice the signed area of the triangle a, b, p: its sign tells on which side of the edge the
    // point lies.
    const auto edge = [](const BakePart::Vertex& a, const BakePart::Vertex& b, float px, float py) {
        return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
    };
    // Which of the two triangles along an edge owns its centres: decided by the edge's direction.
    const auto owns = [](const BakePart::Vertex& a, const BakePart::Vertex& b) {
        // Two triangles wound the same way run along their shared edge in opposite directions, so
        // this holds for one of them only. Without it a translucent mesh would show its seams,
        // drawn twice or left open.
        return b.y > a.y || (b.y == a.y && b.x < a.x);
    };
    const auto& indices = *part.indices;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        // Indices are used unchecked; DrawBaked has rejected meshes with an index out of range
        // before it gets here.
        const BakePart::Vertex* v[3] = {&part.vertices[indices[t]], &part.vertices[indices[t + 1]],
                                        &part.vertices[indices[t + 2]]};
        float area = edge(*v[0], *v[1], v[2]->x, v[2]->y);
        // A triangle without area covers no centre, and the weights below divide by the area.
        if (std::fabs(area) < 1e-9f)
            continue;
        // Brings each triangle to the same winding, which both the sign test and the ownership
        // rule rely on.
        if (area < 0) {
            std::swap(v[1], v[2]);
            area = -area;
        }
        const int xMin = std::max(0, static_cast<int>(std::floor(std::min({v[0]->x, v[1]->x, v[2]->x}))));
        const int xMax = std::min(width - 1, static_cast<int>(std::ceil(std::max({v[0]->x, v[1]->x, v[2]->x}))));
        const int yMin = std::max(0, static_cast<int>(std::floor(std::min({v[0]->y, v[1]->y, v[2]->y}))));
        const int yMax = std::min(height - 1, static_cast<int>(std::ceil(std::max({v[0]->y, v[1]->y, v[2]->y}))));
        // Entry k belongs to the edge opposite vertex k, in the same order as the weights in `w`.
        const bool own[3] = {owns(*v[1], *v[2]), owns(*v[2], *v[0]), owns(*v[0], *v[1])};
        for (int y = yMin; y <= yMax; ++y)
            for (int x = xMin; x <= xMax; ++x) {
                const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
                const float w[3] = {edge(*v[1], *v[2], cx, cy), edge(*v[2], *v[0], cx, cy), edge(*v[0], *v[1], cx, cy)};
                bool inside = true;
                for (int k = 0; k < 3; ++k)
                    inside = inside && (w[k] > 0 || (w[k] == 0 && own[k]));
                if (!inside)
                    continue;
                // Each weight is the share of the area opposite its vertex; the third is taken as
                // the remainder so that they add up to 1.
                const float l0 = w[0] / area, l1 = w[1] / area, l2 = 1 - l0 - l1;
                const Color &c0 = v[0]->color, &c1 = v[1]->color, &c2 = v[2]->color;
                const Color c{c0.r * l0 + c1.r * l1 + c2.r * l2, c0.g * l0 + c1.g * l1 + c2.g * l2,
                              c0.b * l0 + c1.b * l1 + c2.b * l2, c0.a * l0 + c1.a * l1 + c2.a * l2};
                // Both this and the texture sample are premultiplied, so multiplying them channel
                // by channel gives a premultiplied product.
                Premultiplied src{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
                if (part.texture) {
                    const Premultiplied t = Sample(*part.texture, v[0]->u * l0 + v[1]->u * l1 + v[2]->u * l2,
                                                   v[0]->v * l0 + v[1]->v * l1 + v[2]->v * l2);
                    for (int k = 0; k < 4; ++k)
                        src[static_cast<std::size_t>(k)] *= t[static_cast<std::size_t>(k)];
                }
                Premultiplied& d = pixels[static_cast<std::size_t>(y) * width + x];
                // Source over destination: a source alpha of 0.25 keeps 0.75 of what earlier
                // triangles and parts left there. Parts must therefore come in drawing order.
                const float keep = 1 - src[3];
                for (int k = 0; k < 4; ++k)
                    d[static_cast<std::size_t>(k)] = src[static_cast<std::size_t>(k)] + d[static_cast<std::size_t>(k)] * keep;
            }
    }
}

// An upright quad showing the whole of a texture, unturned and unmirrored, within a pixel of the
// texture's size: moved to whole pixels at exactly that size.
template <typename Vertex> void SnapToTexels(std::vector<Vertex>& vertices, int width, int height)
{
    if (vertices.size() != 4)
        return;
    float x0 = vertices[0].x, x1 = x0, y0 = vertices[0].y, y1 = y0;
    for (const auto& v : vertices)
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    if (std::fabs(x1 - x0 - static_cast<float>(width)) >= 1 || std::fabs(y1 - y0 - static_cast<float>(height)) >= 1)
        return;
    for (const auto& v : vertices) {
        const bool left = v.x == x0, top = v.y == y0;
        if ((!left && v.x != x1) || (!top && v.y != y1) || v.u != (left ? 0.0f : 1.0f) || v.v != (top ? 0.0f : 1.0f))
            return;
    }
    const float left = std::round(x0), top = std::round(y0);
    for (auto& v : vertices) {
        v.x = v.x == x0 ? left : left + static_cast<float>(width);
        v.y = v.y == y0 ? top : top + static_cast<float>(height);
    }
}

// FNV-1a over whole numbers: the same mesh always hashes the same.
struct Hasher {
    std::uint64_t h = 1469598103934665603ull;
    void Add(std::int64_t v)
    {
        // Feeds in all eight bytes, lowest first, so the result does not depend on the machine's
        // byte order.
        for (int i = 0; i < 8; ++i)
            h = (h ^ static_cast<std::uint8_t>(v >> (i * 8))) * 1099511628211ull;
    }
    // Hashes the value rounded to 1 / `steps`, so tiny float noise rarely changes the hash: with
    // 64 steps, 10.004 and 10 both count as 640.
    void Add(float v, float steps) { Add(static_cast<std::int64_t>(std::llround(v * steps))); }
};

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : _renderer(renderer)
{
    // Drops everything not used in the current frame when unused assets are unloaded. The callback
    // holds `this`, so the destructor has to unsubscribe it.
    _purgeToken = Resources::unloadingUnusedAssets().Subscribe([this] { Evict(_frame); });
}

// Unsubscribes first so that no purge reaches a half-destroyed object. The SDL renderer is not
// destroyed here and must still exist, since its textures are released now.
SdlRenderer::~SdlRenderer()
{
    Resources::unloadingUnusedAssets().Unsubscribe(_purgeToken);
    ClearCaches();
    if (_white)
        SDL_DestroyTexture(_white);
    if (_disc)
        SDL_DestroyTexture(_disc);
}

SdlRenderer::Stats SdlRenderer::stats() const
{
    const auto baked = std::count_if(_baked.begin(), _baked.end(), [](const auto& b) { return b.second.bakeable; });
    return {static_cast<int>(_textures.size()), static_cast<int>(_texts.size()), _drawCalls, static_cast<int>(baked),
            _bakes};
}

void SdlRenderer::ClearCaches()
{
    for (auto& [k, c] : _textures)
        if (c.texture)
            SDL_DestroyTexture(c.texture);
    for (auto& [k, c] : _texts)
        if (c.texture)
            SDL_DestroyTexture(c.texture);
    for (auto& [k, b] : _baked)
        if (b.texture)
            SDL_DestroyTexture(b.texture);
    _textures.clear();
    _texts.clear();
    _baked.clear();
    _keptBakes.clear();
}

template <class Entry>
void SdlRenderer::Use(Entry& entry) const
{
    entry.lastUsed = _frame;
    if (_drawing)
        entry.user = *_drawing;
}

void SdlRenderer::Evict(std::int64_t olderThan)
{
    // What is still on screen as it was drawn keeps what it was drawn with, however long ago.
    std::unordered_map<std::uint64_t, std::uint64_t> showing;
    showing.reserve(_shown.size());
    for (const Shown& s : _shown)
        showing.emplace(s.object, s.fingerprint);
    const auto shown = [&](const auto& c) {
        const auto it = showing.find(c.user.object);
        return it != showing.end() && it->second == c.user.fingerprint;
    };
    const auto sweep = [&](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            if (it->second.lastUsed < olderThan && !shown(it->second)) {
                if (it->second.texture)
                    SDL_DestroyTexture(it->second.texture);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweep(_textures);
    sweep(_texts);
    sweep(_baked);
    std::erase_if(_keptBakes, [olderThan](const auto& k) { return k.second.lastUsed < olderThan; });
}

std::vector<SdlRenderer::Area> SdlRenderer::Draw(int width, int height, Color background, bool onlyIfChanged)
{
    std::vector<UIDrawItem> items;
    try {
        items = BuildUIDrawList();
    } catch (const std::exception& e) {
        // Nothing of the UI can be drawn this frame; say so once, not every frame.
        if (!_toldDrawListFailure)
            Log::Error(std::string("Can not build the UI draw list: ") + e.what());
        _toldDrawListFailure = true;
    }

    std::vector<Shown> shown;
    shown.reserve(items.size());
    for (const UIDrawItem& item : items) {
        const ObjectId id = item.particles ? item.particles->id() : item.graphic->id();
        shown.push_back({static_cast<std::uint64_t>(id.slot) << 32 | id.generation, Fingerprint(item),
                         PixelBox(Bounds(item), width, height)});
    }
    bool full = !onlyIfChanged || width != _shownWidth || height != _shownHeight || !(background == _shownBackground)
        || shown.size() != _shown.size();
    // The parts that changed: rectangles that overlap are merged, a few at most.
    std::vector<Area> damage;
    const auto add = [&](Area a) {
        if (a.empty())
            return;
        for (std::size_t i = 0; i < damage.size();) {
            if (!Intersect(damage[i], {a.x - 1, a.y - 1, a.w + 2, a.h + 2}).empty()) {
                a = Union(a, damage[i]);
                damage.erase(damage.begin() + static_cast<std::ptrdiff_t>(i));
                i = 0;
            } else {
                ++i;
            }
        }
        damage.push_back(a);
    };
    for (std::size_t i = 0; i < shown.size() && !full; ++i) {
        if (shown[i].object != _shown[i].object)
            full = true;
        else if (shown[i].fingerprint != _shown[i].fingerprint)
            add(shown[i].box), add(_shown[i].box);
    }
    _shown = std::move(shown);
    _shownWidth = width, _shownHeight = height, _shownBackground = background;
    if (damage.size() > 8) {
        Area all;
        for (const Area& a : damage)
            all = Union(all, a);
        damage = {all};
    }
    // Past half the frame, drawing it all costs about the same.
    std::int64_t pixels = 0;
    for (const Area& a : damage)
        pixels += static_cast<std::int64_t>(a.w) * a.h;
    if (full || pixels * 2 > static_cast<std::int64_t>(width) * height)
        full = true;
    if (full)
        damage = {Area{0, 0, width, height}};
    else if (damage.empty())
        return {};

    ++_frame;
    _height = height;
    _drawCalls = 0;
    _bakes = 0;
    _width = width;
    _background = background;
    SDL_SetRenderDrawColor(_renderer, Byte(background.r), Byte(background.g), Byte(background.b), 255);
    if (full) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        // Cleared just before the first draw, unless that draw hides the whole target (a draw
        // under a mask does not).
        _clearPending = true;
    }
    FindOccluders(items);
    for (const Area& part : damage) {
        _damage = full ? nullptr : &part;
        if (!full) {
            const SDL_Rect r{part.x, part.y, part.w, part.h};
            SDL_RenderSetClipRect(_renderer, &r);
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(_renderer, &r);
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        }
        // The draw list holds particle systems in their place among the graphics.
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!full && Intersect(_shown[i].box, part).empty())
                continue;
            _drawing = &_shown[i];
            _item = i;
            if (items[i].particles)
                DrawParticles(items[i]);
            else
                DrawItem(items[i]);
        }
    }
    BeforeDraw(nullptr);
    _occluders.clear();
    _drawing = nullptr;
    _damage = nullptr;
    SDL_RenderSetClipRect(_renderer, nullptr);

    if (_frame % 30 == 0)
        Evict(_frame - EvictAfterFrames);
    return damage;
}

void SdlRenderer::DrawItem(const UIDrawItem& item)
{
    if (!SetClip(_renderer, item.clip, _height, _damage, _clipped))
        return;
    if (DrawBaked(item))
        return;
    // Where each vertex sits across the graphic's rectangle, for the shine band: solve
    // p = bottomLeft + nx * right + ny * up, which also holds for rotated and scaled rectangles.
    const Vector3 origin = item.worldCorners[0];
    const Vector3 right = item.worldCorners[3] - origin;
    const Vector3 up = item.worldCorners[1] - origin;
    const float det = right.x * up.y - right.y * up.x;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    for (const UIMeshPart& part : item.mesh().parts) {
        vertices.clear();
        for (const UIVertex& v : part.vertices) {
            const float dx = v.position.x - origin.x, dy = v.position.y - origin.y;
            const float nx = det != 0 ? (dx * up.y - dy * up.x) / det : 0;
            const float ny = det != 0 ? (right.x * dy - right.y * dx) / det : 0;
            vertices.push_back({v.position.x, _height - v.position.y, v.color, v.uv.x, v.uv.y, (nx - ny + 1) * 0.5f});
        }
        indices.assign(part.indices.begin(), part.indices.end());
        DrawPart(part, vertices, indices, item.material.get(), *item.graphic, item.scale, item.alpha);
    }
}

namespace {

// Whether a mesh is worth baking: decided once per key. `alpha` is the groups' alpha in its colours.
bool Bakeable(const std::vector<UIMeshPart>& parts, float width, float height, float alpha)
{
    for (const UIMeshPart& part : parts) {
        if (part.source == UIMeshPart::Source::Text)
            return false;
        for (std::uint32_t i : part.indices)
            if (i >= part.vertices.size())
                return false;
    }
    // One quad of one colour, filled or copied at its own size, is as fast drawn as copied;
    // but a tinted copy takes SDL's slow path, many times slower than copying its bake.
    if (parts.size() == 1 && parts[0].vertices.size() == 4 && parts[0].indices.size() == 6) {
        const UIMeshPart& part = parts[0];
        const Color first = part.vertices[0].color;
        const bool uniform = std::all_of(part.vertices.begin(), part.vertices.end(),
                                         [&](const UIVertex& v) { return v.color == first; });
        if (uniform && part.source == UIMeshPart::Source::Color)
            return false;
        const bool untinted = first.r == 1 && first.g == 1 && first.b == 1 && std::fabs(first.a - alpha) < 1e-4f;
        if (uniform && untinted && part.texture) {
            float u0 = INFINITY, u1 = -INFINITY, v0 = INFINITY, v1 = -INFINITY;
            for (const UIVertex& v : part.vertices)
                u0 = std::min(u0, v.uv.x), u1 = std::max(u1, v.uv.x), v0 = std::min(v0, v.uv.y), v1 = std::max(v1, v.uv.y);
            if (std::fabs((u1 - u0) * static_cast<float>(part.texture->width()) - width) < 0.01f
                && std::fabs((v1 - v0) * static_cast<float>(part.texture->height()) - height) < 0.01f)
                return false;
        }
    }
    return true;
}

std::int64_t Bits(float v)
{
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

} // namespace

SdlRenderer::BakePlace SdlRenderer::PlaceOf(const UIDrawItem& item) const
{
    BakePlace p;
    const Rect& bounds = item.screenMesh->bounds;
    p.x0 = bounds.xMin(), p.x1 = bounds.xMax();
    p.y0 = static_cast<float>(_height) - bounds.yMax(), p.y1 = static_cast<float>(_height) - bounds.yMin();
    p.width = static_cast<int>(std::ceil(p.x1 - p.x0 - 1e-3f));
    p.height = static_cast<int>(std::ceil(p.y1 - p.y0 - 1e-3f));
    // What the bake shows follows from the local mesh, the tint and how the graphic is scaled
    // and turned, not from where it stands or how faded it is: moving or fading keeps the bake.
    Hasher key;
    key.Add(static_cast<std::int64_t>(item.screenMesh->meshVersion));
    for (float f : {item.tint.r, item.tint.g, item.tint.b, item.tint.a, item.toWorld.m[0], item.toWorld.m[1],
                    item.toWorld.m[4], item.toWorld.m[5]})
        key.Add(Bits(f));
    key.Add(p.width), key.Add(p.height);
    for (const UIMeshPart& part : item.screenMesh->mesh.parts)
        if (part.texture)
            key.Add(static_cast<std::int64_t>(part.texture->uid())), key.Add(static_cast<std::int64_t>(part.texture->version()));
    p.key = key.h;
    const ObjectId id = item.graphic->id();
    p.slot = static_cast<std::uint64_t>(id.slot) << 32 | id.generation;
    return p;
}

void SdlRenderer::BeforeDraw(const SDL_Rect* replaced)
{
    if (!_clearPending)
        return;
    _clearPending = false;
    if (replaced && !_clipped && replaced->x <= 0 && replaced->y <= 0 && replaced->x + replaced->w >= _width
        && replaced->y + replaced->h >= _height)
        return;
    Uint8 r, g, b, a;
    SDL_GetRenderDrawColor(_renderer, &r, &g, &b, &a);
    SDL_SetRenderDrawColor(_renderer, Byte(_background.r), Byte(_background.g), Byte(_background.b), 255);
    SDL_RenderClear(_renderer); // the whole target, whatever the clip
    SDL_SetRenderDrawColor(_renderer, r, g, b, a);
}

void SdlRenderer::FindOccluders(const std::vector<UIDrawItem>& items)
{
    // Small ones hide too little to pay for cutting what lies under them.
    constexpr int MinPixels = 64 * 64;
    _occluders.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const UIDrawItem& item = items[i];
        // An item whose bake is copied as it stands, unfaded: its opaque tiles replace what is
        // under them.
        if (!item.graphic || !item.screenMesh || Byte(item.alpha) != 255
            || (item.material && item.material->shader()->effect().kind != ShaderEffect::Kind::None))
            continue;
        Area clip{0, 0, _width, _height};
        if (item.clip) {
            const std::optional<Area> area = ClipArea(*item.clip, _height);
            if (!area)
                continue;
            clip = Intersect(clip, *area);
        }
        const BakePlace place = PlaceOf(item);
        const auto it = _baked.find(place.slot);
        if (it == _baked.end() || !it->second.bakeable || !it->second.current || it->second.key != place.key)
            continue;
        const Baked& baked = it->second;
        const int x = static_cast<int>(std::round(place.x0)), y = static_cast<int>(std::round(place.y0));
        for (const Coverage::Run& run : baked.coverage.Runs(baked.width, baked.height, false))
            if (run.kind == Coverage::Opaque && run.area.w * run.area.h >= MinPixels) {
                const Area area = Intersect({x + run.area.x, y + run.area.y, run.area.w, run.area.h}, clip);
                if (!area.empty())
                    _occluders.push_back({i, area});
            }
    }
}

bool SdlRenderer::DrawBaked(const UIDrawItem& item)
{
    if (!item.graphic || item.alpha <= 0 || !item.screenMesh)
        return false;
    if (item.material && item.material->shader()->effect().kind != ShaderEffect::Kind::None)
        return false;
    const auto& parts = item.mesh().parts;
    const BakePlace place = PlaceOf(item);
    const float x0 = place.x0, x1 = place.x1, y0 = place.y0, y1 = place.y1;
    const int width = place.width, height = place.height;
    const std::uint64_t key = place.key, slot = place.slot;
    auto it = _baked.find(slot);
    if (it != _baked.end() && it->second.key == key) {
        Use(it->second);
        if (!it->second.bakeable)
            return false;
    } else if (width < 1 || height < 1 || static_cast<std::int64_t>(width) * height > MaxBakedPixels
               || !Bakeable(parts, x1 - x0, y1 - y0, item.alpha)) {
        if (it == _baked.end())
            it = _baked.try_emplace(slot).first;
        it->second.key = key;
        it->second.bakeable = false;
        Use(it->second);
        return false;
    }

    // The mesh as seen from its corner, group alpha left out; its hash, and the parts to bake.
    const auto fromCorner = [&](std::vector<BakePart>* bake) {
        Hasher hash;
        hash.Add(width), hash.Add(height);
        for (const UIMeshPart& part : parts) {
            if (part.source == UIMeshPart::Source::Texture && !part.texture)
                continue; // draws nothing
            const Texture* texture = part.source == UIMeshPart::Source::Texture ? part.texture.get() : nullptr;
            BakePart* b = bake ? &bake->emplace_back() : nullptr;
            if (b)
                b->texture = texture, b->indices = &part.indices;
            hash.Add(texture ? static_cast<std::int64_t>(texture->uid()) : 0);
            hash.Add(texture ? static_cast<std::int64_t>(texture->version()) : 0);
            for (const UIVertex& v : part.vertices) {
                Color c = v.color;
                c.a = math::Clamp01(c.a / item.alpha);
                const BakePart::Vertex bv{v.position.x - x0, static_cast<float>(_height) - v.position.y - y0, c, v.uv.x,
                                          v.uv.y};
                if (b)
                    b->vertices.push_back(bv);
                hash.Add(bv.x, 64), hash.Add(bv.y, 64);
                hash.Add(c.r, 1023), hash.Add(c.g, 1023), hash.Add(c.b, 1023), hash.Add(c.a, 1023);
                hash.Add(v.uv.x, 65536), hash.Add(v.uv.y, 65536);
            }
            for (std::uint32_t i : part.indices)
                hash.Add(static_cast<std::int64_t>(i));
        }
        return hash.h;
    };

    bool fresh = it == _baked.end() || !it->second.bakeable;
    if (it == _baked.end())
        it = _baked.try_emplace(slot).first;
    Baked& baked = it->second;
    Use(baked);
    if (fresh || baked.key != key) {
        // A new key may still show the same pixels (a mesh rebuilt a hair away from the last).
        const std::uint64_t hash = fromCorner(nullptr);
        baked.key = key;
        baked.bakeable = true;
        if (fresh || baked.hash != hash) {
            const bool moving = !fresh && baked.changedAt == _frame - 1;
            baked.hash = hash;
            baked.changedAt = _frame;
            baked.current = false;
            if (moving)
                return false; // baked again once it holds still
        }
    }
    if (!baked.current) {
        // A small look baked before (a reel's symbol that comes round again) is taken from the
        // pixels kept of it.
        const bool small = static_cast<std::int64_t>(width) * height <= MaxKeptBakePixels;
        auto kept = small ? _keptBakes.find(baked.hash) : _keptBakes.end();
        std::vector<Color32> fresh;
        if (kept == _keptBakes.end()) {
            std::vector<BakePart> bake;
            fromCorner(&bake);
            std::vector<Premultiplied> pixels(static_cast<std::size_t>(width) * height, Premultiplied{0, 0, 0, 0});
            for (const BakePart& b : bake)
                Rasterize(pixels, width, height, b);
            fresh.resize(pixels.size());
            for (std::size_t i = 0; i < pixels.size(); ++i) {
                const Premultiplied& p = pixels[i];
                const float a = math::Clamp01(p[3]);
                fresh[i] = a > 0 ? Color32{Byte(p[0] / a), Byte(p[1] / a), Byte(p[2] / a), Byte(a)} : Color32{};
            }
            ++_bakes;
            if (small) {
                Coverage coverage = Coverage::Of(&fresh[0].r, width, height);
                kept = _keptBakes.emplace(baked.hash, KeptBake{std::move(fresh), std::move(coverage)}).first;
            }
        }
        const std::vector<Color32>& straight = kept != _keptBakes.end() ? kept->second.pixels : fresh;
        if (kept != _keptBakes.end())
            kept->second.lastUsed = _frame;
        baked.texture = Upload(_renderer, baked.texture, straight.data(), width, height, SDL_BLENDMODE_BLEND);
        if (!baked.texture) {
            _baked.erase(it);
            return false;
        }
        baked.current = true;
        baked.coverage = kept != _keptBakes.end() ? kept->second.coverage : Coverage::Of(&straight[0].r, width, height);
        baked.width = width;
        baked.height = height;
    }
    CopyCovered(baked.texture, baked.coverage, baked.width, baked.height, std::round(x0), std::round(y0),
                Byte(item.alpha));
    return true;
}

SdlRenderer::Coverage SdlRenderer::Coverage::Of(const std::uint8_t* rgba, int width, int height)
{
    Coverage c;
    c.columns = (width + Tile - 1) / Tile;
    c.rows = (height + Tile - 1) / Tile;
    c.tiles.assign(static_cast<std::size_t>(c.columns) * c.rows, Clear);
    std::vector<bool> any(c.tiles.size(), false), all(c.tiles.size(), true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t t = static_cast<std::size_t>(y / Tile) * c.columns + x / Tile;
            const std::uint8_t a = rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3];
            any[t] = any[t] || a > 0;
            all[t] = all[t] && a == 255;
        }
    for (std::size_t t = 0; t < c.tiles.size(); ++t)
        c.tiles[t] = all[t] ? Opaque : any[t] ? Mixed : Clear;
    return c;
}

std::vector<SdlRenderer::Coverage::Run> SdlRenderer::Coverage::Runs(int width, int height, bool faded) const
{
    // Runs of tiles of one kind along each row of tiles; a row laid out as the one above it
    // makes that run taller, so a wholly opaque or wholly mixed texture is one run.
    std::vector<Run> out, row, above;
    int aboveTop = 0, aboveBottom = 0;
    const auto flush = [&] {
        for (const Run& r : above)
            out.push_back({{r.area.x, aboveTop, r.area.w, aboveBottom - aboveTop}, r.kind});
    };
    for (int r = 0; r < rows; ++r) {
        row.clear();
        for (int c = 0; c < columns; ++c) {
            Kind kind = tiles[static_cast<std::size_t>(r) * columns + c];
            if (kind == Opaque && faded)
                kind = Mixed; // it blends
            const int x0 = c * Tile, x1 = std::min(width, x0 + Tile);
            if (!row.empty() && row.back().kind == kind)
                row.back().area.w = x1 - row.back().area.x;
            else
                row.push_back({{x0, 0, x1 - x0, 0}, kind});
        }
        const int top = r * Tile, bottom = std::min(height, top + Tile);
        const bool same = row.size() == above.size()
                       && std::equal(row.begin(), row.end(), above.begin(), [](const Run& a, const Run& b) {
                              return a.kind == b.kind && a.area.x == b.area.x && a.area.w == b.area.w;
                          });
        if (same) {
            aboveBottom = bottom;
            continue;
        }
        flush();
        above.swap(row);
        aboveTop = top, aboveBottom = bottom;
    }
    flush();
    std::erase_if(out, [](const Run& r) { return r.kind == Clear; });
    return out;
}

namespace {

// What of `a` lies outside every one of `holes`, as rectangles.
void Subtract(const Area& a, const Area* holes, std::size_t count, std::vector<Area>& out)
{
    for (std::size_t k = 0; k < count; ++k) {
        const Area cut = Intersect(a, holes[k]);
        if (cut.empty())
            continue;
        // The bands above and below the hole, then the parts beside it.
        const Area pieces[4] = {{a.x, a.y, a.w, cut.y - a.y},
                                {a.x, cut.y + cut.h, a.w, a.y + a.h - cut.y - cut.h},
                                {a.x, cut.y, cut.x - a.x, cut.h},
                                {cut.x + cut.w, cut.y, a.x + a.w - cut.x - cut.w, cut.h}};
        for (const Area& piece : pieces)
            if (!piece.empty())
                Subtract(piece, holes + k + 1, count - k - 1, out);
        return;
    }
    out.push_back(a);
}

} // namespace

void SdlRenderer::CopyCovered(SDL_Texture* texture, const Coverage& coverage, int width, int height, float x, float y,
                              std::uint8_t alpha)
{
    // Off whole pixels each piece goes where the renderer puts that part of a whole copy.
    const bool whole = x == std::floor(x) && y == std::floor(y);
    SDL_SetTextureAlphaMod(texture, alpha);
    // What opaque items drawn later replace need not be drawn now.
    std::vector<Area> hidden, pieces;
    for (const Occluder& o : _occluders)
        if (o.item > _item)
            hidden.push_back(o.area);
    for (const Coverage::Run& run : coverage.Runs(width, height, alpha != 255)) {
        SDL_SetTextureBlendMode(texture, run.kind == Coverage::Opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        const Area& r = run.area;
        if (!whole) {
            const SDL_Rect src{r.x, r.y, r.w, r.h};
            const SDL_FRect dst{x + static_cast<float>(r.x), y + static_cast<float>(r.y), static_cast<float>(r.w),
                                static_cast<float>(r.h)};
            BeforeDraw(nullptr);
            _drawCalls += SDL_RenderCopyExF(_renderer, texture, &src, &dst, 0, nullptr, SDL_FLIP_NONE) == 0;
            continue;
        }
        const int dx = static_cast<int>(x), dy = static_cast<int>(y);
        const SDL_Rect all{dx + r.x, dy + r.y, r.w, r.h};
        // What the occluders hide is replaced later, whatever is under it: the background too.
        BeforeDraw(run.kind == Coverage::Opaque ? &all : nullptr);
        pieces.clear();
        Subtract({all.x, all.y, all.w, all.h}, hidden.data(), hidden.size(), pieces);
        for (const Area& p : pieces) {
            const SDL_Rect src{p.x - dx, p.y - dy, p.w, p.h};
            const SDL_Rect dst{p.x, p.y, p.w, p.h};
            _drawCalls += SDL_RenderCopy(_renderer, texture, &src, &dst) == 0;
        }
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(texture, 255);
}

void SdlRenderer::DrawPart(const UIMeshPart& part, std::vector<Vertex>& vertices, const std::vector<int>& indices,
                           const Material* material, const Graphic& graphic, float pixelsPerUnit, float groupAlpha)
{
    if (vertices.empty() || indices.empty())
        return;
    float blur = 0;
    bool shine = false;
    float shineLocation = 0, shineWidth = 0.25f;
    // The shader's effect, fed by the properties it names (the game registers its shaders).
    if (material) {
        switch (material->shader()->effect().kind) {
        case ShaderEffect::Kind::None: break;
        case ShaderEffect::Kind::Blur9: blur = std::max(0.0f, material->EffectInput(0)); break;
        case ShaderEffect::Kind::ShineBand:
            shine = true;
            shineLocation = material->EffectInput(0);
            shineWidth = material->EffectInput(1);
            break;
        }
    }

    switch (part.source) {
    case UIMeshPart::Source::Color:
        Submit(nullptr, vertices, indices);
        if (shine)
            DrawShine(WhitePixel(), vertices, indices, shineLocation, shineWidth);
        break;
    case UIMeshPart::Source::Texture:
        if (!part.texture)
            return;
        if (const Cached* c = CachedTexture(*part.texture, blur > 0 ? Variant::Blur : Variant::Plain, blur))
            Submit(c->texture, vertices, indices, blur <= 0 && part.texture->opaque(), &c->coverage);
        if (shine)
            DrawShine(TextureFor(*part.texture, Variant::White), vertices, indices, shineLocation, shineWidth);
        break;
    case UIMeshPart::Source::Text: {
        // One colour across the run is baked into the letters, so emoji keep their own colours;
        // a run in the colour of a shadow or outline is that effect's copy and turns its emoji
        // into a silhouette as well.
        const Color first = vertices.front().color;
        const bool uniform = std::all_of(vertices.begin(), vertices.end(), [&](const Vertex& v) {
            return v.color.r == first.r && v.color.g == first.g && v.color.b == first.b;
        });
        bool effectCopy = false;
        for (const Shadow* s : graphic.GetComponents<Shadow>()) {
            const Color e = s->effectColor() * graphic.tintColor();
            effectCopy = effectCopy
                      || (s->isActiveAndEnabled() && std::fabs(e.r - first.r) < 1e-4f && std::fabs(e.g - first.g) < 1e-4f
                          && std::fabs(e.b - first.b) < 1e-4f);
        }
        // The run's own alpha (a shadow's, say) is baked into the letters too, and only the
        // groups' fade is left to the copy: SDL blends a copy of reduced alpha several times
        // slower than a plain one.
        const bool oneAlpha = uniform && groupAlpha > 0
                           && std::all_of(vertices.begin(), vertices.end(), [&](const Vertex& v) { return v.color.a == first.a; });
        const std::uint8_t inkAlpha = oneAlpha ? Byte(first.a / groupAlpha) : 255;
        const Color32 ink = Color32::FromColor(uniform ? first : Color::white());
        const TextKey key{part.glyphs.text,
                          part.glyphs.font,
                          std::max(1, static_cast<int>(std::lround(part.glyphs.fontSize * pixelsPerUnit * 64))),
                          part.glyphs.bold,
                          part.glyphs.italic,
                          effectCopy || !uniform,
                          static_cast<std::uint32_t>(ink.r) << 16 | static_cast<std::uint32_t>(ink.g) << 8 | ink.b,
                          inkAlpha};
        const Cached* line = TextFor(key);
        if (!line || !line->texture || inkAlpha == 0)
            return;
        if (uniform)
            for (Vertex& v : vertices)
                v.color = {1, 1, 1, !oneAlpha ? v.color.a : Byte(groupAlpha) == 255 ? 1.0f : math::Clamp01(groupAlpha)};
        SDL_Texture* text = line->texture;
        // The texture is the line rounded up to whole pixels. An upright line is copied at that
        // size to the nearest whole pixel rather than stretched by a fraction of a pixel into
        // its box: a plain copy, many times faster.
        int tw = 0, th = 0;
        SDL_QueryTexture(text, nullptr, nullptr, &tw, &th);
        SnapToTexels(vertices, tw, th);
        Submit(text, vertices, indices);
        // The band lights the letters only, not their shadow or outline copies.
        if (shine && !effectCopy) {
            TextKey white = key;
            white.tintEmoji = true;
            white.rgb = 0xFFFFFF;
            if (const Cached* mask = TextFor(white); mask && mask->texture) {
                SDL_SetTextureBlendMode(mask->texture, SDL_BLENDMODE_ADD);
                DrawShine(mask->texture, vertices, indices, shineLocation, shineWidth);
                SDL_SetTextureBlendMode(mask->texture, SDL_BLENDMODE_BLEND);
            }
        }
        break;
    }
    }
}

// Adds a white band centred on `location` along the vertices' s values, cut out of the mesh itself
// so it never leaves the shape. The light is added because the white textures passed in carry the
// additive blend mode.
void SdlRenderer::DrawShine(SDL_Texture* white, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                            float location, float width)
{
    // A band without width would make `half` zero and divide by it below.
    if (!white || width <= 0)
        return;
    const float half = width * 0.5f;
    std::vector<Vertex> band;
    std::vector<int> bandIndices;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::vector<Vertex> triangle{vertices[static_cast<std::size_t>(indices[t])],
                                           vertices[static_cast<std::size_t>(indices[t + 1])],
                                           vertices[static_cast<std::size_t>(indices[t + 2])]};
        // The rising and the falling half of the band: brightness is linear in s within each.
        for (int side = 0; side < 2; ++side) {
            // With location 0.5 and width 0.25 the rising half covers s from 0.375 to 0.5 and the
            // falling one 0.5 to 0.625.
            const float from = side == 0 ? location - half : location;
            const float to = side == 0 ? location : location + half;
            auto piece = ClipPolygon(ClipPolygon(triangle, from, true), to, false);
            // The triangle misses this half of the band, or touches it in no more than a line.
            if (piece.size() < 3)
                continue;
            const int first = static_cast<int>(band.size());
            for (Vertex v : piece) {
                // Runs from 0 at the band's outer edge to 1 at its middle: in that example s =
                // 0.4375 gives 0.5. SDL interpolates the alpha in between.
                const float k = side == 0 ? (v.s - from) / half : (to - v.s) / half;
                v.color = {1, 1, 1, v.color.a * ShinePeak * math::Clamp01(k)};
                band.push_back(v);
            }
            // The piece is convex, so a fan from its first vertex fills it: four vertices from
            // index 0 give 0, 1, 2 and 0, 2, 3.
            for (int i = first + 1; i + 1 < static_cast<int>(band.size()); ++i)
                bandIndices.insert(bandIndices.end(), {first, i, i + 1});
        }
    }
    // When the band lies off the mesh both lists are empty, and Submit returns at once.
    Submit(white, band, bandIndices);
}

// Four corners of an upright rectangle whose texture runs across it: u changes from one end of
// a screen column to the other (an upright or mirrored picture keeps u along each column).
namespace {

template <typename Vertex> bool QuarterTurnedQuad(const std::vector<Vertex>& vertices, const std::vector<int>& indices)
{
    if (vertices.size() != 4 || indices.size() != 6)
        return false;
    float x0 = vertices[0].x, x1 = x0, y0 = vertices[0].y, y1 = y0;
    for (const auto& v : vertices)
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    float u[2] = {NAN, NAN};
    bool across = false;
    for (const auto& v : vertices) {
        if ((v.x != x0 && v.x != x1) || (v.y != y0 && v.y != y1))
            return false;
        float& seen = u[v.x == x0 ? 0 : 1];
        across = across || (!std::isnan(seen) && seen != v.u);
        seen = v.u;
    }
    return across;
}

} // namespace

// An axis-aligned quad of one colour whose texture coordinates line up with whole texels: what
// most of the UI is. SDL's software renderer copies such a rectangle several times faster than
// it rasterises the same two triangles.
bool SdlRenderer::DrawRect(SDL_Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                           bool opaque, const Coverage* coverage)
{
    if (vertices.size() != 4 || indices.size() != 6)
        return false;
    const Vertex& a = vertices[0];
    float x0 = a.x, x1 = a.x, y0 = a.y, y1 = a.y;
    for (const Vertex& v : vertices) {
        if (v.color.r != a.color.r || v.color.g != a.color.g || v.color.b != a.color.b || v.color.a != a.color.a)
            return false;
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    if (x1 - x0 < 1e-3f || y1 - y0 < 1e-3f)
        return false;
    // Every vertex on a corner, the texture coordinates a function of the corner.
    float u[2] = {-1, -1}, w[2] = {-1, -1};
    int corners = 0;
    for (const Vertex& v : vertices) {
        const int cx = v.x == x0 ? 0 : v.x == x1 ? 1 : -1;
        const int cy = v.y == y0 ? 0 : v.y == y1 ? 1 : -1;
        if (cx < 0 || cy < 0)
            return false;
        corners |= 1 << (cx * 2 + cy);
        if ((u[cx] >= 0 && u[cx] != v.u) || (w[cy] >= 0 && w[cy] != v.v))
            return false;
        u[cx] = v.u;
        w[cy] = v.v;
    }
    if (corners != 0xF)
        return false;
    // The two triangles must cover the rectangle.
    float area = 0;
    for (int t = 0; t < 6; t += 3) {
        const Vertex& p = vertices[static_cast<std::size_t>(indices[static_cast<std::size_t>(t)])];
        const Vertex& q = vertices[static_cast<std::size_t>(indices[static_cast<std::size_t>(t + 1)])];
        const Vertex& r = vertices[static_cast<std::size_t>(indices[static_cast<std::size_t>(t + 2)])];
        area += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    if (std::fabs(area - (x1 - x0) * (y1 - y0)) > 1e-2f * (x1 - x0) * (y1 - y0))
        return false;

    const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    // The pixels the rectangle covers, when its corners sit on whole pixels.
    const auto whole = [](float f) { return std::fabs(f - std::round(f)) < 1e-3f; };
    std::optional<SDL_Rect> pixels;
    if (whole(x0) && whole(y0) && whole(x1) && whole(y1))
        pixels = SDL_Rect{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                          static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0))};
    if (!texture) {
        const std::uint8_t alpha = Byte(a.color.a);
        BeforeDraw(alpha == 255 && pixels ? &*pixels : nullptr);
        SDL_SetRenderDrawColor(_renderer, Byte(a.color.r), Byte(a.color.g), Byte(a.color.b), alpha);
        // An opaque fill hides what is under it: the same picture without blending, several
        // times faster in software.
        if (alpha == 255)
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        const bool drawn = SDL_RenderFillRectF(_renderer, &dst) == 0;
        if (alpha == 255)
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        return drawn;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const float sx0 = std::min(u[0], u[1]) * tw, sx1 = std::max(u[0], u[1]) * tw;
    const float sy0 = std::min(w[0], w[1]) * th, sy1 = std::max(w[0], w[1]) * th;
    if (!whole(sx0) || !whole(sx1) || !whole(sy0) || !whole(sy1) || sx1 - sx0 < 0.5f || sy1 - sy0 < 0.5f)
        return false;
    const SDL_Rect src{static_cast<int>(std::lround(sx0)), static_cast<int>(std::lround(sy0)),
                       static_cast<int>(std::lround(sx1 - sx0)), static_cast<int>(std::lround(sy1 - sy0))};
    const int flip = (u[0] > u[1] ? SDL_FLIP_HORIZONTAL : 0) | (w[0] > w[1] ? SDL_FLIP_VERTICAL : 0);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    const bool blends = SDL_GetTextureBlendMode(texture, &blend) == 0 && blend == SDL_BLENDMODE_BLEND;
    const bool untinted = Byte(a.color.r) == 255 && Byte(a.color.g) == 255 && Byte(a.color.b) == 255;
    // The whole texture untinted at its own size: copied tile by tile, which skips its clear
    // tiles and does not blend its opaque ones. Left of or above the target, the renderer
    // rounds a piece's corner otherwise than the whole's.
    const bool ownSize = whole(dst.w) && whole(dst.h) && std::lround(dst.w) == tw && std::lround(dst.h) == th;
    if (coverage && blends && untinted && flip == 0 && src.x == 0 && src.y == 0 && src.w == tw && src.h == th && ownSize
        && (pixels || (x0 >= 0 && y0 >= 0))) {
        CopyCovered(texture, *coverage, tw, th, x0, y0, Byte(a.color.a));
        return true;
    }
    SDL_SetTextureColorMod(texture, Byte(a.color.r), Byte(a.color.g), Byte(a.color.b));
    SDL_SetTextureAlphaMod(texture, Byte(a.color.a));
    // Opaque texels at full alpha replace what is under them: blending would give the same
    // bytes, only slower.
    const bool replace = opaque && Byte(a.color.a) == 255 && blends;
    BeforeDraw(replace && pixels && pixels->w == src.w && pixels->h == src.h ? &*pixels : nullptr);
    if (replace)
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    const bool drawn = SDL_RenderCopyExF(_renderer, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip)) == 0;
    if (replace)
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    return drawn;
}

void SdlRenderer::Submit(SDL_Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                         bool opaque, const Coverage* coverage)
{
    if (vertices.empty() || indices.empty())
        return;
    if (DrawRect(texture, vertices, indices, opaque, coverage)) {
        ++_drawCalls;
        return;
    }
    BeforeDraw(nullptr);
    std::vector<SDL_Vertex> out;
    out.reserve(vertices.size());
    for (const Vertex& v : vertices)
        out.push_back({{v.x, v.y}, {Byte(v.color.r), Byte(v.color.g), Byte(v.color.b), Byte(v.color.a)}, {v.u, v.v}});
    // SDL's software renderer copies two triangles that fill an upright rectangle as an upright
    // picture, even when their texture runs along the other axis (a label turned a quarter).
    // Given one triangle at a time it rasterises them as they are.
    if (texture && QuarterTurnedQuad(vertices, indices)) {
        for (std::size_t t = 0; t < indices.size(); t += 3)
            SDL_RenderGeometry(_renderer, texture, out.data(), static_cast<int>(out.size()), indices.data() + t, 3);
        ++_drawCalls;
        return;
    }
    if (SDL_RenderGeometry(_renderer, texture, out.data(), static_cast<int>(out.size()), indices.data(),
                           static_cast<int>(indices.size()))
        == 0)
        ++_drawCalls;
}

void SdlRenderer::DrawParticles(const UIDrawItem& item)
{
    if (!SetClip(_renderer, item.clip, _height, _damage, _clipped))
        return;
    const ParticleSystem& system = *item.particles;
    const float groupAlpha = item.alpha;
    SDL_Texture* texture = nullptr;
    Rect uv{0, 0, 1, 1};
    if (system.material() && system.material()->mainTexture()) {
        texture = TextureFor(*system.material()->mainTexture());
    } else if (system.sprite()) {
        texture = TextureFor(*system.sprite()->texture());
        uv = system.sprite()->uv();
    } else {
        texture = ParticleDisc();
    }
    // The system's scale (a canvas's scale factor included) applies around the emitter, so
    // effects keep their size against the UI at any window size.
    const Transform* t = system.transform();
    const Vector3 origin = t->position();
    const float scale = item.scale;
    std::vector<Vertex> vertices;
    const std::vector<int> indices{0, 1, 2, 2, 3, 0};
    for (const Particle& p : system.particles()) {
        vertices.clear();
        const Vector3 c = origin + (p.position - origin) * scale;
        const float h = p.size * scale * 0.5f;
        Color color = p.color;
        color.a *= groupAlpha;
        const float x = c.x, y = _height - c.y;
        vertices.push_back({x - h, y - h, color, uv.xMin(), uv.yMin(), 0});
        vertices.push_back({x + h, y - h, color, uv.xMax(), uv.yMin(), 0});
        vertices.push_back({x + h, y + h, color, uv.xMax(), uv.yMax(), 0});
        vertices.push_back({x - h, y + h, color, uv.xMin(), uv.yMax(), 0});
        Submit(texture, vertices, indices);
    }
}

SDL_Texture* SdlRenderer::TextureFor(const Texture& texture, Variant variant, float blur)
{
    const Cached* c = CachedTexture(texture, variant, blur);
    return c ? c->texture : nullptr;
}

const SdlRenderer::Cached* SdlRenderer::CachedTexture(const Texture& texture, Variant variant, float blur)
{
    const EffectKey key{texture.uid(), variant, variant == Variant::Blur ? static_cast<int>(std::lround(blur * 100)) : 0};
    Cached& c = _textures[key];
    Use(c);
    if (c.texture && c.version == texture.version())
        return &c;

    std::vector<Color32> converted;
    const Color32* pixels = texture.pixels().data();
    if (variant == Variant::Blur) {
        converted = Blur(texture, blur);
        pixels = converted.data();
    } else if (variant == Variant::White) {
        converted.assign(texture.pixels().begin(), texture.pixels().end());
        for (Color32& p : converted)
            p = {255, 255, 255, p.a};
        pixels = converted.data();
    }
    c.texture = Upload(_renderer, c.texture, pixels, texture.width(), texture.height(),
                       variant == Variant::White ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    if (!c.texture) {
        Log::Error("Can not upload texture \"" + texture.name() + "\": " + SDL_GetError());
        _textures.erase(key);
        return nullptr;
    }
    c.version = texture.version();
    c.coverage = Coverage::Of(&pixels[0].r, texture.width(), texture.height());
    return &c;
}

const SdlRenderer::Cached* SdlRenderer::TextFor(const TextKey& key)
{
    auto it = _texts.find(key);
    if (it != _texts.end()) {
        Use(it->second);
        return &it->second;
    }
    const Color32 ink{static_cast<std::uint8_t>(key.rgb >> 16), static_cast<std::uint8_t>(key.rgb >> 8),
                      static_cast<std::uint8_t>(key.rgb), 255};
    const FontSet::LineImage line = FontSet::Shared().Render(key.text, key.font, static_cast<float>(key.size64) / 64.0f,
                                                             key.bold, key.italic, ink, key.tintEmoji);
    Cached entry;
    Use(entry);
    std::vector<Color32> pixels = line.pixels;
    if (key.alpha != 255)
        for (Color32& p : pixels)
            p.a = static_cast<std::uint8_t>((p.a * key.alpha + 127) / 255);
    if (line.width > 0 && line.height > 0)
        entry.texture = Upload(_renderer, nullptr, pixels.data(), line.width, line.height, SDL_BLENDMODE_BLEND);
    // Lines that drew nothing are remembered too, so they are not tried every frame.
    return &(_texts[key] = entry);
}

// Made on first use and kept until the destructor. Its additive mode turns shapes drawn with it
// into added light; if the upload fails it stays null and the next call tries again.
SDL_Texture* SdlRenderer::WhitePixel()
{
    if (!_white) {
        const Color32 white{255, 255, 255, 255};
        _white = Upload(_renderer, nullptr, &white, 1, 1, SDL_BLENDMODE_ADD);
    }
    return _white;
}

SDL_Texture* SdlRenderer::ParticleDisc()
{
    if (!_disc) {
        // A soft white dot for systems without a sprite or texture.
        constexpr int Size = 32;
        std::vector<Color32> pixels(Size * Size);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x) {
                // Maps pixel centres to -1 to 1: column 0 gives -0.96875 and column 16 gives
                // 0.03125, so the dot is symmetric.
                const float dx = (x + 0.5f) / Size * 2 - 1, dy = (y + 0.5f) / Size * 2 - 1;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Alpha falls with the square of the distance: 0.75 halfway out and 0 at the rim.
                // The corners would go negative, which Byte clamps to 0.
                pixels[static_cast<std::size_t>(y) * Size + x] = {255, 255, 255, Byte(1 - d * d)};
            }
        _disc = Upload(_renderer, nullptr, pixels.data(), Size, Size, SDL_BLENDMODE_BLEND);
    }
    return _disc;
}

} // namespace engine
