#pragma once
// The engine log: information, warnings, errors and exceptions, with an optional context
// object. Any thread may log. Every message is echoed to standard error at once (unless echo
// is off) and raised on `messageReceived` on the main thread: at once when the main thread
// logged it, else early in the next frame. Messages from other threads wait in a queue, and a
// message the main thread logs first raises those still waiting, so listeners hear every
// message in the order it was logged. Engine::Reset raises those still waiting, too.
//
// Listeners subscribe and unsubscribe on the main thread, like any event's. The main thread is
// the one that started the program.

#include "engine/core/Event.h"

#include <exception>
#include <string>
#include <string_view>

namespace engine {

class Object;

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

class Log {
public:
    // (message, stack trace, type): the shape listeners of the platform's log expect.
    using MessageEvent = Event<const std::string&, const std::string&, LogType>;

    static void Info(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);
    static void Exception(const std::exception& exception, const Object* context = nullptr);
    static void Write(LogType type, std::string_view message, const Object* context = nullptr,
                      std::string_view stackTrace = {});

    static MessageEvent& messageReceived();

    // Echo to standard error; tests turn it off to keep their output readable.
    static void SetEcho(bool echo);
    static bool echo();
    // Whether plain information is echoed too (warnings and errors always are while echo is on);
    // the game echoes it only in its debug mode. Listeners hear every message either way.
    static void SetEchoInfo(bool echo);

    static bool OnMainThread();

private:
    friend class Engine;
    // Raises the messages other threads logged; the frame calls it on the main thread.
    static void RaiseQueued();
};

} // namespace engine
