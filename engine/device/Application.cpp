/*
 * Answers the game's questions about its folders, name, language, platform and focus from one
 * shared state object, and hands links to an outside program. The folder and language getters work
 * out their answer when called, taking an override first and the environment second. A link passes
 * IsOpenableURL, then goes to the installed launcher or to SpawnDetached, which starts the program
 * and leaves a detached thread to collect its exit. Reset swaps the state for a fresh one and is
 * joined to the engine's own reset.
 */
#include "engine/device/Application.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>

#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace engine {

namespace {

constexpr const char* DefaultProductName = "Game";

// Reset assigns a fresh ApplicationState, so the initialisers here are the defaults a reset
// returns to. A value that has to outlive a reset must be kept elsewhere, as focusChanged() does
// with its event.
struct ApplicationState {
    std::string dataPathOverride;
    std::string createdPath; // last folder known to exist, to skip the mkdir on every read
    std::string failedPath;  // last folder that could not be made, reported once
    std::string productName = DefaultProductName;
    std::string identifier;
    std::string version = "0.0.0";
    RuntimePlatform platform =
#if defined(__ANDROID__)
        RuntimePlatform::Android;
#elif defined(__APPLE__)
        RuntimePlatform::OSXPlayer;
#elif defined(_WIN32)
        RuntimePlatform::WindowsPlayer;
#else
        RuntimePlatform::LinuxPlayer;
#endif
    std::optional<SystemLanguage> language;
    Application::Launcher launcher;
    bool focused = true;
};

ApplicationState& State()
{
    static ApplicationState state;
    return state;
}

// A variable that is set but empty counts as unset, so an empty LC_ALL lets the next name decide.
const char* Env(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// One safe path component: no separators, no control characters, never "." or "..".
std::string FolderName(const std::string& productName)
{
    std::string name;
    // Bytes are read as unsigned so that UTF-8 bytes from 0x80 up are kept; as negative chars they
    // would fall under 0x20. "My/Game" becomes "My_Game".
    for (unsigned char c : productName)
        name += (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) ? '_' : static_cast<char>(c);
    if (name.empty() || name == "." || name == "..")
        name = DefaultProductName;
    return name;
}

std::string HomeFolder()
{
    if (const char* home = Env("HOME"))
        return home;
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_dir && *pw->pw_dir)
        return pw->pw_dir;
    return ".";
}

std::string DefaultDataPath()
{
    // Worked out on each call, so a new product name moves the default at once. With
    // HOME=/home/player, no XDG_DATA_HOME and the name "My/Game", the result is
    // /home/player/.local/share/My_Game.
    const std::string name = FolderName(State().productName);
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = Env("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return (std::filesystem::path(xdg) / name).string();
    return (std::filesystem::path(HomeFolder()) / ".local" / "share" / name).string();
}

std::string DefaultCachePath()
{
    const std::string name = FolderName(State().productName);
    if (const char* xdg = Env("XDG_CACHE_HOME"); xdg && xdg[0] == '/')
        return (std::filesystem::path(xdg) / name).string();
    return (std::filesystem::path(HomeFolder()) / ".cache" / name).string();
}

std::string DefaultConfigPath()
{
    const std::string name = FolderName(State().productName);
    if (const char* xdg = Env("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
        return (std::filesystem::path(xdg) / name).string();
    return (std::filesystem::path(HomeFolder()) / ".config" / name).string();
}

// Indexed by the enum's value, so the order must match SystemLanguage exactly.
constexpr const char* LanguageNames[] = {
    "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese", "Czech",
    "Danish", "Dutch", "English", "Estonian", "Faroese", "Finnish", "French", "German", "Greek",
    "Hebrew", "Hungarian", "Icelandic", "Indonesian", "Italian", "Japanese", "Korean", "Latvian",
    "Lithuanian", "Norwegian", "Polish", "Portuguese", "Romanian", "Russian", "SerboCroatian",
    "Slovak", "Slovenian", "Spanish", "Swedish", "Thai", "Turkish", "Ukrainian", "Vietnamese",
    "Hindi",
};
// Catches a missing or extra name as long as Hindi stays the last enumerator; two swapped names
// would still pass.
static_assert(std::size(LanguageNames) == static_cast<std::size_t>(SystemLanguage::Hindi) + 1);

struct LanguageCode {
    const char* code; // ISO 639-1, or 639-2 where glibc uses it
    SystemLanguage language;
};

// Several codes may share a language, as he and iw do. The whole code is compared, so "fil" does
// not match "fi".
constexpr LanguageCode LanguageCodes[] = {
    {"af", SystemLanguage::Afrikaans}, {"ar", SystemLanguage::Arabic}, {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian}, {"ca", SystemLanguage::Catalan},
    {"zh", SystemLanguage::Chinese}, {"cs", SystemLanguage::Czech}, {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch}, {"en", SystemLanguage::English}, {"et", SystemLanguage::Estonian},
    {"fo", SystemLanguage::Faroese}, {"fi", SystemLanguage::Finnish}, {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German}, {"el", SystemLanguage::Greek}, {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew}, {"hu", SystemLanguage::Hungarian}, {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian}, {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean}, {"lv", SystemLanguage::Latvian}, {"lt", SystemLanguage::Lithuanian},
    {"no", SystemLanguage::Norwegian}, {"nb", SystemLanguage::Norwegian}, {"nn", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish}, {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian}, {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sh", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian}, {"es", SystemLanguage::Spanish}, {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai}, {"tr", SystemLanguage::Turkish}, {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese}, {"hi", SystemLanguage::Hindi},
};

bool IsAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    // The sizes must be compared first: this form of std::equal reads as many characters from b as
    // a has.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// The scheme of an absolute URL ("https" of "https://..."), empty when there is none.
std::string_view UrlScheme(std::string_view url)
{
    if (url.empty() || !IsAsciiAlpha(url[0]))
        return {};
    // Stops at the first character that cannot belong to a scheme, so a colon further on does not
    // count: "a/b:c" fails at the slash and has no scheme. The result is a view into url and lives
    // no longer than its text.
    for (std::size_t i = 1; i < url.size(); ++i) {
        const char c = url[i];
        if (c == ':')
            return url.substr(0, i);
        if (!IsAsciiAlpha(c) && !IsAsciiDigit(c) && c != '+' && c != '-' && c != '.')
            return {};
    }
    return {};
}

// The link as it may appear in the log: control characters shown as '?'.
std::string Printable(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    }
    return out;
}

} // namespace

const char* SystemLanguageName(SystemLanguage language)
{
    const auto index = static_cast<std::size_t>(language);
    return index < std::size(LanguageNames) ? LanguageNames[index] : "English";
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale)
{
    // language[_territory][.codeset][@modifier]
    std::size_t end = 0;
    // For "de_DE.UTF-8" this stops at the underscore and leaves "de". "C.UTF-8" leaves "C", which
    // matches no entry and falls through to English.
    while (end < locale.size() && IsAsciiAlpha(locale[end]))
        ++end;
    const std::string_view code = locale.substr(0, end);
    for (const auto& entry : LanguageCodes) {
        if (EqualsIgnoreCase(code, entry.code))
            return entry.language;
    }
    return SystemLanguage::English;
}

std::string Application::persistentDataPath()
{
    auto& state = State();
    std::string path = state.dataPathOverride.empty() ? DefaultDataPath() : state.dataPathOverride;
    // Only the last good path is remembered, so repeated calls skip the disk, while a new override
    // or product name causes another attempt.
    if (path != state.createdPath) {
        std::error_code error;
        // Makes missing parents too and reports through error instead of throwing. The return
        // value is no use here, since it is false for a folder that already exists.
        std::filesystem::create_directories(path, error);
        if (!error) {
            state.createdPath = path;
            state.failedPath.clear();
        } else if (path != state.failedPath) {
            // Every save asks for the folder; one report is enough until it can be made.
            Log::Warning("Cannot create the data folder " + path + ": " + error.message());
            // The attempt is repeated on each call, but the warning is not, until another path
            // fails or one succeeds.
            state.failedPath = path;
        }
    }
    return path;
}

void Application::persistentDataPath(std::string path) { State().dataPathOverride = std::move(path); }

std::string Application::temporaryCachePath()
{
    const auto& state = State();
    if (!state.dataPathOverride.empty())
        return (std::filesystem::path(state.dataPathOverride) / "cache").string();
    return DefaultCachePath();
}

std::string Application::configPath()
{
    const auto& state = State();
    return state.dataPathOverride.empty() ? DefaultConfigPath() : state.dataPathOverride;
}

const std::string& Application::productName() { return State().productName; }
// Changes the default folders as well, so set the name before the first file is read or written.
void Application::productName(std::string name) { State().productName = std::move(name); }
const std::string& Application::identifier() { return State().identifier; }
void Application::identifier(std::string id) { State().identifier = std::move(id); }
const std::string& Application::version() { return State().version; }
void Application::version(std::string version) { State().version = std::move(version); }

RuntimePlatform Application::platform() { return State().platform; }
void Application::platform(RuntimePlatform platform) { State().platform = platform; }

SystemLanguage Application::systemLanguage()
{
    if (State().language)
        return *State().language;
    // The first variable with text decides even if its language is unknown: LC_ALL=C with
    // LANG=de_DE gives English, not German.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = Env(name))
            return SystemLanguageFromLocale(value);
    }
    return SystemLanguage::English;
}

void Application::systemLanguage(SystemLanguage language) { State().language = language; }
void Application::ClearSystemLanguageOverride() { State().language.reset(); }

bool Application::IsOpenableURL(std::string_view url)
{
    // Control characters could end the link early in whatever parses it next.
    if (std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }))
        return false;
    const std::string_view scheme = UrlScheme(url);
    // Skips the scheme and its colon. For an empty url the start would lie past the end and substr
    // would throw, hence the min.
    std::string_view rest = url.substr(std::min(url.size(), scheme.size() + 1));
    if (EqualsIgnoreCase(scheme, "http") || EqualsIgnoreCase(scheme, "https")) {
        // Needs an authority with a host: "https://host...".
        if (rest.substr(0, 2) != "//")
            return false;
        rest.remove_prefix(2);
        const std::size_t hostEnd = rest.find_first_of("/?#");
        std::string_view host = rest.substr(0, hostEnd);
        if (const std::size_t at = host.rfind('@'); at != std::string_view::npos)
            host.remove_prefix(at + 1);
        // A leading colon means a port with no host, as in ":80". A space is refused here but may
        // appear in the path.
        return !host.empty() && host[0] != ':' && host.find(' ') == std::string_view::npos;
    }
    if (EqualsIgnoreCase(scheme, "mailto"))
        return rest.find_first_not_of(' ') != std::string_view::npos;
    return false;
}

