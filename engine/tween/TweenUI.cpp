// Tweens of UI properties. They are owned by the component's game object, so Cancel(object)
// stops them, and they also stop when the component alone is destroyed.

#include "engine/tween/Tween.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <stdexcept>

namespace engine {

namespace {

// Tween actions get the target back as a plain Object*. The downcast is unchecked, so a getter and
// setter may use it only because the same call passed a component of that very type as the target.
RectTransform* RectOf(Object* o) { return static_cast<RectTransform*>(o); }
Graphic* GraphicOf(Object* o) { return static_cast<Graphic*>(o); }

// Takes the component's owner before Property is called, so a null component throws here instead
// of being dereferenced.
template <typename T> GameObject* OwnerOf(T* component)
{
    if (!component)
        throw std::invalid_argument("tween of a null component");
    return component->gameObject();
}

} // namespace

ValueTween<Vector2> Tween::MoveAnchored(RectTransform* rect, Vector2 to, float seconds)
{
    // T is spelled out because a lambda turns into the function pointer Property takes only when T
    // is not being deduced. For the same conversion the lambdas must capture nothing, so
    // everything they need comes from the object passed in.
    return Property<Vector2>(
        OwnerOf(rect), rect, [](Object* o) { return RectOf(o)->anchoredPosition(); },
        [](Object* o, Vector2 v) { RectOf(o)->anchoredPosition(v); }, to, seconds);
}

ValueTween<float> Tween::MoveAnchoredX(RectTransform* rect, float to, float seconds)
{
    // The setter reads y afresh on each write, so a MoveAnchoredY tween can run on the same rect
    // at the same time without either undoing the other.
    return Property<float>(
        OwnerOf(rect), rect, [](Object* o) { return RectOf(o)->anchoredPosition().x; },
        [](Object* o, float v) { RectOf(o)->anchoredPosition({v, RectOf(o)->anchoredPosition().y}); }, to, seconds);
}

ValueTween<float> Tween::MoveAnchoredY(RectTransform* rect, float to, float seconds)
{
    return Property<float>(
        OwnerOf(rect), rect, [](Object* o) { return RectOf(o)->anchoredPosition().y; },
        [](Object* o, float v) { RectOf(o)->anchoredPosition({RectOf(o)->anchoredPosition().x, v}); }, to, seconds);
}

ValueTween<Vector2> Tween::Size(RectTransform* rect, Vector2 to, float seconds)
{
    return Property<Vector2>(
        OwnerOf(rect), rect, [](Object* o) { return RectOf(o)->sizeDelta(); },
        [](Object* o, Vector2 v) { RectOf(o)->sizeDelta(v); }, to, seconds);
}

ValueTween<engine::Color> Tween::Color(Graphic* graphic, engine::Color to, float seconds)
{
    // The type is written engine::Color because inside Tween the bare name means this function.
    return Property<engine::Color>(
        OwnerOf(graphic), graphic, [](Object* o) { return GraphicOf(o)->color(); },
        [](Object* o, engine::Color v) { GraphicOf(o)->color(v); }, to, seconds);
}

ValueTween<float> Tween::Alpha(Graphic* graphic, float to, float seconds)
{
    return Property<float>(
        OwnerOf(graphic), graphic, [](Object* o) { return GraphicOf(o)->color().a; },
        [](Object* o, float v) {
            // Red, green and blue are read at the moment of writing, so a colour set from
            // elsewhere during the fade is kept and just its alpha is replaced.
            engine::Color c = GraphicOf(o)->color();
            c.a = v;
            GraphicOf(o)->color(c);
        },
        to, seconds);
}

ValueTween<float> Tween::Alpha(CanvasGroup* group, float to, float seconds)
{
    return Property<float>(
        OwnerOf(group), group, [](Object* o) { return static_cast<CanvasGroup*>(o)->alpha(); },
        [](Object* o, float v) { static_cast<CanvasGroup*>(o)->alpha(v); }, to, seconds);
}

} // namespace engine
