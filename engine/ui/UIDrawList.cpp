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

namespace {

// The alpha of every group node, parents first, as CanvasGroup::Resolve gives it.
std::vector<float> GroupAlphas(const UIDrawOrder& order)
{
    std::vector<float> alphas(order.groups.size(), 1.0f);
    for (std::size_t i = 0; i < order.groups.size(); ++i) {
        const UIDrawOrder::GroupNode& node = order.groups[i];
        float alpha = 1;
        bool stop = false;
        for (const Ref<CanvasGroup>& ref : node.groups) {
            const CanvasGroup* g = ref.get();
            if (!g || !g->isActiveAndEnabled())
                continue;
            alpha *= g->alpha();
            stop = stop || g->ignoreParentGroups();
        }
        if (!stop && node.parent >= 0)
            alpha *= alphas[static_cast<std::size_t>(node.parent)];
        alphas[i] = alpha;
    }
    return alphas;
}

// The clip of every mask node, parents first, as RectMask2D::Resolve gives it.
std::vector<std::optional<Rect>> MaskClips(const UIDrawOrder& order)
{
    std::vector<std::optional<Rect>> clips(order.masks.size());
    for (std::size_t i = 0; i < order.masks.size(); ++i) {
        const UIDrawOrder::MaskNode& node = order.masks[i];
        std::optional<Rect> clip;
        if (node.parent >= 0)
            clip = clips[static_cast<std::size_t>(node.parent)];
        if (const RectMask2D* mask = node.mask.get(); mask && mask->isActiveAndEnabled()) {
            const auto corners = mask->rectTransform()->GetWorldCorners();
            float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
            for (const Vector3& c : corners) {
                x0 = std::min(x0, c.x);
                y0 = std::min(y0, c.y);
                x1 = std::max(x1, c.x);
                y1 = std::max(y1, c.y);
            }
            if (clip) {
                x0 = std::max(x0, clip->xMin());
                y0 = std::max(y0, clip->yMin());
                x1 = std::min(x1, clip->xMax());
                y1 = std::min(y1, clip->yMax());
            }
            clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        clips[i] = clip;
    }
    return clips;
}

} // namespace

std::vector<UIDrawItem> BuildUIDrawList()
{
    Canvas::ForceUpdateCanvases();
    const UIDrawOrder& order = Canvas::DrawOrder();
    const std::vector<float> alphas = GroupAlphas(order);
    const std::vector<std::optional<Rect>> clips = MaskClips(order);
    std::vector<UIDrawItem> items;
    items.reserve(order.entries.size());
    for (const UIDrawOrder::Entry& entry : order.entries) {
        const float alpha = entry.group >= 0 ? alphas[static_cast<std::size_t>(entry.group)] : 1.0f;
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

} // namespace engine
