// The game's executable: a window by default, or no window at all with --headless.

#include "content/ContentFolder.h"
#include "content/scenes/Bootstrap.h"
#include "content/shaders/GameShaders.h"

#include "AdsManager/Ad/Diagnostics/DiagnosticsInstaller.h"
#include "Game/Config.h"
#include "Promo/PromoOverlayBootstrap.h"

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/device/Application.h"
#include "engine/device/DataFolderLock.h"
#include "engine/device/PlayerPrefs.h"
#include "engine/device/ScreenCapture.h"
#include "engine/media/Texture.h"

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

void PrintHelp()
{
    std::puts("Usage: slots [options]\n"
              "\n"
              "Free-to-play slot machines.\n"
              "\n"
              "Options:\n"
              "  --frames N         run N frames and exit (headless: steps of 1/60 s)\n"
              "  --headless         run without a window (no display needed)\n"
              "  --screenshot FILE  save the last frame as a PNG file when the game ends\n"
              "  --data-dir DIR     keep the settings and saves in DIR\n"
              "  --scene NAME       open the scene NAME after start-up (for example CrownSlots)\n"
              "  --seed N           seed the random draws, to replay a session (tests and tools)\n"
              "  --debug            turn on the debug console and logging\n"
              "  --log              write the game's log to standard error (as --debug does, without its console)\n"
              "  --no-promo         do not show the promotion at start (also SLOTS_NO_PROMO=1)\n"
              "  --diagnostics LIST place diagnostic checkers (NAME,NAME... or all) for support and QA\n"
              "  --help             show this help and exit\n"
              "  --version          show the version and exit");
}

// Set by SIGINT and SIGTERM; the main loop ends at the next frame and the game goes the normal
// way out, saving as it goes. Nothing else happens inside the handler.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int signal) { stopSignal = signal; }

