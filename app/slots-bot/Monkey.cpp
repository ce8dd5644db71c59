/*
 * Drives the game with random input and checks its coins as it goes. Run starts the engine and the
 * first scene, then lets Act choose a press, a tap, a key or a pause for each action. All of them
 * advance time through Frame, which steps the engine, waits for worker threads and calls
 * CheckFrame; CheckSaved compares the files on disk at intervals and at the end. Checks report
 * through Fail, which clears _report.ok, and that flag stops Frame, Frames and the action loop.
 * The choices are drawn from _random, so an added, removed or reordered draw changes what a seed
 * replays.
 */
#include "Monkey.h"
#include "Reach.h"

#include "content/scenes/Bootstrap.h"
#include "content/shaders/GameShaders.h"

#include "Game/RCGameSettings.h"
#include "Game/SaveFile.h"
#include "SlotUI/RCBankCoinPanel.h"

#include "sdk/ads/SandboxAds.h"
#include "sdk/consent/ConsentSandbox.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/WorkerPool.h"
#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

namespace {

// Frame lengths a player's machine might have; outcomes must not depend on them.
constexpr std::array<double, 5> FrameLengths = {1.0 / 120, 1.0 / 60, 1.0 / 60, 1.0 / 30, 0.1};

using bot::Centre;
using bot::Reachable;

using bot::Amount;

// Walks up the parents and puts each name in front, so a label under Panel under Canvas gives
// "Canvas/Panel/label".
std::string PathOf(const engine::GameObject* object)
{
    std::string path = object->name();
    for (const engine::Transform* t = object->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

} // namespace

// The seed is read from _options after the move, which works because _options is declared before
// _random in the class. The product is unsigned 32-bit and wraps, so any seed is valid; seed 0
// starts the generator at 17.
Monkey::Monkey(MonkeyOptions options) : _options(std::move(options)), _random(_options.seed * 2654435761u + 17) { }

Monkey::~Monkey()
{
    // The launcher set in Run captures this, so it has to be taken out before the monkey is gone.
    engine::Engine::Reset();
    engine::Application::SetLauncher(nullptr);
}

int Monkey::Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_random); }

bool Monkey::Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(_random) < p; }

// Returns false in every case, so a check can end with "return Fail(...)". Only the first problem
// is kept, and with it the action and scene where it was seen.
bool Monkey::Fail(std::string problem)
{
    if (_report.problem.empty()) {
        _report.ok = false;
        _report.failedAction = _action;
        const std::string scene = engine::SceneManager::GetActiveScene().name();
        _report.problem = "seed " + std::to_string(_options.seed) + ", action " + std::to_string(_action) + " (" +
                          scene + "): " + std::move(problem);
    }
    return false;
}

const MonkeyReport& Monkey::Run()
{
    const auto start = std::chrono::steady_clock::now();
    // Whatever an earlier run left in the engine goes first. The data folder, the scenes and the
    // random seed are then set before LoadScene, since the first scene may already use them.
    engine::Engine::Reset();
    engine::Application::persistentDataPath(_options.dataDir);
    // Links the monkey presses (privacy policy, support mail) are counted, not opened.
    engine::Application::SetLauncher([this](const std::vector<std::string>&) {
        ++_report.linksOpened;
        return true;
    });
    content::RegisterGameShaders();
    content::RegisterGameScenes();
    // The game's own draws get the plain seed and the monkey's choices come from _random, so the
    // two sequences do not take numbers from each other.
    engine::Random::InitState(_options.seed);
    engine::SceneManager::LoadScene(content::BootstrapScene);
    // The report starts with ok false, and Frame does nothing while it is, so this has to come
    // before the first Frames call.
    _report.ok = true;
    Frames(5);
    for (_action = 1; _action <= _options.actions && _report.ok; ++_action) {
        Act();
        if (_options.afterAction && _report.ok) {
            // The extra frame runs the per-frame checks on whatever the callback changed, before
            // the saved record is looked at. flushEvery is a divisor below and must not be 0.
            _options.afterAction(_action);
            Frame();
        }
        if (_report.ok && _action % _options.flushEvery == 0)
            CheckSaved();
        _report.actions = _action;
    }
    // The loop's increment also runs after the last or failing action, so _action is one too high
    // here. After 1000 actions it is 1001 and goes back to 1000, the number a failure in the
    // settling frames should carry.
    --_action;
    if (_report.ok) {
        // Let what was started settle, then the last word of the record on disk.
        if (_spaceHeld) {
            engine::Input::OnKeyEvent(engine::KeyCode::Space, false);
            _spaceHeld = false;
        }
        // Frame lengths average 0.035 s, so this is about 4 seconds of game time.
        Frames(120);
        if (_report.ok)
            CheckSaved();
    }
    _report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return _report;
}

