// The game's executable.

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void PrintHelp()
{
    std::puts("Usage: slots [options]\n"
              "\n"
              "Free-to-play slot machines.\n"
              "\n"
              "Options:\n"
              "  --frames N   run N frames headless and exit\n"
              "  --help       show this help and exit\n"
              "  --version    show the version and exit");
}

} // namespace

int main(int argc, char** argv)
{
    int frames = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        }
        if (arg == "--version") {
            std::printf("slots %s\n", SLOTS_VERSION);
            return 0;
        }
        if (arg == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            if (!end || *end || n < 0) {
                std::fprintf(stderr, "slots: --frames needs a whole number of frames, not '%s'\n", argv[i]);
                return 2;
            }
            frames = static_cast<int>(n);
            continue;
        }
        std::fprintf(stderr, "slots: unknown option '%s' (try --help)\n", arg.c_str());
        return 2;
    }

    engine::SceneManager::AddScene("Start", [](engine::Scene&) { engine::GameObject::Create("Main"); });
    engine::SceneManager::LoadScene(0);

    engine::HeadlessBackend backend;
    engine::MainLoopOptions options;
    options.frames = frames;
    options.realClock = frames < 0;
    engine::RunMainLoop(backend, options);
    engine::Engine::Reset();
    return 0;
}
