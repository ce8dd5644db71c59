/*
 * Works out the group state and the mask clip for a single object by walking from it up to the
 * root, combining what each level adds. Nothing is kept between calls, so each one costs a full
 * walk.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Cast.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Starts from a neutral state, which is also the result for a null object or one without groups.
CanvasGroup::State CanvasGroup::Resolve(const GameObject* object)
{
    State state;
    for (const GameObject* o = object; o; ) {
        bool stop = false;
        for (auto& c : o->components()) {
            auto* g = Cast<CanvasGroup>(c.get());
            if (!g || !g->_counted)
                continue;
            state.alpha *= g->_alpha;
            state.interactable = state.interactable && g->_interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->_blocksRaycasts;
            stop = stop || g->_ignoreParentGroups;
        }
        // Tested after all the object's groups were combined, so the group that ignores its
        // parents still counts itself, as do others beside it.
        if (stop)
            break;
        Transform* parent = o->transform()->parent();
        o = parent ? parent->gameObject() : nullptr;
    }
    return state;
}

std::optional<Rect> RectMask2D::Resolve(const GameObject* object)
{
    std::optional<Rect> clip;
    for (const GameObject* o = object; o; ) {
        if (auto* mask = o->GetComponent<RectMask2D>(); mask && mask->isActiveAndEnabled()) {
            const auto corners = mask->rectTransform()->GetWorldCorners();
            float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
            for (const Vector3& c : corners) {
                x0 = std::min(x0, c.x);
                y0 = std::min(y0, c.y);
                x1 = std::max(x1, c.x);
                y1 = std::max(y1, c.y);
            }
            // Each further mask can only shrink the clip gathered so far.
            if (clip) {
                x0 = std::max(x0, clip->xMin());
                y0 = std::max(y0, clip->yMin());
                x1 = std::min(x1, clip->xMax());
                y1 = std::min(y1, clip->yMax());
            }
            clip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        Transform* parent = o->transform()->parent();
        o = parent ? parent->gameObject() : nullptr;
    }
    return clip;
}

} // namespace engine
