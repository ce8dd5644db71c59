/*
 * Runs one countdown from a start date and a length, measured against the game's reading of time.
 * Subscribing a listener sets the timer running; Tick then works out the remaining seconds and the
 * completed fraction, and raises the tick event or, once nothing remains, the stop event. The
 * constructors all end in the one taking a TimeSpan, which fixes the total that the fraction is
 * divided by.
 */
#include "Game/RCTimer.h"

#include "Game/RCTime.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>

namespace {

TimeSpan Seconds(double seconds) { return TimeSpan::FromSeconds(seconds); }

// Listeners are scene components, and own their callbacks: one destroyed without
// unsubscribing is skipped from then on instead of being reached after it is freed.
const engine::Object* OwnerOf(IRCTimer* sender) { return dynamic_cast<const engine::Object*>(sender); }

} // namespace

RCTimer::RCTimer(DateTime startDate_, TimeSpan ts, std::string key_)
    : startDate(startDate_), endDate(startDate_ + ts), time(ts), key(std::move(key_))
{
    // The dates are set by now, so this is the full length. Add leaves it alone: with 30 minutes
    // added to a fresh 60-minute timer, percent stays 0 until less than 3600 s remain.
    _totalSec = TotalSeconds();
}

RCTimer::RCTimer(const RCTimerData& data) : RCTimer(data.startDate, data.time, data.key) { }

RCTimer::RCTimer(DateTime startDate_, std::int32_t hours, std::string k)
    : RCTimer(startDate_, Seconds(static_cast<double>(hours) * 3600.0), std::move(k))
{
}

TimeSpan RCTimer::DeltaNow() const { return endDate - RCTime::Seen(); }

void RCTimer::Restart(DateTime start)
{
    startDate = start;
    endDate = start + time;
    _totalSec = TotalSeconds();
}

TimeSpan RCTimer::Delta(DateTime date) const { return endDate - date; }

double RCTimer::TotalSeconds() const { return (endDate - startDate).TotalSeconds(); }

void RCTimer::Subscribe(IRCTimer* sender)
{
    if (!sender)
        return;
    const engine::Object* owner = OwnerOf(sender);
    if (!owner) {
        engine::Log::Error("A listener of the timer " + key + " must be a scene component; it is not subscribed");
        return;
    }
    timerTickEvent.Subscribe(owner, [sender](RCTimer& t, double sec) { sender->TimerTick(t, sec); });
    timerStopEvent.Subscribe(owner, [sender](RCTimer& t, double sec) { sender->TimerStop(t, sec); });
    _running = true;
}

void RCTimer::Unsubscribe(IRCTimer* sender)
{
    if (!sender || timerTickEvent.empty())
        return;
    const engine::Object* owner = OwnerOf(sender);
    timerTickEvent.Unsubscribe(owner);
    timerStopEvent.Unsubscribe(owner);
    // Other listeners keep the countdown running; it stops with the last tick callback.
    if (timerTickEvent.empty())
        _running = false;
}

void RCTimer::UnsubscribeAll()
{
    if (timerTickEvent.empty())
        return;
    timerTickEvent.Clear();
    _running = false;
}

void RCTimer::Tick()
{
    if (!_running)
        return;
    const double remaining = DeltaNow().TotalSeconds();
    // With 900 s left of 3600 the fraction is 0.25 and percent 0.75. It is set before either event
    // is raised, so listeners read the current value.
    const float fraction = static_cast<float>(remaining) / static_cast<float>(_totalSec);
    // A zero-length countdown divides by zero: it is complete as soon as it is looked at.
    percent = std::isnan(fraction) ? 1.0f : std::clamp(1.0f - fraction, 0.0f, 1.0f);
    if (remaining > 0) {
        timerTickEvent.Raise(*this, remaining);
        // Every listener may have been freed since: nobody is left to tick for.
        if (timerTickEvent.empty())
            _running = false;
    } else {
        // Listeners get 0 here, not the negative overshoot.
        timerStopEvent.Raise(*this, 0.0);
        UnsubscribeAll();
    }
}

void RCTimer::Add(TimeSpan ts)
{
    // The length moves with the end, so a later Restart runs the changed length.
    // SubtractMinutes(5) arrives here as minus 300 s.
    time = TimeSpan(time.ticks() + ts.ticks());
    endDate = endDate + ts;
}
void RCTimer::AddMinutes(double minutes) { Add(Seconds(minutes * 60.0)); }
void RCTimer::AddHours(double hours) { Add(Seconds(hours * 3600.0)); }
void RCTimer::AddDays(double days) { Add(Seconds(days * 86400.0)); }
void RCTimer::Subtract(TimeSpan ts) { Add(TimeSpan(-ts.ticks())); }
void RCTimer::SubtractMinutes(double minutes) { AddMinutes(-minutes); }
void RCTimer::SubtractHours(double hours) { AddHours(-hours); }
void RCTimer::SubtractDays(double days) { AddDays(-days); }

double RCTimer::DeltaDays() const { return TotalSeconds() / 86400.0; }
double RCTimer::DeltaHours() const { return TotalSeconds() / 3600.0; }
double RCTimer::DeltaMinutes() const { return TotalSeconds() / 60.0; }
double RCTimer::DeltaSeconds() const { return TotalSeconds(); }
double RCTimer::TotalMinutes() const { return TotalSeconds() / 60.0; }
double RCTimer::UnsignedTotalSeconds() const { return std::max(0.0, TotalSeconds()); }
