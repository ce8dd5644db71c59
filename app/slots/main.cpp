// The game's executable: a window by default, or no window at all with --headless.

#include "content/scenes/Bootstrap.h"

#include "Game/Config.h"

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/Application.h"
#include "engine/device/PlayerPrefs.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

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
              "  --debug            turn on the debug console and logging\n"
              "  --help             show this help and exit\n"
              "  --version          show the version and exit");
}

struct Options {
    int frames = -1;
    bool headless = false;
    bool debug = false;
    std::string screenshot;
    std::string dataDir;
};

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
        } else if (arg == "--frames" && hasValue) {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (!end || *end || n < 0 || n > 1'000'000'000) {
                std::fprintf(stderr, "slots: --frames needs a whole number of frames, not '%s'\n", argv[i]);
                return 2;
            }
            options.frames = static_cast<int>(n);
        } else if (arg == "--screenshot" && hasValue && *argv[i + 1]) {
            options.screenshot = argv[++i];
        } else if (arg == "--data-dir" && hasValue && *argv[i + 1]) {
            options.dataDir = argv[++i];
        } else if (arg == "--frames" || arg == "--screenshot" || arg == "--data-dir") {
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
            auto window = std::make_unique<engine::SdlBackend>(sdlOptions);
            sdl = window.get();
            backend = std::move(window);
        }

        content::RegisterGameScenes();
        engine::SceneManager::LoadScene(content::BootstrapScene);

        engine::MainLoopOptions loop;
        loop.frames = options.frames;
        // A window shows real time; a headless run of N frames steps a fixed clock, so it
        // plays out the same on any machine.
        loop.realClock = options.frames < 0 || !options.headless;
        engine::RunMainLoop(*backend, loop);

        if (sdl && !options.screenshot.empty()) {
            if (sdl->SaveScreenshot(options.screenshot))
                std::printf("slots: saved the last frame as %s\n", options.screenshot.c_str());
            else
                code = 1;
        }
        // Objects go before the backend whose audio and fonts they may still use.
        engine::Engine::Reset();
        // Stored settings are written on the way out, like the platform does.
        engine::PlayerPrefs::Save();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "slots: %s\n", e.what());
        if (!options.headless)
            std::fprintf(stderr, "Without a window it runs with: %s --headless\n", argv[0]);
        engine::Engine::Reset();
        return 1;
    }
    return code;
}
