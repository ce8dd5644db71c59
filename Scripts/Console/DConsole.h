#pragma once
// The game's logging facade and on-screen developer console. With `Config::isDebug` clear (a
// release build) every facade call returns at once, writing nothing anywhere, and the console
// object removes itself when it is created. With it set, each message is appended to the
// console text (warnings orange, errors and exceptions red), warnings and errors open the
// panel, and the message goes to the engine log at the matching level.
//
// The facade may be called from any thread: the engine log echoes the message at once and
// raises it on the main thread, the console text of a call from another thread is appended by
// the console's next Update.
//
// Scene data (set before the object is activated): the panel, its text label, the two clear
// buttons, the time-scale slider and its label, the frame rate and the toggle key.

#include "Console/DConsoleFormat.h"
#include "Game/Config.h"
#include "Game/Singleton.h"

#include "engine/core/Log.h"
#include "engine/device/Input.h"

#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {
class Text;
class Button;
class Slider;
} // namespace engine

class DConsole final : public SingletonDontDestroy<DConsole> {
public:
    static void Log(std::string_view message);
    static void Log(std::string_view message, const engine::Object* context);
    template <typename... Args> static void LogFormat(std::string_view format, const Args&... args)
    {
        if (Config::isDebug)
            Log(Format(format, args...));
    }
    static void LogWarning(std::string_view message);
    static void LogWarning(std::string_view message, const engine::Object* context);
    template <typename... Args> static void LogWarningFormat(std::string_view format, const Args&... args)
    {
        if (Config::isDebug)
            LogWarning(Format(format, args...));
    }
    static void LogError(std::string_view message);
    static void LogError(std::string_view message, const engine::Object* context);
    template <typename... Args> static void LogErrorFormat(std::string_view format, const Args&... args)
    {
        if (Config::isDebug)
            LogError(Format(format, args...));
    }
    static void LogException(const std::exception& exception, const engine::Object* context = nullptr);

    // Shows the panel.
    void OpenConsole();
    void ClearConsole();
    // Writes the cabinet meters and whether they balance to the console.
    void ShowMeters();
    // Quantises the slider value to tenths (halves to even) with 0.1 as the least, and
    // applies it as the game's time scale.
    void ChangeTimeScale(float value);
    // Once per process: unhandled exceptions reported on the engine log reach the console.
    static void SetupExceptionHandling();
    // Console entry for messages of the exception type; the rest is ignored.
    static void HandleException(const std::string& condition, const std::string& stackTrace, engine::LogType type);

    static inline bool isExceptionHandlingSetup = false;

    // The accumulated console text (rich text).
    const std::string& console() const { return _console; }
    void console(std::string value);
    bool isShow() const { return _isShow; }

    // Scene data.
    void panel(engine::GameObject* value) { _panel = value; }
    engine::GameObject* panel() const { return _panel.get(); }
    void text(engine::Text* value);
    void buttonClearConsole(engine::Button* value);
    void buttonClearPrefs(engine::Button* value);
    void buttonMeters(engine::Button* value);
    void sliderTimeScale(engine::Slider* value);
    void textTimeScale(engine::Text* value);
    engine::Text* textTimeScale() const;
    void frameRate(int value) { _frameRate = value; }
    void openByKey(engine::KeyCode value) { _openByKey = value; }

    // The rich-text wrapping of one console entry, line feed included.
    static std::string WarningEntry(std::string_view message);
    static std::string ErrorEntry(std::string_view message);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class Kind { Plain, Warning, Error };

    template <typename... Args> static std::string Format(std::string_view format, const Args&... args)
    {
        return dconsole_detail::FormatComposite(format, {dconsole_detail::ToText(args)...});
    }
    static void Write(Kind kind, std::string_view message, const engine::Object* context);
    // Appends to the live console, now on the main thread, else at its next Update.
    static void Append(Kind kind, std::string_view message);
    void AppendNow(const std::string& entry, bool open);
    void HidePanel();
    void WireControls();
    void ShowText();
    void ShowTimeScale();

    struct Pending {
        std::string entry;
        bool open;
    };

    engine::Ref<engine::GameObject> _panel;
    engine::Ref<engine::Text> _text;
    engine::Ref<engine::Button> _buttonClearConsole;
    engine::Ref<engine::Button> _buttonClearPrefs;
    engine::Ref<engine::Button> _buttonMeters;
    engine::Ref<engine::Slider> _sliderTimeScale;
    engine::Ref<engine::Text> _textTimeScale;
    int _frameRate = -1;
    // Not Escape: that key goes back, and one key does one thing.
    engine::KeyCode _openByKey = engine::KeyCode::BackQuote;
    bool _isShow = false;

    std::string _console;
    std::thread::id _mainThread;
    std::vector<Pending> _inbox; // guarded by the live-console mutex
};
