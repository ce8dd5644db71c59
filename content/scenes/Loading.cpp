// The machines' loading screens: the machine's splash, its name and a progress bar.

#include "content/scenes/Lobby.h"

#include "content/art/LobbyArt.h"
#include "content/scenes/MachineScene.h"
#include "uikit/Kit.h"

#include "Lobby/RCLFLoading.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"

namespace content {

namespace ui = uikit;
using engine::Color;

namespace {

// Builds one loading screen from the machine's look; the three scene builders below differ only in
// what they pass here. `Screen` is the component put on the "Loading" object, and it needs
// `progressBar` and `preparing` members. `machineScene` names the scene whose art is drawn ahead.
template <typename Screen> void BuildLoading(art::Machine machine, const char* machineScene)
{
    const art::MachineLook& look = art::LookOf(machine);
    auto* canvas = ui::Canvas("Canvas")->transform();
    ui::Panel(canvas, "Background", ui::Frame::Fill(), {.fill = {look.top, look.bottom}, .radius = 0});
    ui::Image(canvas, "Splash", ui::Frame::Fill({.left = 40, .right = 40, .top = 260, .bottom = 700}),
              art::MachineSplash(machine, 500, 480), false);
    ui::Label(canvas, "Title", ui::Frame::At(ui::anchors::Top, {1040, 170}, {0, -90}), look.title,
              {.size = 110, .color = look.rim, .bold = true, .minSize = 60, .shadow = Color(0, 0, 0, 0.6f)});
    ui::Label(canvas, "Tagline", ui::Frame::Stretch(ui::anchors::BottomStretch, {.bottom = 560}, 80), look.tagline,
              {.size = 48, .color = Color(1, 1, 1, 0.85f)});

    // The bar: a fill that slides in from the left inside a clipping track.
    auto* track = ui::Panel(canvas, "Progress", ui::Frame::Stretch(ui::anchors::BottomStretch,
                                                                   {.left = 110, .right = 110, .bottom = 380}, 90),
                            {.fill = Color(0, 0, 0, 0.55f), .radius = 45, .outlineWidth = 5, .outlineColor = look.rim});
    auto* clip = ui::Box("Clip", track->transform(), ui::Frame::Fill(ui::Insets::All(9)));
    clip->gameObject()->AddComponent<engine::RectMask2D>();
    // The radius follows from the track: 45 less the clip's inset of 9 gives 36, so the two curves
    // run parallel. The percent label below hangs on the track and not on the clip, so the mask
    // cuts the bar alone.
    auto* fill = ui::Panel(clip, "Bar", ui::Frame::Fill(),
                           {.fill = {Color::FromBytes(255, 232, 120), Color::FromBytes(236, 150, 20)}, .radius = 36});
    auto* text = ui::Label(track->transform(), "Text", ui::Frame::Fill(), "0.0%",
                           {.size = 46, .color = Color::white(), .bold = true, .shadow = Color(0, 0, 0, 0.7f)});
    ui::Label(canvas, "Hint", ui::Frame::Stretch(ui::anchors::BottomStretch, {.bottom = 270}, 70), "Loading\u2026",
              {.size = 44, .color = Color(1, 1, 1, 0.7f)});

    auto* bar = track->gameObject()->AddComponent<RCLFProgressBar>();
    bar->bar = engine::RectTransform::Of(fill->gameObject());
    bar->text = text;
    auto* screen = engine::GameObject::Create("Loading")->AddComponent<Screen>();
    screen->progressBar = bar;
    // On the way in, the machine's art is drawn on other threads while this screen shows.
    if (RCLFLoading::state == RCLoadingState::In && engine::SceneManager::CanStreamedLevelBeLoaded(machineScene)) {
        // The state is read from RCLFLoading whichever `Screen` is being built. In another state,
        // or when the machine's scene cannot be loaded, no jobs start and `preparing` is left as
        // the component made it.
        std::shared_ptr<const engine::JobBatch> art = DrawMachineArt(machineScene);
        // The function shares ownership of the batch, which therefore outlives this builder for as
        // long as the screen keeps the function.
        screen->preparing = [art] { return art->progress(); };
    }
}

} // namespace

// Each builder pairs a screen component with its machine's look and scene; the three must name the
// same machine.
void BuildCrownLoadingScene(engine::Scene&) { BuildLoading<RCRCLoading>(art::Machine::RubyCrown, CrownSlotsScene); }
void BuildLuckyFarmLoadingScene(engine::Scene&) { BuildLoading<RCLFLoading>(art::Machine::LuckyFarm, LuckyFarmScene); }
void BuildZombielandLoadingScene(engine::Scene&) { BuildLoading<RCZLLoading>(art::Machine::Zombieland, ZombielandScene); }

} // namespace content
