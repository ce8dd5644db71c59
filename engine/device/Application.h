#pragma once
// The running app as the game sees it: where it keeps its files, what it is called, which
// platform it runs on, the user's language, opening links and quitting. Main thread only,
// except `logMessageReceived`, which is raised from whichever thread logged.

#include "engine/core/Log.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

enum class SystemLanguage {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
    English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
    Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese,
    Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish,
    Ukrainian, Vietnamese, Hindi,
};

// "English", "German", ...
const char* SystemLanguageName(SystemLanguage language);
// Maps a POSIX locale name ("de_DE.UTF-8", "pt_BR", "C") to a language; English when the
// name is empty, "C"/"POSIX" or a language we do not know.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);

class Application final {
public:
    Application() = delete;

    // Starts a program from an argument vector (argv[0] is looked up on PATH) without waiting
    // for it; true when it was started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    // The folder for the app's own files: the override when set, else $XDG_DATA_HOME/<name>
    // (an absolute XDG_DATA_HOME only), else $HOME/.local/share/<name>, where <name> is the
    // product name made safe as one path component. Created when read, if missing.
    static std::string persistentDataPath();
    // Used by the app's --data-dir; an empty path returns to the default location.
    static void persistentDataPath(std::string path);
    // The folder for files the app can make again (drawn art and the like): $XDG_CACHE_HOME/<name>
    // (an absolute XDG_CACHE_HOME only), else $HOME/.cache/<name>; with a data folder override,
    // "cache" inside that folder, so a chosen data folder holds all of a run's files. Not
    // created here: a cache that cannot be made is simply not kept.
    static std::string temporaryCachePath();
    // The folder for the app's preferences about its own running (the window's place):
    // $XDG_CONFIG_HOME/<name> (an absolute XDG_CONFIG_HOME only), else $HOME/.config/<name>;
    // with a data folder override, that folder itself. Not created here.
    static std::string configPath();

    static const std::string& productName();
    static void productName(std::string name);
    // The package identifier, such as "com.studio.game".
    static const std::string& identifier();
    static void identifier(std::string id);
    static const std::string& version();
    static void version(std::string version);

    // The platform this build runs on; tests may pretend to be another one.
    static RuntimePlatform platform();
    static void platform(RuntimePlatform platform);

    // From LC_ALL, LC_MESSAGES, then LANG (the first one set wins), unless overridden.
    static SystemLanguage systemLanguage();
    static void systemLanguage(SystemLanguage language);
    static void ClearSystemLanguageOverride();

    // Opens an http, https or mailto link in the system browser or mail client through
    // xdg-open. Anything else is refused with a warning. True when the link was handed over.
    static bool OpenURL(std::string_view url);
    // The check OpenURL applies: a well-formed link of one of the three allowed schemes.
    static bool IsOpenableURL(std::string_view url);
    // Replaces the program starter used by OpenURL; an empty one restores the real one.
    static void SetLauncher(Launcher launcher);
    // The real starter: posix_spawnp with the argument vector (no shell), reaped in the
    // background so it leaves no zombie.
    static bool SpawnDetached(const std::vector<std::string>& argv);

    // Asks the main loop to finish the current frame and stop.
    static void Quit();

    // Whether the app is in the foreground: its window has the input focus. The backend reports
    // each change with Focus, which raises `focusChanged` (main thread) when the state changes.
    // A reset brings it back to the foreground and keeps the subscribers.
    static bool isFocused();
    static void Focus(bool focused);
    static Event<bool>& focusChanged();

    // The engine log's notification: (message, stack trace, type).
    static Log::MessageEvent& logMessageReceived() { return Log::messageReceived(); }

    // Back to the defaults: names, overrides and launcher.
    static void Reset();
};

} // namespace engine
