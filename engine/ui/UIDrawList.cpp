#include "engine/ui/UIDrawList.h"

#include "engine/core/Log.h"

#include <set>
#include <utility>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

std::vector<UIDrawItem> BuildUIDrawList()
{
    Canvas::ForceUpdateCanvases();
    std::vector<UIDrawItem> items;
    for (const Canvas::DrawEntry& entry : Canvas::GraphicsInDrawOrder()) {
        const Graphic* g = entry.graphic;
        const CanvasGroup::State group = CanvasGroup::Resolve(g->gameObject());
        if (group.alpha <= 0)
            continue;
        const auto clip = RectMask2D::Resolve(g->gameObject());
        if (clip && (clip->width <= 0 || clip->height <= 0))
            continue;

        UIDrawItem item;
        item.graphic = g;
        item.canvas = entry.sortingCanvas;
        item.sortingOrder = entry.sortingCanvas->sortingOrder();
        RectTransform* rt = g->rectTransform();
        item.worldCorners = rt->GetWorldCorners();
        const Color tint = g->tintColor();
        item.color = g->color() * tint;
        item.alpha = group.alpha;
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
        for (UIMeshPart& part : item.mesh.parts)
            for (UIVertex& v : part.vertices) {
                v.position = toWorld.MultiplyPoint(v.position);
                v.color = v.color * tint;
                v.color.a *= group.alpha;
            }
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace engine
