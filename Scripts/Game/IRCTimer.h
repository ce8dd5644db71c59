#pragma once
// A component that follows a countdown.

class RCTimer;

class IRCTimer {
public:
    virtual ~IRCTimer() = default;
    virtual void TimerTick(RCTimer& timer, double seconds) = 0;
    virtual void TimerStop(RCTimer& timer, double seconds) = 0;
};
