/*
 * The constructor turns the log's echo off and subscribes a callback that appends to a list; the
 * destructor undoes both. The callback and the readers share that list under one mutex, so a
 * returned copy stays as it was while new lines arrive.
 */
#pragma once
// Every line the engine log receives while a capture lives, kept off standard error. Lines may
// come from other threads (the job queue's producers), so reads take a copy under the lock.

#include "engine/core/Log.h"

#include <mutex>
#include <string>
#include <vector>

struct LoggedLine {
    engine::LogType type;
    std::string message;
};

class LogCapture {
public:
    LogCapture()
    {
        // Read before the echo goes off, so a capture made when it was already off, as inside
        // EngineTest, leaves it off.
        _echo = engine::Log::echo();
        engine::Log::SetEcho(false);
        _token = engine::Log::messageReceived().Subscribe(
            [this](const std::string& message, const std::string&, engine::LogType type) {
                std::lock_guard lock(_mutex);
                _lines.push_back({type, message});
            });
    }
    ~LogCapture()
    {
        // The callback holds `this`, so it has to be unsubscribed before the list and mutex are
        // destroyed.
        engine::Log::messageReceived().Unsubscribe(_token);
        engine::Log::SetEcho(_echo);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LoggedLine> Lines() const
    {
        std::lock_guard lock(_mutex);
        return _lines;
    }
    std::vector<LoggedLine> Lines(engine::LogType type) const
    {
        std::lock_guard lock(_mutex);
        std::vector<LoggedLine> out;
        for (const LoggedLine& line : _lines)
            if (line.type == type)
                out.push_back(line);
        return out;
    }
    std::vector<std::string> Messages() const
    {
        std::lock_guard lock(_mutex);
        std::vector<std::string> out;
        for (const LoggedLine& line : _lines)
            out.push_back(line.message);
        return out;
    }
    std::vector<std::string> Messages(engine::LogType type) const
    {
        std::vector<std::string> out;
        // Takes no lock of its own: Lines(type) locks, and one thread must not lock a std::mutex
        // twice.
        for (const LoggedLine& line : Lines(type))
            out.push_back(line.message);
        return out;
    }
    void Clear()
    {
        // Drops only the stored lines; the subscription stays, so later messages are still
        // captured.
        std::lock_guard lock(_mutex);
        _lines.clear();
    }

private:
    mutable std::mutex _mutex;
    std::vector<LoggedLine> _lines;
    engine::EventToken _token = 0;
    bool _echo = true;
};
