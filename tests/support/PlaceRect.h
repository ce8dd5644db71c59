#pragma once
// A rectangle anchored and pivoted at its parent's lower-left corner, so that `r` reads in the
// parent's units from that corner: screen pixels under a root canvas.

#include "engine/ui/RectTransform.h"

#include <string>

inline engine::RectTransform* PlaceRect(const std::string& name, engine::Transform* parent, engine::Rect r)
{
    engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
    rt->anchorMin({0, 0});
    rt->anchorMax({0, 0});
    rt->pivot({0, 0});
    rt->sizeDelta(r.size());
    rt->anchoredPosition(r.position());
    return rt;
}
