#include "engine/ui/UIDrawList.h"

#include "engine/core/Log.h"
#include "engine/media/Material.h"
#include "engine/media/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <utility>

namespace engine {

std::vector<UIDrawItem> BuildUIDrawList()
{
    Canvas::ForceUpdateCanvases();
    const UIDrawOrder& order = Canvas::DrawOrder();
    const std::vector<CanvasGroup::State> groups = order.ResolveGroups();
    const std::vector<std::optional<Rect>> clips = order.ResolveClips();
    std::vector<UIDrawItem> items;
    items.reserve(order.entries.size());
    for (const UIDrawOrder::Entry& entry : order.entries) {
        const float alpha = entry.group >= 0 ? groups[static_cast<std::size_t>(entry.group)].alpha : 1.0f;
        if (alpha <= 0)
            continue;
        const std::optional<Rect> clip =
            entry.mask >= 0 ? clips[static_cast<std::size_t>(entry.mask)] : std::optional<Rect>{};
        if (clip && (clip->width <= 0 || clip->height <= 0))
            continue;
        const Canvas* canvas = entry.sortingCanvas.get();

        if (entry.particles.id().generation != 0) {
            const ParticleSystem* ps = entry.particles.get();
            if (!ps || !ps->isActiveAndEnabled() || ps->particleCount() == 0)
                continue;
            UIDrawItem item;
            item.particles = ps;
            item.canvas = canvas;
            item.sortingOrder = canvas ? canvas->sortingOrder() : 0;
            item.alpha = alpha;
            item.clip = clip;
            item.scale = std::fabs(ps->transform()->lossyScale().x);
            items.push_back(std::move(item));
            continue;
        }

        const Graphic* g = entry.graphic.get();
        if (!g || !canvas || !g->isActiveAndEnabled())
            continue;
        UIDrawItem item;
        item.graphic = g;
        item.canvas = canvas;
        item.sortingOrder = canvas->sortingOrder();
        RectTransform* rt = g->rectTransform();
        item.worldCorners = rt->GetWorldCorners();
        const Color tint = g->tintColor();
        item.color = g->color() * tint;
        item.alpha = alpha;
        item.material = g->material();
        item.clip = clip;
        item.scale = std::fabs(rt->lossyScale().y);
        try {
            item.mesh = g->BuildMesh();
        } catch (const std::exception& e) {
            // One broken graphic (bad scene data) must not blank the whole UI; say so once.
            static std::set<std::pair<std::uint32_t, std::uint32_t>> reported;
            if (reported.insert({g->id().slot, g->id().generation}).second)
                Log::Exception(e, g);
            continue;
        }
        const Matrix4x4 toWorld = rt->localToWorldMatrix();
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        for (UIMeshPart& part : item.mesh.parts)
            for (UIVertex& v : part.vertices) {
                v.position = toWorld.MultiplyPoint(v.position);
                v.color = v.color * tint;
                v.color.a *= alpha;
                x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
                y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
            }
        // Parts no 8-bit target would show cost the renderer a full pass over their pixels.
        std::erase_if(item.mesh.parts, [](const UIMeshPart& part) {
            return std::all_of(part.vertices.begin(), part.vertices.end(),
                               [](const UIVertex& v) { return v.color.a < InvisibleAlpha; });
        });
        if (item.mesh.parts.empty())
            continue;
        if (clip && (x1 <= clip->xMin() || x0 >= clip->xMax() || y1 <= clip->yMin() || y0 >= clip->yMax()))
            continue;
        items.push_back(std::move(item));
    }
    return items;
}

namespace {

// 64-bit multiply-xor over whole words: the fingerprint is taken every frame.
struct Mix {
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    void Add(std::uint64_t v)
    {
        h = (h ^ v) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
    }
    void Add(float v)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        Add(std::uint64_t{bits});
    }
    void Add(const void* p) { Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
    void Add(const std::string& text)
    {
        Add(std::uint64_t{text.size()});
        for (std::size_t i = 0; i < text.size(); i += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + i, std::min<std::size_t>(8, text.size() - i));
            Add(word);
        }
    }
    void Add(Color c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
};

} // namespace

std::uint64_t Fingerprint(const UIDrawItem& item)
{
    Mix m;
    m.Add(item.graphic);
    m.Add(item.particles);
    m.Add(item.canvas);
    m.Add(static_cast<std::uint64_t>(item.sortingOrder));
    for (const Vector3& c : item.worldCorners)
        m.Add(c.x), m.Add(c.y);
    m.Add(item.color);
    m.Add(item.alpha);
    m.Add(item.scale);
    m.Add(std::uint64_t{item.clip.has_value()});
    if (item.clip)
        m.Add(item.clip->x), m.Add(item.clip->y), m.Add(item.clip->width), m.Add(item.clip->height);
    const Material* material = item.particles ? item.particles->material().get() : item.material.get();
    m.Add(material);
    if (material) {
        m.Add(material->shader().get());
        for (std::size_t i = 0; i < material->shader()->effect().inputs.size(); ++i)
            m.Add(material->EffectInput(i));
        if (const auto& texture = material->mainTexture())
            m.Add(texture->uid()), m.Add(texture->version());
    }
    if (item.particles) {
        const ParticleSystem& ps = *item.particles;
        if (ps.sprite() && ps.sprite()->texture())
            m.Add(ps.sprite()->texture()->uid()), m.Add(ps.sprite()->texture()->version());
        const Vector3 origin = ps.transform()->position();
        m.Add(origin.x), m.Add(origin.y);
        for (const Particle& p : ps.particles())
            m.Add(p.position.x), m.Add(p.position.y), m.Add(p.size), m.Add(p.color);
    }
    for (const UIMeshPart& part : item.mesh.parts) {
        m.Add(static_cast<std::uint64_t>(part.source));
        if (part.texture)
            m.Add(part.texture->uid()), m.Add(part.texture->version());
        if (part.source == UIMeshPart::Source::Text) {
            m.Add(part.glyphs.text), m.Add(part.glyphs.font), m.Add(part.glyphs.fontSize);
            m.Add(std::uint64_t{part.glyphs.bold} | std::uint64_t{part.glyphs.italic} << 1);
        }
        m.Add(std::uint64_t{part.vertices.size()});
        for (const UIVertex& v : part.vertices)
            m.Add(v.position.x), m.Add(v.position.y), m.Add(v.color), m.Add(v.uv.x), m.Add(v.uv.y);
        for (std::uint32_t i : part.indices)
            m.Add(std::uint64_t{i});
    }
    return m.h;
}

Rect Bounds(const UIDrawItem& item)
{
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    const auto add = [&](float x, float y) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    };
    if (item.particles) {
        // Drawn as squares of their size around the emitter, scaled by the system's scale.
        const Vector3 origin = item.particles->transform()->position();
        for (const Particle& p : item.particles->particles()) {
            const Vector3 c = origin + (p.position - origin) * item.scale;
            const float h = p.size * item.scale * 0.5f;
            add(c.x - h, c.y - h), add(c.x + h, c.y + h);
        }
    }
    for (const UIMeshPart& part : item.mesh.parts)
        for (const UIVertex& v : part.vertices)
            add(v.position.x, v.position.y);
    if (item.clip) {
        x0 = std::max(x0, item.clip->xMin()), x1 = std::min(x1, item.clip->xMax());
        y0 = std::max(y0, item.clip->yMin()), y1 = std::min(y1, item.clip->yMax());
    }
    if (!(x1 > x0 && y1 > y0))
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace engine
