/*
 * Gathers what the UI draws into a flat list, and gives each item a fingerprint and a screen
 * rectangle. BuildUIDrawList brings the canvases up to date, resolves group alphas and mask clips
 * once for the whole draw order, then walks the entries, dropping those that would show nothing.
 * The kept items stay in the order of the entries. Fingerprint and Bounds read a finished item,
 * but also reach through its raw pointers to live particle systems, so those objects must outlive
 * the item's use.
 */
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
    // Must come before the draw order is read, so that the entries and rectangles below reflect
    // this update.
    Canvas::ForceUpdateCanvases();
    const UIDrawOrder& order = Canvas::DrawOrder();
    const std::vector<CanvasGroup::State> groups = order.ResolveGroups();
    const std::vector<std::optional<Rect>> clips = order.ResolveClips();
    std::vector<UIDrawItem> items;
    items.reserve(order.entries.size());
    for (const UIDrawOrder::Entry& entry : order.entries) {
        // Group and mask are indices into the resolved lists; a negative one means none, giving
        // full alpha here and no clip below.
        const float alpha = entry.group >= 0 ? groups[static_cast<std::size_t>(entry.group)].alpha : 1.0f;
        if (alpha <= 0)
            continue;
        const std::optional<Rect> clip =
            entry.mask >= 0 ? clips[static_cast<std::size_t>(entry.mask)] : std::optional<Rect>{};
        if (clip && (clip->width <= 0 || clip->height <= 0))
            continue;
        const Canvas* canvas = entry.sortingCanvas.get();

        // Tests the stored id rather than the pointer: an entry whose particle system has since
        // been destroyed still lands in this branch and is skipped, instead of being taken for a
        // graphic.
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
            // The absolute value keeps the scale positive when the object is mirrored by a
            // negative scale.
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
        item.tint = tint;
        item.toWorld = rt->localToWorldMatrix();
        try {
            item.screenMesh = g->ScreenMesh(item.toWorld, tint, alpha);
        } catch (const std::exception& e) {
            // One broken graphic (bad scene data) must not blank the whole UI; say so once.
            static std::set<std::pair<std::uint32_t, std::uint32_t>> reported;
            // The generation is part of the key, so a new graphic that reuses the slot of a
            // reported one gets its own report.
            if (reported.insert({g->id().slot, g->id().generation}).second)
                Log::Exception(e, g);
            continue;
        }
        const UIScreenMesh& screen = *item.screenMesh;
        // A mesh of no area (a pop-up scaled to nothing) covers no pixel.
        if (screen.mesh.parts.empty() || screen.bounds.width <= 0 || screen.bounds.height <= 0)
            continue;
        const Rect& b = screen.bounds;
        // Touching edges count as outside: with a clip from x 0 to 100, a mesh starting at exactly
        // 100 is left out.
        if (clip && (b.xMax() <= clip->xMin() || b.xMin() >= clip->xMax() || b.yMax() <= clip->yMin() || b.yMin() >= clip->yMax()))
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
        // The multiplication between words makes their order count, so the same values added in
        // another order give another result.
        h = (h ^ v) * 0xBF58476D1CE4E5B9ull;
        // A product carries bits only upwards; this folds the high ones back into the low ones.
        h ^= h >> 29;
    }
    void Add(float v)
    {
        std::uint32_t bits;
        // Takes the exact bit pattern, so 0 and -0 differ although they compare equal.
        std::memcpy(&bits, &v, sizeof bits);
        Add(std::uint64_t{bits});
    }
    void Add(const void* p) { Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
    void Add(const std::string& text)
    {
        // The last word is padded with zero bytes, so the length must go in too: "a" and "a"
        // followed by a zero byte would otherwise mix the same word.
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
    // Records whether there is a clip before its numbers, so an item without one does not simply
    // run on into the next fields.
    m.Add(std::uint64_t{item.clip.has_value()});
    if (item.clip)
        m.Add(item.clip->x), m.Add(item.clip->y), m.Add(item.clip->width), m.Add(item.clip->height);
    // BuildUIDrawList leaves the item's material null for particles, so theirs is read from the
    // system itself.
    const Material* material = item.particles ? item.particles->material().get() : item.material.get();
    m.Add(material);
    if (material) {
        // A material can change while its address stays the same, so its shader, effect inputs and
        // texture version are added beside the pointer.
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
        // Bounds scales particle positions about this point, so it counts even when the particles
        // themselves have not moved.
        const Vector3 origin = ps.transform()->position();
        m.Add(origin.x), m.Add(origin.y);
        for (const Particle& p : ps.particles())
            m.Add(p.position.x), m.Add(p.position.y), m.Add(p.size), m.Add(p.color);
    }
    // The screen mesh's version stands for its vertices, texts and texture references; the
    // textures' pixels can change under it.
    if (item.screenMesh) {
        m.Add(item.screenMesh->version);
        for (const UIMeshPart& part : item.screenMesh->mesh.parts)
            if (part.texture)
                m.Add(part.texture->uid()), m.Add(part.texture->version());
    }
    return m.h;
}

Rect Bounds(const UIDrawItem& item)
{
    // Starts inside out, so the first point sets all four edges, and an item that adds no point
    // fails the test at the end and gives an empty rectangle.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    const auto add = [&](float x, float y) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    };
    if (item.particles) {
        // Drawn as squares of their size around the emitter, scaled by the system's scale.
        const Vector3 origin = item.particles->transform()->position();
        for (const Particle& p : item.particles->particles()) {
            // With the emitter at x 100, a particle at 110 and a scale of 2, the centre is 120; a
            // size of 8 gives a half side of 8, so it spans 112 to 128.
            const Vector3 c = origin + (p.position - origin) * item.scale;
            const float h = p.size * item.scale * 0.5f;
            add(c.x - h, c.y - h), add(c.x + h, c.y + h);
        }
    }
    if (item.screenMesh && item.screenMesh->bounds.width >= 0 && !item.screenMesh->mesh.parts.empty()) {
        const Rect& b = item.screenMesh->bounds;
        add(b.xMin(), b.yMin()), add(b.xMax(), b.yMax());
    }
    if (item.clip) {
        x0 = std::max(x0, item.clip->xMin()), x1 = std::min(x1, item.clip->xMax());
        y0 = std::max(y0, item.clip->yMin()), y1 = std::min(y1, item.clip->yMax());
    }
    // Also reached when the clip and the content do not overlap, since the intersection then has
    // its edges crossed or equal.
    if (!(x1 > x0 && y1 > y0))
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace engine