bool Application::OpenURL(std::string_view url)
{
    if (!IsOpenableURL(url)) {
        Log::Warning("OpenURL refused a link that is not http, https or mailto: \"" + Printable(url) + "\"");
        return false;
    }
    // The link is one argument of its own and no shell reads it, so characters such as & and ;
    // need no quoting. A link that got this far begins with a letter, so it cannot be taken for an
    // option.
    const std::vector<std::string> argv{"xdg-open", std::string(url)};
    const bool started = State().launcher ? State().launcher(argv) : SpawnDetached(argv);
    if (!started)
        Log::Warning("OpenURL could not start xdg-open for " + Printable(url));
    return started;
}

void Application::SetLauncher(Launcher launcher) { State().launcher = std::move(launcher); }

bool Application::SpawnDetached(const std::vector<std::string>& argv)
{
    if (argv.empty() || argv[0].empty())
        return false;
    // These pointers refer to the strings in argv, which stay alive until posix_spawnp returns.
    // The list has to end in a null pointer.
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    // The child starts with default signal handling and an empty mask, in its own process
    // group so a Ctrl-C meant for the game does not reach the browser.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t empty, defaults;
    sigemptyset(&empty);
    sigemptyset(&defaults);
    // An ignored signal stays ignored across exec, so a game that ignores SIGPIPE would otherwise
    // pass that on to the child.
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigmask(&attr, &empty);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setpgroup(&attr, 0);
    // The attributes set above have no effect without their flags. Process group 0 means a new
    // group named by the child's own pid.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    pid_t pid = 0;
    // The error comes back as the return value, not in errno.
    const int error = posix_spawnp(&pid, args[0], nullptr, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (error != 0) {
        Log::Warning("Cannot start " + argv[0] + ": " + std::strerror(error));
        return false;
    }
    // Nobody waits for the link opener; a small thread collects its exit so it leaves no zombie.
    try {
        // The pid is captured by value because the thread may run on after this call has returned.
        std::thread([pid] {
            while (waitpid(pid, nullptr, 0) == -1 && errno == EINTR) { }
        }).detach();
    } catch (const std::system_error& error) {
        // The program is already running, so a missing watcher thread is only logged and the
        // result stays true.
        Log::Warning(std::string("Cannot watch ") + argv[0] + " for its exit: " + error.what());
    }
    return true;
}

void Application::Quit() { Engine::RequestQuit(); }

bool Application::isFocused() { return State().focused; }

void Application::Focus(bool focused)
{
    if (State().focused == focused)
        return;
    // Stored before the event is raised, so a subscriber that calls isFocused() sees the new
    // value.
    State().focused = focused;
    focusChanged().Raise(focused);
}

Event<bool>& Application::focusChanged()
{
    // Kept outside ApplicationState so that Reset does not drop the subscribers.
    static Event<bool> changed;
    return changed;
}

void Application::Reset()
{
    auto& state = State();
    // Focus returns to true here without raising focusChanged. The remembered folder paths go too,
    // so the next read tries the mkdir again.
    state = ApplicationState{};
}
[[maybe_unused]] const bool applicationResets = Engine::JoinReset([] { Application::Reset(); });

} // namespace engine