void Monkey::Act()
{
    // Panels may have been added since the last search, so the list is made anew for each action.
    FindBanks();
    // Of 100 rolls, 50 are short presses, 5 long presses, 13 taps, 17 keys and the last 15 (85 to
    // 99) do nothing but wait.
    const int roll = Uniform(0, 99);
    if (roll < 50)
        PressSomething(false);
    else if (roll < 55)
        PressSomething(true);
    else if (roll < 68)
        TapSomewhere();
    else if (roll < 85)
        Key();
    // else: nothing but time.
    // A random moment before the next action: mostly soon, sometimes much later.
    const int wait = Chance(0.88) ? Uniform(0, 12) : Uniform(13, 200);
    Frames(wait);
}

void Monkey::PointerTo(engine::Vector2 at)
{
    engine::Input::OnPointerMove(at.x, at.y);
}

void Monkey::PressSomething(bool hold)
{
    // The choice is an index into this list, so a replay depends on the objects being found in the
    // same order.
    std::vector<engine::Selectable*> all = engine::Object::FindObjectsOfType<engine::Selectable>();
    engine::Selectable* chosen = nullptr;
    // Up to eight draws, and the same candidate may come up twice. A screen with few reachable
    // buttons therefore often ends in a tap, which counts under taps and not presses.
    for (int tries = 0; tries < 8 && !all.empty() && !chosen; ++tries) {
        engine::Selectable* candidate = all[static_cast<std::size_t>(Uniform(0, static_cast<int>(all.size()) - 1))];
        if (Reachable(candidate))
            chosen = candidate;
    }
    if (!chosen) {
        TapSomewhere();
        return;
    }
    ++_report.presses;
    // The name and the centre are read before any frame runs, because the press may change the
    // scene and take the button with it; chosen is not used after that.
    ++_report.pressesByButton[chosen->gameObject()->name()];
    PointerTo(Centre(chosen->gameObject()));
    engine::Input::OnPointerButton(0, true);
    // A long press lasts 20 to 150 frames, roughly 0.7 to 5 seconds on average frame lengths. A
    // short one may last 0 frames, and then the press and the release both arrive before the next
    // frame. Frames returns false only once a check has failed, when the run is over and the
    // release no longer matters.
    if (!Frames(hold ? Uniform(20, 150) : Uniform(0, 2)))
        return;
    engine::Input::OnPointerButton(0, false);
    Frame();
}

void Monkey::TapSomewhere()
{
    ++_report.taps;
    const float x = std::uniform_real_distribution<float>(0, static_cast<float>(engine::Screen::width()))(_random);
    const float y = std::uniform_real_distribution<float>(0, static_cast<float>(engine::Screen::height()))(_random);
    PointerTo({x, y});
    engine::Input::OnPointerButton(0, true);
    if (!Frames(Uniform(0, 3)))
        return;
    engine::Input::OnPointerButton(0, false);
    Frame();
}

