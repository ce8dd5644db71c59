#pragma once
// A clean engine and a fresh data folder per test, a hand-driven wall clock, the invariant
// culture, a headless audio device and the engine log captured. A reset engine (a test's
// restart of the game) keeps the folder, the clock, the culture and the device.

#include "support/EngineFixture.h"
#include "support/Files.h"
#include "support/LogCapture.h"

#include "Game/Config.h"
#include "Game/CurrencyCulture.h"
#include "Game/DateTime.h"
#include "Game/RCTime.h"

#include "engine/core/GameObject.h"
#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/device/PlayerPrefs.h"
#include "engine/media/AudioDevice.h"

#include <filesystem>
#include <memory>
#include <string>

class GameTest : public EngineTest {
protected:
    // 2024-03-10 23:00 local, an evening, so that day counting cannot lean on calendar dates.
    static constexpr int64_t StartTicks = 638457084000000000;

    void SetUp() override
    {
        EngineTest::SetUp();
        now = DateTime::FromTicks(StartTicks);
        device = std::make_shared<engine::HeadlessAudioDevice>();
        // The machine the game runs on: it outlives a reset, as it outlives a restart of the game.
        _machine = engine::Engine::reset().Subscribe([this] { InstallMachine(); });
        InstallMachine();
        // The player is somewhere consent is not asked for, so no consent form covers the
        // screens under test; tests of consent or of other sandbox failures write their own.
        WriteFile(dataDir / "sandbox.json", R"({"consent": {"region": "Other"}})");
    }

    void TearDown() override
    {
        engine::Engine::reset().Unsubscribe(_machine);
        // The engine goes first: components still save and play sounds while they are destroyed.
        EngineTest::TearDown();
        engine::AudioDevice::current(nullptr); // the backend's to install, not a service's
    }

    // Time passing (the machine's up time goes on with it); a negative step only sets the
    // clock back, as a player can.
    void Advance(double seconds)
    {
        now = now + TimeSpan::FromSeconds(seconds);
        if (seconds > 0)
            uptime += seconds;
    }
    // The device clock set by the player: no time passes.
    void SetClockBy(double seconds) { now = now + TimeSpan::FromSeconds(seconds); }
    // A restart of the machine: its up time starts again.
    void Reboot()
    {
        boot = "boot-" + std::to_string(++_boots);
        uptime = 0;
    }

    // Adds a component to a new root object; `configure` runs before its Awake, the way an
    // editor's scene data is in place before the component wakes.
    template <typename T, typename F> static T* Spawn(const std::string& name, F configure)
    {
        return engine::GameObject::Create(name)->AddComponentWith<T>(configure);
    }
    template <typename T> static T* Spawn(const std::string& name)
    {
        return Spawn<T>(name, [](T&) { });
    }

private:
    // The data folder, the wall clock, the culture and the sound device of this test.
    void InstallMachine()
    {
        engine::Application::persistentDataPath(dataDir.string());
        RCTime::SetClock([this] { return now; });
        RCTime::SetUptime([this] { return RCTime::Uptime{boot, uptime}; });
        CurrencyCulture::SetCurrent(CurrencyCulture::Invariant());
        engine::AudioDevice::current(device);
    }

    TempDir _dataFolder; // declared first: dataDir is its path
    int _boots = 0;
    engine::EventToken _machine = 0;

protected:
    const std::filesystem::path dataDir = _dataFolder.path();
    DateTime now;
    std::string boot = "boot-0";
    double uptime = 1000;
    std::shared_ptr<engine::HeadlessAudioDevice> device;
    LogCapture log;
};
