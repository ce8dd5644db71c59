/*
 * Sends each log message down two routes, into the rich text of the on-screen console and into the
 * engine log. The facade calls go through Write, which does both; LogException does both itself,
 * since it must also note its message so that the hook on the engine log does not show it again.
 * Text from the main thread is appended at once, while text from other threads waits in an inbox
 * that Update empties. One mutex guards the live console pointer, the inbox and the noted
 * exceptions. Awake makes the console live before it logs its first line, and OnDestroy withdraws
 * it.
 */
#include "Console/DConsole.h"

#include "Game/FloatText.h"
#include "Game/RCGameSettings.h"

#include "uikit/BackStack.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/device/PlayerPrefs.h"
#include "engine/ui/RectTransform.h" // Slider.h needs it complete
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace {

// Built on first use, so code that runs during static initialisation finds the mutex ready,
// whatever the order of the source files.
std::mutex& LiveMutex()
{
    static std::mutex mutex;
    return mutex;
}

DConsole* live = nullptr; // guarded by LiveMutex

bool hooked = false; // the hook is subscribed, and strikes off what is recorded; LiveMutex

// Messages of the exceptions LogException has put in already, guarded by LiveMutex. The hook
// hears of them later when they were logged on another thread, so a flag set around the write
// would not do: each is struck off when the hook sees it.
std::vector<std::string>& OwnExceptions()
{
    static std::vector<std::string> messages;
    return messages;
}

// Strikes off one entry per call. A text that LogException put in twice is therefore skipped
// twice, and a third exception with the same text, raised elsewhere, still reaches the console.
bool TakeOwnException(const std::string& message)
{
    std::lock_guard lock(LiveMutex());
    auto& own = OwnExceptions();
    const auto it = std::find(own.begin(), own.end(), message);
    if (it == own.end())
        return false;
    own.erase(it);
    return true;
}

// A reset engine has raised every log message by then: nothing recorded is still to come.
[[maybe_unused]] const bool ownExceptionsReset = engine::Engine::JoinReset([] {
    std::lock_guard lock(LiveMutex());
    OwnExceptions().clear();
});

} // namespace

// --- facade --------------------------------------------------------------------------------

std::string DConsole::WarningEntry(std::string_view message)
{
    return "<color=orange>" + std::string(message) + "</color>\n";
}

std::string DConsole::ErrorEntry(std::string_view message)
{
    return "<color=#ff0000>" + std::string(message) + "</color>\n";
}

void DConsole::Append(Kind kind, std::string_view message)
{
    std::string entry = kind == Kind::Warning ? WarningEntry(message)
                        : kind == Kind::Error ? ErrorEntry(message)
                                              : std::string(message) + "\n";
    const bool open = kind != Kind::Plain;
    DConsole* target = nullptr;
    {
        // With no live console the text ends here, and the callers still pass the message on to
        // the engine log.
        std::lock_guard lock(LiveMutex());
        if (!live)
            return;
        // _mainThread is written under this same lock together with live, so a thread that sees
        // the console also sees its thread id.
        if (std::this_thread::get_id() != live->_mainThread) {
            live->_inbox.push_back({std::move(entry), open});
            return;
        }
        // The lock is let go before AppendNow, which runs UI code. Were any of that to log, it
        // would come back here and lock a mutex that is not recursive.
        target = live;
    }
    // Only the main thread destroys the console, so it stays alive while we append.
    target->AppendNow(entry, open);
}

// What goes to the engine log here never has the exception type, so HandleException ignores it and
// the entry is not appended a second time.
void DConsole::Write(Kind kind, std::string_view message, const engine::Object* context)
{
    if (!Config::isDebug)
        return;
    Append(kind, message);
    const engine::LogType type = kind == Kind::Warning ? engine::LogType::Warning
                                 : kind == Kind::Error ? engine::LogType::Error
                                                       : engine::LogType::Log;
    engine::Log::Write(type, message, context);
}

void DConsole::Log(std::string_view message) { Write(Kind::Plain, message, nullptr); }
void DConsole::Log(std::string_view message, const engine::Object* context) { Write(Kind::Plain, message, context); }
void DConsole::LogWarning(std::string_view message) { Write(Kind::Warning, message, nullptr); }
void DConsole::LogWarning(std::string_view message, const engine::Object* context)
{
    Write(Kind::Warning, message, context);
}
void DConsole::LogError(std::string_view message) { Write(Kind::Error, message, nullptr); }
void DConsole::LogError(std::string_view message, const engine::Object* context)
{
    Write(Kind::Error, message, context);
}

void DConsole::LogException(const std::exception& exception, const engine::Object* context)
{
    if (!Config::isDebug)
        return;
    Append(Kind::Error, exception.what());
    {
        // The note must be in place before Log::Exception, because the hook may hear of the
        // message during that call. Without a hook nothing would strike the note off, so none is
        // made.
        std::lock_guard lock(LiveMutex());
        if (hooked)
            OwnExceptions().emplace_back(exception.what());
    }
    engine::Log::Exception(exception, context);
}

void DConsole::SetupExceptionHandling()
{
    // The flag is static and outlives any one console. A second subscription would append each
    // unhandled exception twice.
    if (isExceptionHandlingSetup)
        return;
    isExceptionHandlingSetup = true;
    engine::Log::messageReceived().Subscribe(&DConsole::HandleException);
    std::lock_guard lock(LiveMutex());
    hooked = true;
}

// The type is tested first, so an ordinary message with the same text does not use up a noted
// exception. LogError writes the text back to the log as an error, which this handler ignores, so
// there is no loop.
void DConsole::HandleException(const std::string& condition, const std::string& stackTrace, engine::LogType type)
{
    if (type != engine::LogType::Exception || TakeOwnException(condition))
        return;
    LogError(condition + "\n" + stackTrace);
}

