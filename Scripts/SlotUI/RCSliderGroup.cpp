/*
 * Listens to the sliders in the list and answers a change of one with an opposite shift, measured
 * from startValue, the position recorded at the previous change.
 */
#include "SlotUI/RCSliderGroup.h"

#include "engine/ui/Slider.h"

void RCSliderGroup::Start()
{
    for (auto& ref : sliders)
        if (engine::Slider* slider = ref.get())
            slider->onValueChanged.Subscribe(this, [this, target = ref](float) {
                if (engine::Slider* s = target.get())
                    OnSliderChanged(s);
            });
}

void RCSliderGroup::OnDestroy()
{
    for (auto& ref : sliders)
        if (engine::Slider* slider = ref.get())
            slider->onValueChanged.UnsubscribeAll(this);
}

void RCSliderGroup::OnSliderChanged(engine::Slider* slider)
{
    // The sliders moved here report their change too; those echoes move nothing.
    if (_moving)
        return;
    _moving = true;
    for (std::size_t i = 1; i < sliders.size(); ++i) {
        if (engine::Slider* other = sliders[i].get()) {
            // Moving the first slider from 0.5 to 0.7 gives 0.2, which takes the second from 0.6
            // to 0.4.
            const float d = slider->normalizedValue() - startValue;
            other->normalizedValue(other->normalizedValue() - d);
        }
        startValue = slider->normalizedValue();
    }
    _moving = false;
}