void CatchStopSignals()
{
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // A second signal while the game saves on its way out ends it at once.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// The game's backend, which also ends the loop once a stop signal came.
class StoppableBackend final : public engine::Backend {
public:
    explicit StoppableBackend(engine::Backend& backend) : _backend(backend) {}
    bool PollEvents() override { return stopSignal == 0 && _backend.PollEvents(); }
    void Present() override { _backend.Present(); }
    bool showedChange() const override { return _backend.showedChange(); }
    void WaitForEvents(double seconds) override
    {
        if (stopSignal == 0)
            _backend.WaitForEvents(seconds);
    }

private:
    engine::Backend& _backend;
};

// Whatever is held in memory goes to disk: the player record (waiting in its writer) and the
// stored settings. Run on every way out once the game has started.
void SaveEverything()
{
    // Stored settings are written on the way out, like the platform does, and before the reset:
    // it returns every service to its state at start, the settings in memory included.
    engine::PlayerPrefs::Save();
    // Objects go before the backend whose audio and fonts they may still use; the settings
    // holder flushes its writer as it goes.
    engine::Engine::Reset();
}

// Digits only: no sign, no spaces, nothing after.
bool ParseFrames(const char* text, int& frames)
{
    const std::string_view digits(text);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    long long n = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (error != std::errc() || end != digits.data() + digits.size() || n > 1'000'000'000)
        return false;
    frames = static_cast<int>(n);
    return true;
}

struct Options {
    int frames = -1;
    bool headless = false;
    bool debug = false;
    bool log = false;
    bool promo = true;
    std::string screenshot;
    std::string dataDir;
    std::string scene;
    std::vector<std::string> diagnostics;
    int seed = -1;
};

// The last frame shown, as a PNG file; 0 when it was saved whole, else the exit code.
int SaveScreenshot(const std::string& path)
{
    const auto frame = engine::ScreenCapture::CaptureScreenshotAsTexture();
    if (!frame) {
        std::fprintf(stderr, "slots: could not save the screenshot %s: no frame was shown\n", path.c_str());
        return 1;
    }
    if (const std::string error = engine::ScreenCapture::SaveAsPng(*frame, path); !error.empty()) {
        std::fprintf(stderr, "slots: could not save the screenshot: %s\n", error.c_str());
        return 1;
    }
    std::printf("slots: saved the last frame as %s\n", path.c_str());
    return 0;
}

// 0 to go on, else the exit code.
int Parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return -1;
        }
        if (arg == "--version") {
            std::printf("slots %s\n", SLOTS_VERSION);
            return -1;
        }
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--debug") {
            options.debug = true;
        } else if (arg == "--log") {
            options.log = true;
        } else if (arg == "--no-promo") {
            options.promo = false;
        } else if (arg == "--frames" && hasValue) {
            if (!ParseFrames(argv[++i], options.frames)) {
                std::fprintf(stderr, "slots: --frames needs a whole number of frames (0 to 1000000000), not '%s'\n",
                             argv[i]);
                return 2;
            }
        } else if (arg == "--screenshot" && hasValue && *argv[i + 1]) {
            options.screenshot = argv[++i];
        } else if (arg == "--data-dir" && hasValue && *argv[i + 1]) {
            options.dataDir = argv[++i];
        } else if (arg == "--diagnostics" && hasValue && *argv[i + 1]) {
            std::vector<std::string> unknown;
            options.diagnostics = DiagnosticsInstaller::Parse(argv[++i], unknown);
            if (!unknown.empty()) {
                std::fprintf(stderr, "slots: there is no diagnostic checker '%s'\n", unknown.front().c_str());
                return 2;
            }
        } else if (arg == "--scene" && hasValue && *argv[i + 1]) {
            options.scene = argv[++i];
        } else if (arg == "--seed" && hasValue) {
            if (!ParseFrames(argv[++i], options.seed)) {
                std::fprintf(stderr, "slots: --seed needs a whole number (0 to 1000000000), not '%s'\n", argv[i]);
                return 2;
            }
        } else if (arg == "--frames" || arg == "--screenshot" || arg == "--data-dir" || arg == "--scene"
                   || arg == "--seed" || arg == "--diagnostics") {
            std::fprintf(stderr, "slots: %s needs a value (try --help)\n", arg.c_str());
            return 2;
        } else {
            std::fprintf(stderr, "slots: unknown option '%s' (try --help)\n", arg.c_str());
            return 2;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (const int code = Parse(argc, argv, options))
        return code < 0 ? 0 : code;

    if (!options.headless) {
        if (const std::string problem = engine::SdlBackend::DisplayProblem(); !problem.empty()) {
            std::fprintf(stderr,
                         "slots: can not open a window: %s.\n"
                         "Run it on a virtual display:\n"
                         "    xvfb-run -a %s\n"
                         "or without a window:\n"
                         "    %s --headless\n",
                         problem.c_str(), argv[0], argv[0]);
            return 1;
        }
    }
    // Refused before the game runs rather than after: nothing but a regular file or a new one
    // is written over.
    if (!options.screenshot.empty()) {
        if (const std::string problem = engine::ScreenCapture::PngTargetProblem(options.screenshot); !problem.empty()) {
            std::fprintf(stderr, "slots: cannot save the screenshot: %s\n", problem.c_str());
            return 2;
        }
    }
    if (!options.dataDir.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options.dataDir, error);
        if (error || !std::filesystem::is_directory(options.dataDir)) {
            std::fprintf(stderr, "slots: can not use '%s' as the data folder: %s\n", options.dataDir.c_str(),
                         error ? error.message().c_str() : "not a folder");
            return 2;
        }
        engine::Application::persistentDataPath(std::filesystem::absolute(options.dataDir).string());
    }

    engine::Application::productName("Slots");
    engine::Application::version(SLOTS_VERSION);
    Config::isDebug = options.debug;
    engine::Log::SetEchoInfo(options.debug || options.log);

    // One copy per data folder, held until the process ends: a second copy would save over the
    // first one's progress, so it does not start.
    const auto folderLock = engine::DataFolderLock::Acquire(engine::Application::persistentDataPath());
    if (folderLock.state() == engine::DataFolderLock::State::Busy) {
        const std::string by = folderLock.holder() ? " (process " + std::to_string(folderLock.holder()) + ")" : "";
        std::fprintf(stderr,
                     "slots: the game is already running on the data folder %s%s; close it first, or give "
                     "this copy another folder with --data-dir\n",
                     folderLock.folder().c_str(), by.c_str());
        return 1;
    }
    if (!folderLock.held()) {
        std::fprintf(stderr, "slots: %s; the game does not start, since it cannot tell whether another copy runs on it\n",
                     folderLock.problem().c_str());
        return 1;
    }

    int code = 0;
    try {
        // A picture is drawn when a window shows it or a screenshot asks for it.
        std::unique_ptr<engine::Backend> backend;
        engine::SdlBackend* sdl = nullptr;
        if (options.headless && options.screenshot.empty()) {
            backend = std::make_unique<engine::HeadlessBackend>();
        } else {
            engine::SdlBackendOptions sdlOptions;
            sdlOptions.offscreen = options.headless;
            sdlOptions.audio = !options.headless;
            sdlOptions.soundClosesWithTheProcess = true;
            // The window opens where the player left it.
            if (!options.headless)
                sdlOptions.placementFile = std::filesystem::path(engine::Application::configPath()) / "window.ini";
            auto window = std::make_unique<engine::SdlBackend>(sdlOptions);
            sdl = window.get();
            backend = std::move(window);
        }

        engine::Log::Info("The game reads its content from " + content::ContentFolder().string());
        content::RegisterGameShaders();
        // Test harnesses that click the game set SLOTS_NO_PROMO, so no overlay takes their taps.
        const char* noPromo = std::getenv("SLOTS_NO_PROMO");
        if (options.promo && !(noPromo && *noPromo && std::string_view(noPromo) != "0"))
            Tessaly::Promo::PromoOverlayBootstrap::Register();
        CatchStopSignals();
        content::RegisterGameScenes();
        // Scripts that drive the window wait for this line before they click.
        engine::SceneManager::sceneLoaded().Subscribe(
            [](engine::Scene& scene) { engine::Log::Info("[Scenes] " + scene.name() + " is loaded"); });
        DiagnosticsInstaller::Register(options.diagnostics);
        if (!options.scene.empty()) {
            if (!engine::SceneManager::CanStreamedLevelBeLoaded(options.scene)) {
                std::fprintf(stderr, "slots: there is no scene '%s'\n", options.scene.c_str());
                SaveEverything();
                return 2;
            }
            // The managers of the bootstrap scene come first, then the scene asked for.
            content::OpenAfterBootstrap(options.scene);
        }
        if (options.seed >= 0)
            engine::Random::InitState(static_cast<std::uint32_t>(options.seed));
        engine::SceneManager::LoadScene(content::BootstrapScene);

        engine::MainLoopOptions loop;
        loop.frames = options.frames;
        // A window shows real time; a headless run of N frames steps a fixed clock, so it
        // plays out the same on any machine.
        loop.realClock = options.frames < 0 || !options.headless;
        StoppableBackend stoppable(*backend);
        engine::RunMainLoop(stoppable, loop);

        if (sdl && !options.screenshot.empty())
            code = SaveScreenshot(options.screenshot);
        SaveEverything();
        if (stopSignal != 0) {
            std::fprintf(stderr, "slots: stopped by %s; the game is saved\n", stopSignal == SIGINT ? "SIGINT" : "SIGTERM");
            return 128 + stopSignal;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "slots: %s\n", e.what());
        if (!options.headless)
            std::fprintf(stderr, "Without a window it runs with: %s --headless\n", argv[0]);
        try {
            SaveEverything();
        } catch (const std::exception& again) {
            std::fprintf(stderr, "slots: could not save on the way out: %s\n", again.what());
        }
        return 1;
    }
    return code;
}