// --- component -----------------------------------------------------------------------------

void DConsole::Awake()
{
    // Leaves before the singleton and live are set, so the facade never appends to an object that
    // is about to go.
    if (!Config::isDebug) {
        engine::Object::Destroy(gameObject());
        return;
    }
    // When registration is refused, live stays untouched and the console already in place goes on
    // receiving.
    if (!RegisterSingleton())
        return;
    {
        std::lock_guard lock(LiveMutex());
        _mainThread = std::this_thread::get_id();
        live = this;
    }
    HidePanel();
    console({});
    WireControls();
    SetupExceptionHandling();
    ShowTimeScale();
    // -1 keeps the rate the platform (or the game manager) has set.
    if (_frameRate != -1)
        engine::Time::targetFrameRate(_frameRate);
    Log("DConsole Initialized!");
}

// The comparison lets a console that never became live go without cutting off the one in use.
void DConsole::OnDestroy()
{
    std::lock_guard lock(LiveMutex());
    if (live == this)
        live = nullptr;
}

void DConsole::Update()
{
    std::vector<Pending> pending;
    {
        std::lock_guard lock(LiveMutex());
        // The swap keeps the lock short and the entries in order of arrival. Whatever other
        // threads add during the appending waits for the next Update.
        pending.swap(_inbox);
    }
    for (auto& p : pending)
        AppendNow(p.entry, p.open);

    if (engine::Input::GetKeyDown(_openByKey)) {
        if (!_isShow)
            OpenConsole();
        else
            HidePanel();
    }
}

// Main thread only: _console and the label are touched without a lock.
void DConsole::AppendNow(const std::string& entry, bool open)
{
    _console += entry;
    ShowText();
    if (open)
        OpenConsole();
}

void DConsole::console(std::string value)
{
    _console = std::move(value);
    ShowText();
}

void DConsole::ClearConsole() { console({}); }

void DConsole::OpenConsole()
{
    if (auto* p = _panel.get())
        p->SetActive(true);
    _isShow = true;
    // Open, it is the top panel: Escape closes it, and only it.
    const engine::Ref<DConsole> self(this);
    // The callback holds a Ref and not a bare pointer, so if it runs after the console is gone it
    // does nothing.
    uikit::BackStack::Opened(this, [self] {
        if (DConsole* console = self.get())
            console->HidePanel();
    });
}

// Awake calls this too, which brings the panel and _isShow into line however the scene left the
// panel.
void DConsole::HidePanel()
{
    if (auto* p = _panel.get())
        p->SetActive(false);
    _isShow = false;
    uikit::BackStack::Closed(this);
}

void DConsole::ChangeTimeScale(float value)
{
    if (!(value >= 0.0f)) // negative or not a number
        value = 0.0f;
    // Halves to even, like the platform's rounding; the game never stops completely.
    float scale = std::nearbyint(value * 10.0f) / 10.0f;
    if (scale == 0.0f)
        scale = 0.1f;
    engine::Time::timeScale(scale);
    ShowTimeScale();
}

// A label set late shows at once what has gathered so far, since _console grows with or without a
// label.
void DConsole::text(engine::Text* value)
{
    _text = value;
    ShowText();
}

void DConsole::buttonClearConsole(engine::Button* value) { _buttonClearConsole = value; }
void DConsole::buttonClearPrefs(engine::Button* value) { _buttonClearPrefs = value; }
void DConsole::buttonMeters(engine::Button* value) { _buttonMeters = value; }
void DConsole::sliderTimeScale(engine::Slider* value) { _sliderTimeScale = value; }
void DConsole::textTimeScale(engine::Text* value) { _textTimeScale = value; }
engine::Text* DConsole::textTimeScale() const { return _textTimeScale.get(); }

void DConsole::ShowText()
{
    if (auto* t = _text.get())
        t->text(_console);
}

void DConsole::ShowTimeScale()
{
    if (auto* t = _textTimeScale.get())
        t->text(FloatText(engine::Time::timeScale()));
}

// A violation goes out as an error, which also opens the panel; balanced meters are only added to
// the text.
void DConsole::ShowMeters()
{
    const RCGameSettings* settings = RCGameSettings::instance.get();
    if (!settings) {
        LogWarning("[DConsole] there is no player record, so no meters");
        return;
    }
    const std::string report = "Meters\n" + MetersReport(settings->meters());
    if (settings->MetersViolation())
        LogError(report);
    else
        Log(report);
}

void DConsole::WireControls()
{
    // The controls may outlive the console (they need not sit under it): the console owns its
    // handlers, which go with it.
    if (auto* b = _buttonClearConsole.get()) {
        // Clear drops every earlier listener of the control, including those attached elsewhere,
        // so only the console's handler answers.
        b->onClick.Clear();
        b->onClick.Subscribe(this, [this] { ClearConsole(); });
    }
    if (auto* b = _buttonClearPrefs.get()) {
        b->onClick.Clear();
        b->onClick.Subscribe(this, [] {
            engine::PlayerPrefs::DeleteAll();
            engine::PlayerPrefs::Save();
        });
    }
    if (auto* b = _buttonMeters.get()) {
        b->onClick.Clear();
        b->onClick.Subscribe(this, [this] { ShowMeters(); });
    }
    if (auto* s = _sliderTimeScale.get()) {
        // Set before the console's handler is attached, so this does not go through
        // ChangeTimeScale and the game's time scale stays as it was.
        s->value(1);
        s->onValueChanged.Clear();
        s->onValueChanged.Subscribe(this, [this](float value) { ChangeTimeScale(value); });
    }
}
