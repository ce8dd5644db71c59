// Rendered frames of the machines with SDL's software renderer (offscreen, as --headless
// --screenshot draws), at 540x960 and 1080x1920, against a plain copy of a full-frame texture
// onto a target of the same size in the same run (what no frame can beat by much):
//   MachineFrameWhileSpinning  each machine while its reels spin (no consent form asked for);
//                              the alerts and bonuses a spin opens are played (MachinePlay.h)
//   ConsentFrame               Ruby Crown with the consent form over its blurred backdrop
//   LobbyFrame                 the lobby as the game starts (nothing moves but a badge's pulse)
//   FullFrameTextureCopy       the baseline
// One iteration is one frame. A headless Ruby Crown frame without drawing is measured too.
// With SLOTS_BENCH_SHOTS naming a folder, each case saves its picture there at fixed steps
// (the machine standing, then spinning), so two builds can be compared pixel for pixel.

#include "MachinePlay.h"

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/device/ScreenCapture.h"
#include "engine/media/Texture.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Size {
    int width, height;
};
const Size Sizes[] = {{540, 960}, {1080, 1920}};

void SaveShot(const engine::SdlBackend& backend, const std::string& name)
{
    const char* folder = std::getenv("SLOTS_BENCH_SHOTS");
    if (!folder || !*folder)
        return;
    if (const auto frame = backend.CaptureFrame())
        engine::ScreenCapture::SaveAsPng(*frame, std::string(folder) + "/" + name + ".png");
}

void DrawFrames(benchmark::State& state, const char* scene, Size size, bool consentForm)
{
    const std::string name = std::string(scene ? scene : "Lobby") + (consentForm ? "-consent-" : "-")
                           + std::to_string(size.width) + "x" + std::to_string(size.height);
    state.SetLabel(name);
    engine::SdlBackendOptions options;
    options.offscreen = true;
    options.audio = false;
    options.width = size.width;
    options.height = size.height;
    {
        engine::SdlBackend backend(options);
        RCReels* reels = bench::OpenMachine(scene, {consentForm, size.width, size.height});
        if (scene && !reels) {
            state.SkipWithError("the machine did not open");
            return;
        }
        const bench::MachinePlayer player{reels};
        const auto step = [&] {
            if (reels && !consentForm)
                player.Play();
            engine::Engine::Frame(1.0 / 60);
            backend.Present();
        };
        engine::Engine::Frame(1.0 / 60);
        backend.Present();
        SaveShot(backend, name + "-standing");
        for (int i = 0; i < 10; ++i)
            step(); // uploads and first bakes outside the measurement
        SaveShot(backend, name + "-spinning");
        std::int64_t bakes = 0;
        for (auto _ : state) {
            step();
            bakes += backend.renderer().stats().bakes;
        }
        // Graphics baked again while measured: each costs far more than a frame's copies.
        state.counters["bakes"] = benchmark::Counter(static_cast<double>(bakes), benchmark::Counter::kAvgIterations);
        engine::Engine::Reset();
    }
    engine::Log::SetEcho(true);
}

void BM_MachineFrameWhileSpinning(benchmark::State& state)
{
    DrawFrames(state, bench::Machines[state.range(0)], Sizes[state.range(1)], false);
}
BENCHMARK(BM_MachineFrameWhileSpinning)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ConsentFrame(benchmark::State& state)
{
    DrawFrames(state, content::CrownSlotsScene, Sizes[state.range(0)], true);
}
BENCHMARK(BM_ConsentFrame)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_LobbyFrame(benchmark::State& state) { DrawFrames(state, nullptr, Sizes[state.range(0)], false); }
BENCHMARK(BM_LobbyFrame)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// A frame-sized texture copied 1:1 without blending onto a surface of the frame's format.
void BM_FullFrameTextureCopy(benchmark::State& state)
{
    const Size size = Sizes[state.range(0)];
    state.SetLabel(std::to_string(size.width) + "x" + std::to_string(size.height));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                                        size.width, size.height)
                                    : nullptr;
    if (!texture) {
        state.SkipWithError(SDL_GetError());
    } else {
        std::vector<Uint32> pixels(static_cast<std::size_t>(size.width) * size.height);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = 0xFF000000u | static_cast<Uint32>(i * 2654435761u >> 8);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), size.width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        for (auto _ : state) {
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderFlush(renderer);
        }
    }
    if (texture)
        SDL_DestroyTexture(texture);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (surface)
        SDL_FreeSurface(surface);
}
BENCHMARK(BM_FullFrameTextureCopy)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_CrownHeadlessAutoSpinFrame(benchmark::State& state)
{
    RCReels* reels = bench::OpenMachine(content::CrownSlotsScene);
    if (!reels) {
        state.SkipWithError("the machine did not open");
        return;
    }
    const bench::MachinePlayer player{reels};
    reels->SetAutoSpin(true);
    for (auto _ : state) {
        player.Play();
        engine::Engine::Frame(1.0 / 60);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    engine::Engine::Reset();
    engine::Log::SetEcho(true);
}
BENCHMARK(BM_CrownHeadlessAutoSpinFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
