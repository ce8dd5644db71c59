#include "engine/core/Log.h"

#include "engine/core/Object.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {

namespace {

struct Queued {
    std::string text;
    std::string trace;
    LogType type;
};

// Guards the echo flag, standard error and the queue; never held while listeners run.
std::mutex& LogMutex()
{
    static std::mutex mutex;
    return mutex;
}

bool& EchoFlag()
{
    static bool echo = true;
    return echo;
}

bool& EchoInfoFlag()
{
    static bool echo = true;
    return echo;
}

std::deque<Queued>& Queue()
{
    static std::deque<Queued> queue;
    return queue;
}

// Static initialisation runs on the thread that starts the program.
const std::thread::id mainThread = std::this_thread::get_id();

void RaiseNow(const Queued& m)
{
    // A listener that throws must not turn the report of one failure into another one that
    // escapes the frame loop's guards.
    try {
        Log::messageReceived().Raise(m.text, m.trace, m.type);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[Exception] a log listener threw: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "[Exception] a log listener threw\n");
    }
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

bool Log::OnMainThread() { return std::this_thread::get_id() == mainThread; }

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

void Log::SetEchoInfo(bool echo)
{
    std::lock_guard lock(LogMutex());
    EchoInfoFlag() = echo;
}

void Log::Write(LogType type, std::string_view message, const Object* context, std::string_view stackTrace)
{
    Queued m{std::string(message), std::string(stackTrace), type};
    // The context's name is read here, on the thread that logs: by the time a queued message
    // is raised, the object may be gone.
    const std::string where = context ? " (" + context->name() + ")" : std::string();
    const bool main = OnMainThread();
    {
        std::lock_guard lock(LogMutex());
        if (EchoFlag() && (type != LogType::Log || EchoInfoFlag()))
            std::fprintf(stderr, "[%s] %s%s\n", LogTypeName(type), m.text.c_str(), where.c_str());
        if (!main) {
            Queue().push_back(std::move(m));
            return;
        }
    }
    RaiseQueued();
    RaiseNow(m);
}

void Log::RaiseQueued()
{
    for (;;) {
        Queued m;
        {
            std::lock_guard lock(LogMutex());
            if (Queue().empty())
                return;
            m = std::move(Queue().front());
            Queue().pop_front();
        }
        RaiseNow(m);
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
