/*
 * Turns existing boxes into self-arranging rows or columns by attaching engine layout components,
 * with Row and Column differing only in the group type they pass to Stack.
 */
#include "uikit/Layouts.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace uikit {

namespace {

// Copies the style's values into a newly added group, so changing the StackStyle afterwards does
// not affect the box.
template <typename Group> Group* Stack(engine::RectTransform* box, const StackStyle& style)
{
    auto* group = box->gameObject()->AddComponent<Group>();
    group->spacing(style.spacing);
    // Passed by position as left, right, top, bottom; swapped entries would still compile and only
    // misplace the children.
    group->padding({style.padding.left, style.padding.right, style.padding.top, style.padding.bottom});
    group->childAlignment(style.alignment);
    // One flag drives both axes, so a stack cannot control only its children's width through the
    // style.
    group->childControlWidth(style.controlChildSize);
    group->childControlHeight(style.controlChildSize);
    group->childForceExpandWidth(style.expand);
    group->childForceExpandHeight(style.expand);
    return group;
}

} // namespace

engine::HorizontalLayoutGroup* Row(engine::RectTransform* box, const StackStyle& style)
{
    return Stack<engine::HorizontalLayoutGroup>(box, style);
}

engine::VerticalLayoutGroup* Column(engine::RectTransform* box, const StackStyle& style)
{
    return Stack<engine::VerticalLayoutGroup>(box, style);
}

// Each call adds another LayoutElement instead of looking for an existing one; keep the returned
// pointer to adjust the wishes later.
engine::LayoutElement* Prefer(engine::RectTransform* child, engine::Vector2 size, bool flexible)
{
    auto* element = child->gameObject()->AddComponent<engine::LayoutElement>();
    element->preferredWidth(size.x);
    element->preferredHeight(size.y);
    // When not flexible, both weights stay at the component's own defaults.
    if (flexible) {
        element->flexibleWidth(1);
        element->flexibleHeight(1);
    }
    return element;
}

} // namespace uikit
