#pragma once
// The registry of live countdowns, kept across scene loads. Additions and removals are queued
// and applied at the start of the next frame's update, before the timers tick, so the registry
// never changes while it is being ticked. Only registered timers count for the create,
// subscribe and destroy operations; queued ones are not seen yet.

#include "Game/IRCTimer.h"
#include "Game/RCTimer.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class RCTimerManager final : public engine::Behaviour {
public:
    using TimerPtr = std::shared_ptr<RCTimer>;

    static constexpr const char* WheelKey = "wheel";
    static constexpr const char* PresentKey = "present";

    // Raised with (timer, key) when a timer enters the registry.
    engine::Event<RCTimer&, const std::string&> TimerCreatedEvent;

    static inline engine::Ref<RCTimerManager> instance;

    // Null when the key is registered; otherwise a timer starting now, queued.
    TimerPtr CreateTimerHour(std::int32_t hours, const std::string& key);
    TimerPtr CreateTimerMinutes(double minutes, const std::string& key);
    // A countdown of `length` from now on the game's reading of time; null when the key has
    // one already.
    TimerPtr CreateTimer(TimeSpan length, const std::string& key);
    void AddTimer(TimerPtr timer);
    void DestroyTimerForKey(const std::string& key);
    void DestroyTimer(const TimerPtr& timer);
    void DestroyTimer(const RCTimer* timer);
    bool SubsricbeToTimer(IRCTimer* sender, const std::string& key);
    void UnsubsricbeFromTimer(IRCTimer* sender, const std::string& key);

    TimerPtr CreateWheelTimer(std::int32_t hours);
    TimerPtr CreatePresentTimer(double minutes);
    void DestroyWheelTimer();
    void DestroyPresentTimer();
    TimerPtr GetWheelTimer() const;
    TimerPtr GetPresentTimer() const;
    bool SubsricbeToWheelTimer(IRCTimer* sender);
    bool SubsricbeToPresentTimer(IRCTimer* sender);
    void UnsubsricbeFromWheelTimer(IRCTimer* sender);
    void UnsubsricbeFromPresentTimer(IRCTimer* sender);

    // The registered timer of the key, or null.
    TimerPtr GetTimer(const std::string& key) const;
    const std::map<std::string, TimerPtr>& timers() const { return _timers; }

protected:
    void Awake() override;
    void Update() override;

private:
    std::map<std::string, TimerPtr> _timers;
    std::vector<TimerPtr> _add;
    std::vector<TimerPtr> _remove;
};
