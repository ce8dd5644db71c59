#pragma once
// One wall-clock countdown, identified by its key. It ticks only while someone is subscribed;
// when its end has passed, the stop callbacks run once and the tick callbacks are dropped.

#include "Game/DateTime.h"
#include "Game/IRCTimer.h"
#include "Game/RCGameData.h"

#include "engine/core/Event.h"

#include <cstdint>
#include <string>

class RCTimer final {
public:
    // (timer, seconds): remaining seconds for a tick, 0 for the stop.
    using TimerDelegate = engine::Event<RCTimer&, double>;

    RCTimer(DateTime startDate, TimeSpan ts, std::string key);
    explicit RCTimer(const RCTimerData& data);
    RCTimer(DateTime startDate, std::int32_t hours, std::string k);

    TimerDelegate timerTickEvent;
    TimerDelegate timerStopEvent;
    DateTime startDate;
    DateTime endDate;
    TimeSpan time;
    std::string key;
    float percent = 0;

    bool running() const { return _running; }
    void running(bool value) { _running = value; }

    // Remaining time: negative once the end has passed.
    TimeSpan DeltaNow() const;
    // Starts the same countdown again at `start`: the end follows, the length stays.
    void Restart(DateTime start);
    TimeSpan Delta(DateTime date) const;
    double TotalSeconds() const;

    // The sender must be a scene component: its callbacks go with it when it is freed.
    void Subscribe(IRCTimer* sender);
    // Removes the sender's most recent tick and stop callbacks.
    void Unsubscribe(IRCTimer* sender);
    // Drops every tick callback; the stop callbacks stay.
    void UnsubscribeAll();
    void Tick();

    // Move the end and the length together; the fixed total and the stored record stay.
    void Add(TimeSpan ts);
    void AddMinutes(double minutes);
    void AddHours(double hours);
    void AddDays(double days);
    void Subtract(TimeSpan ts);
    void SubtractMinutes(double minutes);
    void SubtractHours(double hours);
    void SubtractDays(double days);

    // The full length, in several units.
    double DeltaDays() const;
    double DeltaHours() const;
    double DeltaMinutes() const;
    double DeltaSeconds() const;
    double TotalMinutes() const;
    double UnsignedTotalSeconds() const;

private:
    double _totalSec = 0;
    bool _running = false;
};
