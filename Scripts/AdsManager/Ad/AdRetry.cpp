/*
 * Schedules delayed tries of a failed request. Failed turns the failure count into a delay and
 * passes it to After, which starts the delayed call. The shared flag and the tween id together
 * tell whether a try is pending, and Cancel and Reset clear both.
 */
#include "AdsManager/Ad/AdRetry.h"

#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace GameAdsSystem {

float AdRetry::nextDelay() const
{
    // With 3 earlier failures this gives 0.1 * 8 = 0.8 s; with 9, 51.2 s is cut to 30. Capping the
    // exponent keeps the power of two finite.
    return std::min(MaxDelay, FirstDelay * std::ldexp(1.0f, std::min(_failures, 30)));
}

bool AdRetry::waiting() const { return *_waiting && engine::Tween::IsTweening(_tween); }

bool AdRetry::Failed(engine::GameObject* owner, std::function<void()> request)
{
    if (waiting())
        return true;
    if (gaveUp())
        return false;
    // Read before the count rises, so the first failure waits 0.1 s and not 0.2 s.
    const float delay = nextDelay();
    ++_failures;
    After(owner, delay, std::move(request));
    return true;
}

bool AdRetry::After(engine::GameObject* owner, float seconds, std::function<void()> request)
{
    if (waiting())
        return false;
    *_waiting = true;
    // The try no longer waits once it runs, so a failure it reports at once is retried too.
    std::weak_ptr<bool> flag = _waiting;
    _tween = engine::Tween::DelayedCall(owner, seconds,
                                        [flag, request = std::move(request)] {
                                            // The call holds the flag weakly, so it never touches
                                            // a destroyed AdRetry; the request still runs.
                                            if (auto waiting = flag.lock())
                                                *waiting = false;
                                            request();
                                        })
                 .SetIgnoreTimeScale(true)
                 .id();
    return true;
}

void AdRetry::Reset()
{
    Cancel();
    _failures = 0;
}

void AdRetry::Cancel()
{
    if (*_waiting)
        engine::Tween::Cancel(_tween);
    *_waiting = false;
    _tween = 0;
}

} // namespace GameAdsSystem
