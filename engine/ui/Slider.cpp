/*
 * Keeps a value within a range and draws it through the anchors of a fill and a handle, or through
 * the fill amount of a filled image. Changes to the range end in Set, which clamps, redraws and
 * then notifies. Pointer input goes from UpdateDrag through normalizedValue, where the position
 * along the slider becomes a value, while OnMove steps the value directly.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine {

void Slider::minValue(float value)
{
    if (_minValue == value)
        return;
    _minValue = value;
    // Applies the current value to the new range. With a value of 8, lowering the maximum from 10
    // to 5 gives 5 and raises the event; raising it to 20 keeps 8 and only moves the visuals from
    // 0.8 to 0.4.
    Set(_value, true);
}

void Slider::maxValue(float value)
{
    if (_maxValue == value)
        return;
    _maxValue = value;
    Set(_value, true);
}

void Slider::wholeNumbers(bool value)
{
    if (_wholeNumbers == value)
        return;
    _wholeNumbers = value;
    Set(_value, true);
}

void Slider::direction(Direction value)
{
    _direction = value;
    UpdateVisuals();
}

void Slider::fillRect(RectTransform* value)
{
    _fillRect = value;
    UpdateVisuals();
}

void Slider::handleRect(RectTransform* value)
{
    _handleRect = value;
    UpdateVisuals();
}

float Slider::ClampValue(float v) const
{
    // std::clamp needs its bounds in order, and the minimum may be the larger one: 10 to 0 still
    // limits the value to 0 through 10.
    v = std::clamp(v, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
    return _wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify)
{
    // NaN would pass through the clamp and compare as changed every time.
    if (std::isnan(v))
        return;
    const float clamped = ClampValue(v);
    const bool changed = clamped != _value;
    _value = clamped;
    // Also when the value stays: a new range moves it along the slider all the same.
    UpdateVisuals();
    // Raised last, so listeners find the value stored and the visuals updated.
    if (changed && notify)
        onValueChanged.Raise(clamped);
}

float Slider::normalizedValue() const
{
    // An empty range would divide by zero. A reversed one works: 7 in 10 to 0 is -3 / -10 = 0.3.
    if (_minValue == _maxValue)
        return 0;
    return math::Clamp01((value() - _minValue) / (_maxValue - _minValue));
}

void Slider::normalizedValue(float v) { value(math::Lerp(_minValue, _maxValue, math::Clamp01(v))); }

bool Slider::OnMove(MoveDirection direction)
{
    if (!IsActive() || !IsInteractable())
        return false;
    const bool horizontal = direction == MoveDirection::Left || direction == MoveDirection::Right;
    if (horizontal != (axis() == 0))
        return false;
    // Towards the end the fill grows to.
    const bool forward = direction == MoveDirection::Right || direction == MoveDirection::Up;
    // A tenth of the range, so 5 for 0 to 50. When reversed, Right and Up subtract the step.
    const float step = _wholeNumbers ? 1.0f : (_maxValue - _minValue) / 10;
    const float before = _value;
    value(_value + ((forward != reversed()) ? step : -step));
    // False at the end of the range, where clamping leaves the value as it was.
    return _value != before;
}

void Slider::OnEnable()
{
    Selectable::OnEnable();
    // Brings the stored value into range and draws it without raising the event.
    Set(_value, false);
}

void Slider::UpdateVisuals()
{
    const float n = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = _fillRect.get()) {
        Image* image = fill->GetComponent<Image>();
        if (image && image->type() == Image::Type::Filled) {
            image->fillAmount(n);
        } else {
            // Only the slider's own axis is changed. At 0.3 the fill spans 0 to 0.3, or 0.7 to 1
            // when reversed.
            Vector2 min = fill->anchorMin(), max = fill->anchorMax();
            (a == 0 ? min.x : min.y) = reversed() ? 1 - n : 0;
            (a == 0 ? max.x : max.y) = reversed() ? 1 : n;
            fill->anchorMin(min);
            fill->anchorMax(max);
        }
    }
    if (RectTransform* handle = _handleRect.get()) {
        // Both anchors meet on the slider's axis, so the handle moves there without stretching.
        Vector2 min = handle->anchorMin(), max = handle->anchorMax();
        (a == 0 ? min.x : min.y) = (a == 0 ? max.x : max.y) = reversed() ? 1 - n : n;
        handle->anchorMin(min);
        handle->anchorMax(max);
    }
}

void Slider::UpdateDrag(Vector2 screenPoint)
{
    // The rectangle the value runs along: the handle's parent, else the fill's.
    RectTransform* area = nullptr;
    for (RectTransform* r : {_handleRect.get(), _fillRect.get()})
        if (!area && r)
            area = dynamic_cast<RectTransform*>(r->parent());
    if (!area)
        return;
    const Rect rect = area->rect();
    const Vector3 local = area->InverseTransformPoint(Vector3(screenPoint)) - Vector3(_grabOffset);
    const int a = axis();
    const float size = a == 0 ? rect.width : rect.height;
    if (size <= 0)
        return;
    // Local space has its origin at the pivot, so the rectangle's edge is subtracted first. With a
    // width of 200 and an edge at -100, a local 50 gives 150 / 200 = 0.75, or 0.25 when reversed.
    const float t = math::Clamp01(((a == 0 ? local.x - rect.x : local.y - rect.y)) / size);
    normalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData)
{
    if (eventData.button != 0 || !IsActive() || !IsInteractable())
        return;
    Selectable::OnPointerDown(eventData);
    // Reset first, or the offset of an earlier grab would shift a press beside the handle.
    _grabOffset = {};
    RectTransform* handle = _handleRect.get();
    auto* area = handle ? dynamic_cast<RectTransform*>(handle->parent()) : nullptr;
    if (area && handle->ContainsWorldPoint(eventData.position)) {
        // Grabbing the handle keeps it under the pointer instead of centring it there.
        const Vector3 pointer = area->InverseTransformPoint(Vector3(eventData.position));
        const Vector3 centre = area->InverseTransformPoint(handle->TransformPoint(Vector3(handle->rect().center())));
        // Taken in the area's space, where UpdateDrag subtracts it. A pointer at 60 on a handle
        // centred at 50 stores 10, so dragging to 80 aims for 70. The press alone leaves the value
        // unchanged.
        _grabOffset = Vector2(pointer - centre);
    } else {
        UpdateDrag(eventData.position);
    }
}

void Slider::OnDrag(PointerEventData& eventData)
{
    if (eventData.button != 0 || !IsActive() || !IsInteractable())
        return;
    UpdateDrag(eventData.position);
}

} // namespace engine
