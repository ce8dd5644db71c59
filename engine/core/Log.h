#pragma once
// The engine log: information, warnings, errors and exceptions, with an optional context
// object. Every message is echoed to standard error (unless echo is off) and raised on
// `messageReceived`, from whichever thread logged it.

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
};

} // namespace engine