void Monkey::Key()
{
    ++_report.keys;
    // Of 12 rolls, 0 to 3 tap Space, 4 and 5 toggle holding it, 6 to 8 press Escape, 10 is a
    // controller button and 11 the stick. The 9 matches none of these tests and falls to the last
    // branch, any other key.
    const int roll = Uniform(0, 11);
    if (roll < 4) {
        // Space pressed and let go.
        engine::Input::OnKeyEvent(engine::KeyCode::Space, true);
        if (Frames(Uniform(0, 3)))
            engine::Input::OnKeyEvent(engine::KeyCode::Space, false);
        // The release above also ends a hold begun by an earlier action.
        _spaceHeld = false;
    } else if (roll < 6) {
        // Space held down, or let go if it is.
        _spaceHeld = !_spaceHeld;
        // The hold outlasts this action: later presses, taps and waits run with Space down until a
        // toggle, a Space tap or the end of Run lets it go.
        engine::Input::OnKeyEvent(engine::KeyCode::Space, _spaceHeld);
    } else if (roll < 9) {
        engine::Input::OnKeyEvent(engine::KeyCode::Escape, true);
        if (Frames(Uniform(0, 2)))
            engine::Input::OnKeyEvent(engine::KeyCode::Escape, false);
    } else if (roll == 10) {
        // A controller's button, pressed and let go (the controller may come and go with it).
        const auto button = static_cast<engine::GamepadButton>(Uniform(0, static_cast<int>(engine::GamepadButton::Count) - 1));
        engine::Input::OnGamepadButton(0, button, true);
        if (Frames(Uniform(0, 3)))
            engine::Input::OnGamepadButton(0, button, false);
        if (Uniform(0, 9) == 0)
            engine::Input::OnGamepadRemoved(0);
    } else if (roll == 11) {
        // The left stick pushed some way and back.
        const auto axis = Uniform(0, 1) == 0 ? engine::GamepadAxis::LeftX : engine::GamepadAxis::LeftY;
        engine::Input::OnGamepadAxis(0, axis, std::uniform_real_distribution<float>(-1, 1)(_random));
        if (Frames(Uniform(0, 3)))
            engine::Input::OnGamepadAxis(0, axis, 0);
    } else {
        // Any other key.
        const auto key = static_cast<engine::KeyCode>(Uniform(1, static_cast<int>(engine::KeyCode::Count) - 1));
        engine::Input::OnKeyEvent(key, true);
        Frame();
        engine::Input::OnKeyEvent(key, false);
    }
    Frame();
}

// Stops at the first failed check. With a count of 0 no frame runs and the result is simply
// whether the run is still good.
bool Monkey::Frames(int count)
{
    for (int i = 0; i < count; ++i)
        if (!Frame())
            return false;
    return _report.ok;
}

bool Monkey::Frame()
{
    if (!_report.ok)
        return false;
    // One draw per frame from five entries; 1/60 stands twice, so it comes up two times in five.
    const double dt = FrameLengths[static_cast<std::size_t>(Uniform(0, static_cast<int>(FrameLengths.size()) - 1))];
    engine::Engine::Frame(dt);
    engine::Input::BeginFrame();
    // The sandboxes answer some calls from worker threads, as the real services do; waiting for
    // them here makes their answers reach the game at the same frame in every run of a seed.
    sdk::ads::SandboxAds::Flush();
    sdk::consent::ConsentSandbox::JoinWorkers();
    // So does the art a loading screen has drawn on other threads, which its wait follows.
    engine::WorkerPool::WaitForAll();
    // An action may change the scene (a tile, the lobby button, Escape): the new scene's bank
    // panels are checked from the frame they appear, not from the next action.
    if (std::any_of(_banks.begin(), _banks.end(), [](const engine::Ref<RCBankCoinPanel>& b) { return !b; }) || _banks.empty())
        FindBanks();
    // Counted before the check, so the frame that fails is in the totals too.
    ++_report.frames;
    _report.gameSeconds += dt;
    ++_report.framesByScene[engine::SceneManager::GetActiveScene().name()];
    return CheckFrame();
}

void Monkey::FindBanks()
{
    // The list holds Refs and not plain pointers, since a panel can go away between frames; Frame
    // sees an empty Ref and searches again. While a scene has no panels, the search is repeated
    // every frame.
    _banks.clear();
    for (RCBankCoinPanel* bank : engine::Object::FindObjectsOfType<RCBankCoinPanel>())
        _banks.emplace_back(bank);
}

