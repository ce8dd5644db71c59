/*
 * Formats coin amounts and times as text, and builds the tweens that count a label or step an
 * image through frames. LabelAction passes each tween value through LabelText, which uses
 * FormatNumber when asked to, so an animated label and a fixed one read alike.
 */
#include "Game/RCUtilities.h"

#include "Game/CurrencyCulture.h"

#include "engine/core/GameObject.h"
#include "engine/media/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

const std::array<const char*, 23> RCUtilities::tokens = {
    "", "K", "M", "B", "T", "q", "Q", "s", "S", "o", "n", "d", "U", "D", "Qt", "Qd", "Sd", "St", "O", "N", "v", "c", "inf",
};

std::string RCUtilities::FormatNumber(double value)
{
    const CurrencyCulture& culture = CurrencyCulture::Current();
    if (std::isnan(value))
        value = 0;
    // Amounts up to 999, negative ones included, are shown without decimals or suffix. 999.5
    // passes this test but never enters the loop, so it shows two decimals and no suffix.
    if (value <= min)
        return culture.FormatWithoutGenericSymbol(value, 0);
    // This is a shared static, not a local: it starts again at 0 here and afterwards holds the
    // suffix index of the latest amount above min.
    idx = 0;
    // Capped at the last suffix so that an infinite amount cannot loop forever.
    while (value >= 1000 && idx < static_cast<std::int32_t>(tokens.size()) - 1) {
        // 2500000 becomes 2500, then 2.5 with idx 2, which picks "M".
        value /= 1000;
        ++idx;
    }
    // 3000 folds to exactly 3 and shows no decimals; 2500 folds to 2.5 and shows two.
    const bool whole = std::fmod(value, 1.0) == 0.0;
    return culture.FormatWithoutGenericSymbol(value, whole ? 0 : 2) + tokens[static_cast<std::size_t>(std::min(idx, 22))];
}

std::string RCUtilities::TimeFormat(float timer, RCTimeProperty property)
{
    // NaN and negative times count as 0, so a countdown past its end shows zeros.
    const double t = std::isnan(timer) ? 0.0 : std::max(static_cast<double>(timer), 0.0);
    // Hours do not wrap at a day: 90000 s gives 25.
    const double hours = std::floor(t / 3600);
    const double r = std::fmod(t, 3600.0);
    const double minutes = std::floor(r / 60);
    const double seconds = std::floor(std::fmod(r, 60.0));
    std::string text;
    auto append = [&](double number) {
        if (!text.empty())
            text += ':';
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%02.0f", number);
        text += buffer;
    };
    if (HasFlag(property, RCTimeProperty::Hour))
        append(hours);
    if (HasFlag(property, RCTimeProperty::Minutes))
        append(minutes);
    if (HasFlag(property, RCTimeProperty::Seconds))
        append(seconds);
    return text;
}

float RCUtilities::CalculateDuration(engine::Vector3 start, engine::Vector3 end, float speed)
{
    return engine::Vector3::Distance(start, end) / speed;
}

std::string RCUtilities::LabelText(double value, bool withCoin, bool format)
{
    std::string text = withCoin ? "<sprite=0> " : "";
    if (format) {
        text += FormatNumber(value);
    } else {
        // The "0" format: a whole number, halves away from zero.
        char buffer[64];
        // "+ 0.0" turns a rounded -0 into 0.
        const double whole = std::isfinite(value) ? std::round(value) + 0.0 : 0.0;
        std::snprintf(buffer, sizeof buffer, "%.0f", whole);
        text += buffer;
    }
    return text;
}

engine::ValueTween<float> RCUtilities::LabelAction(engine::Text* label, float from, float to, float time,
                                                   bool withCoin, bool format)
{
    // The tween runs on after this call returns, so the label is looked up again on each update
    // and skipped once it is gone.
    engine::Ref<engine::Text> target(label);
    return engine::Tween::Value(label->gameObject(), from, to, time).SetOnUpdate([target, withCoin, format](float v) {
        if (auto* l = target.get())
            l->text(LabelText(v, withCoin, format));
    });
}

engine::ValueTween<float> RCUtilities::LabelAction(engine::Text* label, float to, float time, bool withCoin,
                                                   bool format)
{
    return LabelAction(label, 0, to, time, withCoin, format);
}

engine::ValueTween<float> RCUtilities::AnimateWithFrames(engine::Image* image, const RCAnimationData& animationData,
                                                         float multiplier, bool reverse)
{
    engine::Ref<engine::Image> target(image);
    auto frames = animationData.frames; // the tween outlives the caller's data
    // The update callback cannot change its own captured values, so the last shown index lives
    // behind a pointer that copies of the callback share.
    auto last = std::make_shared<int>(-1);
    return engine::Tween::Value(image->gameObject(), 0.0f, 1.0f, animationData.duration * multiplier)
        .SetOnUpdate([target, frames = std::move(frames), last, reverse](float t) {
            auto* img = target.get();
            // An empty list must leave here: the clamp below would get an upper bound of -1, under
            // its lower bound.
            if (!img || frames.empty())
                return;
            const float position = reverse ? 1.0f - t : t;
            const int count = static_cast<int>(frames.size());
            // With 5 frames, t = 0.5 gives floor(0.5 * 4) = 2, the middle one. The last frame is
            // reached only at position 1.
            const int index = std::clamp(static_cast<int>(std::floor(position * static_cast<float>(count - 1))), 0,
                                         count - 1);
            if (index == *last)
                return;
            *last = index;
            img->sprite(frames[static_cast<std::size_t>(index)]);
        });
}
