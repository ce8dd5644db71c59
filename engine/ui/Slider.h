#pragma once
// A value between a minimum and a maximum, shown by a fill rectangle stretched to the value and
// a handle placed at it, and set by pressing or dragging along the slider. Focused, the arrows
// along its direction step the value by a tenth of the range (one, for whole numbers); Enter
// leaves it as it is.

#include "engine/core/Event.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable, public IDragHandler, public IMoveHandler, public ISubmitHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Event<float> onValueChanged;

    float minValue() const { return _minValue; }
    void minValue(float value);
    float maxValue() const { return _maxValue; }
    void maxValue(float value);
    // Values round to whole numbers.
    bool wholeNumbers() const { return _wholeNumbers; }
    void wholeNumbers(bool value);

    // Always inside the range (and whole when asked); NaN is ignored.
    float value() const { return _value; }
    void value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // The value as a fraction of the range; 0 when the range is empty.
    float normalizedValue() const;
    void normalizedValue(float v);

    Direction direction() const { return _direction; }
    void direction(Direction value);
    // Stretched from the start to the value (or a filled image's fill amount set to it).
    RectTransform* fillRect() const { return _fillRect.get(); }
    void fillRect(RectTransform* value);
    // Placed at the value along the handle's parent rectangle.
    RectTransform* handleRect() const { return _handleRect.get(); }
    void handleRect(RectTransform* value);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    // False at the end of the range or across the slider, so the focus moves on.
    bool OnMove(MoveDirection direction) override;
    void OnSubmit() override { }

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    float ClampValue(float value) const;
    void UpdateVisuals();
    void UpdateDrag(Vector2 screenPoint);
    int axis() const { return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft ? 0 : 1; }
    bool reversed() const { return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom; }

    float _minValue = 0;
    float _maxValue = 1;
    bool _wholeNumbers = false;
    float _value = 0;
    Direction _direction = Direction::LeftToRight;
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
    Vector2 _grabOffset; // where on the handle it was grabbed, so it does not jump
};

} // namespace engine