bool Monkey::CheckFrame()
{
    RCGameSettings* settings = RCGameSettings::instance.get();
    // Without a settings object there is no record to compare with, so the frame passes.
    if (!settings)
        return true;
    const Coins record = settings->coins();
    if (const auto violation = settings->MetersViolation())
        return Fail("the meters do not balance: " + *violation);
    for (const engine::Ref<RCBankCoinPanel>& ref : _banks) {
        RCBankCoinPanel* bank = ref.get();
        // A hidden or disabled panel may lag behind the record, so only panels in use are held to
        // it.
        if (!bank || !bank->isActiveAndEnabled())
            continue;
        if (bank->bank() != record)
            return Fail("the bank panel " + PathOf(bank->gameObject()) + " keeps " + CoinsText(bank->bank()) +
                        " coins, the player record " + CoinsText(record));
        // The label is compared with the panel's own Format of the record, so a change of number
        // style does not count as a difference. During a count-up the label is on its way to the
        // amount and is skipped.
        if (!bank->countingUp() && bank->text && bank->text->text() != bank->Format(record))
            return Fail("the bank panel " + PathOf(bank->gameObject()) + " shows '" + bank->text->text() +
                        "' with no count-up running, the player record has " + CoinsText(record));
    }
    return true;
}

bool Monkey::CheckSaved()
{
    RCGameSettings* settings = RCGameSettings::instance.get();
    if (!settings)
        return true;
    ++_report.flushChecks;
    // The flush comes first, so the files read below should hold what is in memory now.
    if (SaveResult flushed = settings->Flush(); !flushed)
        return Fail("the record could not be saved: " + flushed.message);
    try {
        // The save's single-precision coins and the exact bank beside them.
        const RCGameData saved = ReadSaveFile(settings->filePath());
        const Coins exact = ReadSavedMeters(settings->metersPath()).bank;
        // The exact bank must match to the coin. The save's value is a float, which cannot hold
        // every whole number (16777217 becomes 16777216), so it goes through CoinsAgree instead.
        if (exact != settings->coins() || !CoinsAgree(settings->coins(), saved.coins))
            return Fail("the saved record has " + CoinsText(exact) + " coins (" + Amount(saved.coins) +
                        " in single precision), the record in memory " + CoinsText(settings->coins()));
        const RCMeters meters = ReadSavedMeters(settings->metersPath());
        if (const auto violation = meters.FirstViolation())
            return Fail("the saved meters do not balance: " + *violation);
        // The coin meters; counts of spins and the like are saved with the next coin change.
        const RCMeters& live = settings->meters();
        for (const auto& [machine, kept] : live.machines) {
            const auto it = meters.machines.find(machine);
            const RCMachineMeters none;
            // A machine missing from the file is compared as one with default meters, so it passes
            // if no coin has moved on it. From here saved means these meters and hides the save
            // data read above.
            const RCMachineMeters& saved = it == meters.machines.end() ? none : it->second;
            // Differences are collected, so one message names every coin meter that is off for
            // this machine.
            std::string differs;
            if (saved.staked != kept.staked)
                differs += " staked " + CoinsText(saved.staked) + " saved, " + CoinsText(kept.staked) + " in memory;";
            for (int i = 0; i < CoinSourceCount; ++i)
                if (saved.paid[i] != kept.paid[i])
                    differs += std::string(" paid by ") + CoinSourceName(static_cast<CoinSource>(i)) + " " +
                               CoinsText(saved.paid[i]) + " saved, " + CoinsText(kept.paid[i]) + " in memory;";
            if (saved.gambleLost != kept.gambleLost)
                differs += " gamble lost " + CoinsText(saved.gambleLost) + " saved, " + CoinsText(kept.gambleLost) +
                           " in memory;";
            if (!differs.empty())
                return Fail("the saved coin meters of '" + machine + "' differ from those in memory:" + differs);
        }
        if (meters.start != live.start)
            return Fail("the saved meters start at " + CoinsText(meters.start) + ", those in memory at " +
                        CoinsText(live.start));
    } catch (const std::exception& e) {
        // A missing or damaged file that makes a reader throw ends the run as a failed check and
        // not as a crash.
        return Fail(std::string("the saved record could not be read: ") + e.what());
    }
    return true;
}
