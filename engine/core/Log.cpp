#include "engine/core/Log.h"

#include "engine/core/Object.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {

std::recursive_mutex& LogMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

bool& EchoFlag()
{
    static bool echo = true;
    return echo;
}

} // namespace

const char* LogTypeName(LogType type)
{
    switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
    }
    return "Log";
}

Log::MessageEvent& Log::messageReceived()
{
    static MessageEvent event;
    return event;
}

void Log::SetEcho(bool echo)
{
    std::lock_guard lock(LogMutex());
    EchoFlag() = echo;
}

bool Log::echo()
{
    std::lock_guard lock(LogMutex());
    return EchoFlag();
}

void Log::Write(LogType type, std::string_view message, const Object* context, std::string_view stackTrace)
{
    std::string text(message);
    std::string trace(stackTrace);
    std::lock_guard lock(LogMutex());
    if (EchoFlag()) {
        if (context)
            std::fprintf(stderr, "[%s] %s (%s)\n", LogTypeName(type), text.c_str(), context->name().c_str());
        else
            std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), text.c_str());
    }
    // A listener that throws must not turn the report of one failure into another one that
    // escapes the frame loop's guards.
    try {
        messageReceived().Raise(text, trace, type);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[Exception] a log listener threw: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "[Exception] a log listener threw\n");
    }
}

void Log::Info(std::string_view message, const Object* context) { Write(LogType::Log, message, context); }
void Log::Warning(std::string_view message, const Object* context) { Write(LogType::Warning, message, context); }
void Log::Error(std::string_view message, const Object* context) { Write(LogType::Error, message, context); }

void Log::Exception(const std::exception& exception, const Object* context)
{
    Write(LogType::Exception, exception.what(), context);
}

} // namespace engine
