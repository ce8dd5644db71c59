// One rendered frame at 540x960 with SDL's software renderer (offscreen, as --headless
// --screenshot draws): 50 sprite images and 10 labels, against an empty frame (clearing and
// walking an empty UI) in the same process. One iteration is one frame, timed in ms. A third case changes every label each frame, so
// each one is rasterised again instead of coming from the text cache.

#include "uikit/Kit.h"

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

struct Scene {
    std::vector<Text*> labels;
};

Scene Build(int images, int texts)
{
    Scene scene;
    namespace ui = uikit;
    Transform* canvas = ui::Canvas("Canvas", {.scaleWithScreen = false, .receivesPointer = false})->transform();
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (int k = 0; k < 10; ++k) {
        auto t = Texture::Create(64, 64, "art" + std::to_string(k));
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                t->SetPixel32(x, y, {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4),
                                     static_cast<std::uint8_t>(k * 25), static_cast<std::uint8_t>((x + y) % 2 ? 255 : 200)});
        sprites.push_back(Sprite::Create(t));
    }
    for (int i = 0; i < images; ++i) {
        const Rect r{static_cast<float>(i % 5) * 100 + 20, static_cast<float>(i / 5) * 90 + 20, 96, 86};
        ui::Image(canvas, "Item", ui::Frame::Pixels(r), sprites[static_cast<std::size_t>(i % 10)], false);
    }
    for (int i = 0; i < texts; ++i) {
        scene.labels.push_back(ui::Label(canvas, "Item", ui::Frame::Pixels({20, static_cast<float>(i) * 90 + 40, 500, 50}),
                                         "Label " + std::to_string(i) + ": <b>12,345</b> coins",
                                         {.size = 28, .alignment = TextAnchor::UpperLeft}));
    }
    return scene;
}

void RenderFrames(benchmark::State& state, int images, int texts, bool changeTexts)
{
    Log::SetEcho(false);
    Engine::Reset();
    SdlBackendOptions options;
    options.offscreen = true;
    options.audio = false;
    {
        SdlBackend backend(options);
        Scene scene = Build(images, texts);
        Engine::Frame(1.0 / 60);
        backend.Present(); // uploads and first rasterisation outside the measurement
        std::int64_t frame = 0;
        for (auto _ : state) {
            if (changeTexts)
                for (Text* label : scene.labels)
                    label->text("Win " + std::to_string(++frame) + " coins");
            Engine::Frame(1.0 / 60);
            backend.Present();
        }
        Engine::Reset();
    }
    Log::SetEcho(true);
}

void BM_EmptyFrame(benchmark::State& state) { RenderFrames(state, 0, 0, false); }
void BM_Frame50Images10Texts(benchmark::State& state) { RenderFrames(state, 50, 10, false); }
void BM_Frame50Images10ChangingTexts(benchmark::State& state) { RenderFrames(state, 50, 10, true); }

BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame50Images10Texts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frame50Images10ChangingTexts)->Unit(benchmark::kMillisecond);

} // namespace
