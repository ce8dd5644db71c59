#pragma once
// Shared formatting and animation helpers.

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Image;
class Sprite;
class Text;
} // namespace engine

// The number of declared values of an enumeration whose values run 0, 1, ..., count - 1.
// Specialise it next to the enumeration:
//     template <> struct EnumCount<RCSymbolType> { static constexpr int value = 14; };
template <typename E> struct EnumCount;

// Which fields a formatted time shows.
enum class RCTimeProperty : int { Hour = 1, Minutes = 2, Seconds = 4 };
constexpr RCTimeProperty operator|(RCTimeProperty a, RCTimeProperty b)
{
    return static_cast<RCTimeProperty>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(RCTimeProperty set, RCTimeProperty flag)
{
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

// A frame animation: the frames first to last, played over `duration` seconds.
struct RCAnimationData {
    std::vector<std::shared_ptr<engine::Sprite>> frames;
    float duration = 0;
    float delay = 0;
};

class RCUtilities final {
public:
    RCUtilities() = delete;

    // Steps a second of the lobby's slow pulses (the wheel's badge, the gift): under a pixel a
    // step, they look as smooth as at the display's rate, and an idle lobby draws half the frames.
    static constexpr int AmbientPulseRate = 30;

    static inline float min = 999;
    static inline std::int32_t idx = 0;
    static const std::array<const char*, 23> tokens;

    // Coin amounts: the current culture's currency text, thousands folded into a suffix
    // (2500 -> "2.50K" in the invariant culture, "2,50 €K" in de_DE): a generic currency sign
    // is left out, the coin icon beside the amount says what it is.
    static std::string FormatNumber(double value);
    // "01:02:05" for 3725 s with every flag; fields not asked for are dropped, not folded in.
    static std::string TimeFormat(float timer, RCTimeProperty property);
    static float CalculateDuration(engine::Vector3 start, engine::Vector3 end, float speed);

    // Counts a label from `from` to `to` over `time` seconds: the coin sprite first when
    // `withCoin`, then FormatNumber of the value (`format`) or the value as a whole number.
    static engine::ValueTween<float> LabelAction(engine::Text* label, float from, float to, float time, bool withCoin,
                                                 bool format);
    static engine::ValueTween<float> LabelAction(engine::Text* label, float to, float time, bool withCoin, bool format);
    // Steps the image through the frames over duration x multiplier seconds (last to first
    // when `reverse`).
    static engine::ValueTween<float> AnimateWithFrames(engine::Image* image, const RCAnimationData& animationData,
                                                       float multiplier, bool reverse);
    // The label text LabelAction shows for a value.
    static std::string LabelText(double value, bool withCoin, bool format);

    // A uniformly drawn declared value of E other than the first.
    template <typename E> static E RandomSymbolValue()
    {
        constexpr int count = EnumCount<E>::value;
        static_assert(count >= 2, "an enumeration needs a value besides the first to draw from");
        return static_cast<E>(engine::Random::Range(1, count));
    }
};
