#pragma once
// Easing curves: the standard published equations (Penner's set) over t in [0, 1]. Every
// curve is exactly 0 at t = 0 and exactly 1 at t = 1; back and elastic overshoot in between.

#include <cstdint>

namespace engine {

class Ease {
public:
    enum Kind : std::uint8_t {
        Linear,
        InSine, OutSine, InOutSine,
        InQuad, OutQuad, InOutQuad,
        InCubic, OutCubic, InOutCubic,
        InQuart, OutQuart, InOutQuart,
        InQuint, OutQuint, InOutQuint,
        InExpo, OutExpo, InOutExpo,
        InCirc, OutCirc, InOutCirc,
        InBack, OutBack, InOutBack,
        InElastic, OutElastic, InOutElastic,
        InBounce, OutBounce, InOutBounce,
    };
    static constexpr int kindCount = InOutBounce + 1;

    constexpr Ease(Kind kind = Linear) : _kind(kind) { }
    constexpr Kind kind() const { return _kind; }
    constexpr bool operator==(const Ease&) const = default;

    // The curve at t; t outside [0, 1] is clamped.
    static float Evaluate(Ease ease, float t);

private:
    Kind _kind;
};

} // namespace engine
