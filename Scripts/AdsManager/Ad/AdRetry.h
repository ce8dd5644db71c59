#pragma once
// How a failed ad request is asked again: after 0.1 s, then after twice as long each time up
// to 30 s between tries, and no more once `limit` tries in a row have failed. Only one try
// waits at a time, so however many failures arrive, one retry loop runs. The wait is on real
// time: a paused game (an open modal panel) still loads its ads.
//
// Main thread only.

#include <functional>
#include <memory>

namespace engine {
class GameObject;
}

namespace GameAdsSystem {

class AdRetry {
public:
    static constexpr float FirstDelay = 0.1f;
    static constexpr float MaxDelay = 30.0f;
    static constexpr int DefaultLimit = 12;

    explicit AdRetry(int limit = DefaultLimit) : _limit(limit) { }
    AdRetry(const AdRetry&) = delete;
    AdRetry& operator=(const AdRetry&) = delete;

    // Schedules `request` after `seconds` unless a try already waits (then returns false).
    bool After(engine::GameObject* owner, float seconds, std::function<void()> request);
    // After a failure: schedules `request` on `owner` after the next delay. Does nothing while a
    // try already waits; returns false (and schedules nothing) once the limit is reached.
    bool Failed(engine::GameObject* owner, std::function<void()> request);
    // A success: the next failure waits 0.1 s again.
    void Succeeded() { _failures = 0; }
    // A fresh start: no try waits and the failures are forgotten.
    void Reset();
    void Cancel();

    bool waiting() const;
    bool gaveUp() const { return _failures >= _limit; }
    int failures() const { return _failures; }
    // The delay the next failure would wait.
    float nextDelay() const;

private:
    int _limit;
    int _failures = 0;
    int _tween = 0;
    std::shared_ptr<bool> _waiting = std::make_shared<bool>(false);
};

} // namespace GameAdsSystem
