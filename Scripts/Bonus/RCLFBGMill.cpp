/*
 * Decides the result of a spin before the wheel moves: Roate gets its target from RandomAngle, and
 * the tween only plays that choice out. At the end RotateCompleted gathers the segments under the
 * shown arrows and raises RotatetionEnded. _stopIdx carries the choice across the spin, so a new
 * spin has to wait for that event.
 */
#include "Bonus/RCLFBGMill.h"

#include "Bonus/RCLFBGReward.h"

#include "Game/RCSoundManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

void PlaySound(const char* name)
{
    if (RCSoundManager* sounds = RCSoundManager::instance.get())
        sounds->Play(name);
}

void StopSound(const char* name)
{
    if (RCSoundManager* sounds = RCSoundManager::instance.get())
        sounds->Stop(name);
}

} // namespace

void RCLFBGMill::Start() { _winned.reserve(arrows.size()); }

void RCLFBGMill::millCount(std::int32_t value)
{
    const auto last = static_cast<std::int32_t>(arrows.size()) - 1;
    // Values past the last arrow are clamped, so 5 on a mill of four arrows becomes 3. A negative
    // value passes through and hides them all.
    const std::int32_t c = std::min(value, last);
    if (c == _millCount)
        return;
    _millCount = c;
    for (std::size_t i = 0; i < arrows.size(); ++i)
        if (engine::GameObject* arrow = arrows[i].get())
            arrow->SetActive(static_cast<std::int32_t>(i) <= c);
}

void RCLFBGMill::Roate()
{
    PlaySound("bicycle_wheel");
    // Read as an angle of one turn, so every spin turns the whole five times forwards.
    float from = std::fmod(transform()->localEulerAngles().z, 360.0f);
    // fmod keeps the sign of the angle, so -30 is brought to 330 here.
    if (from < 0)
        from += 360.0f;
    const float to = RandomAngle();
    _rotating = true;
    engine::Ref<RCLFBGMill> self(this);
    engine::Tween::Value(gameObject(), from, to, SpinSeconds)
        .SetEase(engine::Ease::InOutSine)
        .SetOnUpdate([self](float value) {
            if (RCLFBGMill* mill = self.get())
                mill->transform()->localEulerAngles({0, 0, value});
        })
        .SetOnComplete([self] {
            if (RCLFBGMill* mill = self.get())
                mill->RotateCompleted();
        });
}

float RCLFBGMill::RandomAngle()
{
    if (rewards.empty())
        throw std::logic_error("RCLFBGMill: the mill has no segments");
    _stopIdx = engine::Random::Range(0, static_cast<int>(rewards.size()));
    RCLFBGReward* segment = rewards[static_cast<std::size_t>(_stopIdx)].get();
    if (!segment)
        throw std::logic_error("RCLFBGMill: segment " + std::to_string(_stopIdx) + " is gone");
    const engine::Vector3 c = transform()->position();
    const engine::Vector3 p = segment->transform()->position();
    // The difference points from the segment to the hub, and adding pi turns it round. For a
    // segment straight above the hub atan2 gives -90 degrees, theta becomes 90 and the target is
    // 1898.
    float theta = (std::atan2(c.y - p.y, c.x - p.x) + 3.1415927f) * 57.29578f;
    if (theta < 0)
        theta += 360.0f;
    return theta + ExtraDegrees;
}

void RCLFBGMill::RotateCompleted()
{
    _rotating = false;
    StopSound("bicycle_wheel");
    PlaySound("spin_stop");
    DefineWinners(_stopIdx);
    // Listeners get a reference to _winned, which is cleared right after, so they must copy what
    // they want to keep.
    RotatetionEnded.Raise(_winned);
    _winned.clear();
}

void RCLFBGMill::DefineWinners(int s)
{
    _winned.clear();
    const auto total = static_cast<int>(arrows.size());
    int n = 0;
    for (const auto& arrow : arrows)
        if (engine::GameObject* object = arrow.get(); object && object->activeSelf())
            ++n;
    // The bound can grow inside the loop. With one arrow shown and stop 5, a MillArrow_1 there
    // raises n to 2, and segment 8 pays as well.
    for (int i = 0; i < n; ++i) {
        RCLFBGReward* r = GetNextRewardForArrowIndex(s, i);
        // The next arrow position pays in this same spin.
        if (r->type == RCLFBGRewardTypes::MillArrow_1)
            n = std::min(n + 1, total);
        _winned.push_back(r);
    }
}

RCLFBGReward* RCLFBGMill::GetNextRewardForArrowIndex(int s, int i) const
{
    const auto count = static_cast<int>(rewards.size());
    int k = s + ArrowSpacing * i;
    // With 12 segments, stop 10 and arrow 1 give 13, which wraps to segment 1.
    if (k > count - 1)
        k -= count;
    // The table check keeps the arrows within one wrap; anything else is a broken scene.
    if (k < 0 || k >= count)
        throw std::out_of_range("RCLFBGMill: arrow " + std::to_string(i) + " from segment " + std::to_string(s) +
                                " falls outside the " + std::to_string(count) + " segments");
    RCLFBGReward* reward = rewards[static_cast<std::size_t>(k)].get();
    if (!reward)
        throw std::logic_error("RCLFBGMill: segment " + std::to_string(k) + " is gone");
    return reward;
}
