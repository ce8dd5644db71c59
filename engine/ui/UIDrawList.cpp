/*
 * Flattens the canvases' draw order into the list the renderer consumes. Group alphas and mask
 * clips are resolved once for the whole order, and each entry looks its own up by index. An entry
 * then becomes either a particle item, which only refers to its system, or a graphic item, whose
 * mesh is built, moved to screen space, coloured and culled here. Entries are skipped but not
 * reordered, so the order of the canvases' list survives.
 */
#include "engine/ui/UIDrawList.h"

#include "engine/core/Log.h"
#include "engine/media/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace engine {

std::vector<UIDrawItem> BuildUIDrawList()
{
    // Must come before the order is read, so that the list is built from updated canvases.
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
        // No clip means unclipped, whereas a clip of zero width or height hides everything under
        // it.
        if (clip && (clip->width <= 0 || clip->height <= 0))
            continue;
        const Canvas* canvas = entry.sortingCanvas.get();

        // Tests the stored id rather than the pointer, so an entry whose particle system has since
        // gone is skipped below instead of being taken for a graphic.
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
            // The absolute value keeps the scale positive for mirrored objects.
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
            // insert reports true only the first time, so a graphic that fails on each build is
            // logged once.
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
                // A vertex alpha of 1 with a tint alpha of 0.5 under a group alpha of 0.5 ends as
                // 0.25. item.alpha still holds the group's 0.5, already included here.
                v.color.a *= alpha;
                x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
                y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
            }
        // Parts no 8-bit target would show cost the renderer a full pass over their pixels.
        std::erase_if(item.mesh.parts, [](const UIMeshPart& part) {
            // A part without vertices goes too, since all_of is true for an empty range.
            return std::all_of(part.vertices.begin(), part.vertices.end(),
                               [](const UIVertex& v) { return v.color.a < InvisibleAlpha; });
        });
        if (item.mesh.parts.empty())
            continue;
        // Merely touching the edge counts as outside: with a clip from x = 100, a graphic ending
        // at 100 is dropped.
        if (clip && (x1 <= clip->xMin() || x0 >= clip->xMax() || y1 <= clip->yMin() || y0 >= clip->yMax()))
            continue;
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace engine
