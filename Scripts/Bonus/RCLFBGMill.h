#pragma once
// The mill: a hub of arrows that turns over a fixed ring of reward segments. A spin picks the
// segment arrow 0 stops over, turns five times and on to it, and reports the segments under the
// shown arrows, in arrow order. Arrows stand three segments apart, arrow i over segment
// stop + 3 i (wrapping once past the last segment). A MillArrow_1 segment extends the same
// spin's scan by one arrow position, even to an arrow not shown yet.
//
// Layout. The spin turns the hub to (direction of the chosen segment from the hub's centre)
// + 1808 degrees, so arrow 0 must stand 8 degrees clockwise of the hub's zero direction
// (at -8 degrees) and the segments must run counter-clockwise in list order, as the arrows do,
// 360 / count degrees apart. The segments must not turn with the hub.
//
// Scene data: arrows (arrow 0 first; only arrow 0 shown at first), rewards (the segments in
// wheel order).

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
}

class RCLFBGReward;

class RCLFBGMill final : public engine::Behaviour {
public:
    static constexpr float SpinSeconds = 3.0f;
    // Five whole turns and 8 degrees past the segment's direction.
    static constexpr float ExtraDegrees = 1808.0f;
    static constexpr int ArrowSpacing = 3;

    engine::Event<const std::vector<RCLFBGReward*>&> RotatetionEnded;
    std::vector<engine::Ref<engine::GameObject>> arrows;
    std::vector<engine::Ref<RCLFBGReward>> rewards;

    // The index of the last shown arrow.
    std::int32_t millCount() const { return _millCount; }
    void millCount(std::int32_t value);

    // Starts one spin.
    void Roate();
    // Chooses the stop segment and returns the hub's target rotation in degrees.
    float RandomAngle();
    void DefineWinners(int s);
    RCLFBGReward* GetNextRewardForArrowIndex(int s, int i) const;
    void RotateCompleted();

    std::int32_t stopIdx() const { return _stopIdx; }
    bool rotating() const { return _rotating; }

protected:
    void Start() override;

private:
    std::vector<RCLFBGReward*> _winned;
    std::int32_t _millCount = 0;
    std::int32_t _stopIdx = 0;
    bool _rotating = false;
};
