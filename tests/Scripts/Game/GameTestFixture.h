#pragma once
// A clean engine and a fresh data folder per test, a hand-driven wall clock, the invariant
// culture, a headless audio device and the engine log captured.

#include "Game/Config.h"
#include "Game/CurrencyCulture.h"
#include "Game/DateTime.h"
#include "Game/RCTime.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/device/PlayerPrefs.h"
#include "engine/media/AudioDevice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

struct LoggedLine {
    engine::LogType type;
    std::string message;
};

class GameTest : public ::testing::Test {
protected:
    // 2024-03-10 23:00 local, an evening, so that day counting cannot lean on calendar dates.
    static constexpr int64_t StartTicks = 638457084000000000;

    void SetUp() override
    {
        engine::Log::SetEcho(false);
        engine::Engine::Reset();
        engine::SceneManager::ClearScenes();
        engine::SceneManager::loadFrames(5);
        engine::Random::InitState(1234);
        engine::Input::Reset();
        engine::Time::timeScale(1);

        dataDir = std::filesystem::temp_directory_path() /
                  ("slots-game-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        engine::Application::persistentDataPath(dataDir.string());
        engine::PlayerPrefs::Unload();

        Config::ResetDefaults();
        now = DateTime::FromTicks(StartTicks);
        RCTime::SetClock([this] { return now; });
        CurrencyCulture::SetCurrent(CurrencyCulture::Invariant());
        device = std::make_shared<engine::HeadlessAudioDevice>();
        engine::AudioDevice::current(device);
        engine::AudioListener::volume(1);

        logToken = engine::Log::messageReceived().Subscribe(
            [this](const std::string& message, const std::string&, engine::LogType type) {
                std::lock_guard lock(logMutex);
                logged.push_back({type, message});
            });
    }

    void TearDown() override
    {
        engine::Engine::Reset();
        engine::Log::messageReceived().Unsubscribe(logToken);
        engine::SceneManager::ClearScenes();
        engine::PlayerPrefs::Unload();
        engine::Application::persistentDataPath("");
        RCTime::SetClock({});
        CurrencyCulture::SetCurrent(std::nullopt);
        Config::ResetDefaults();
        engine::AudioDevice::current(nullptr);
        engine::Time::timeScale(1);
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
        engine::Log::SetEcho(true);
    }

    static void Step(int frames = 1, double dt = 1.0 / 60.0)
    {
        for (int i = 0; i < frames; ++i)
            engine::Engine::Frame(dt);
    }

    void Advance(double seconds) { now = now + TimeSpan::FromSeconds(seconds); }

    // Adds a component to a new root object; `configure` runs before its Awake, the way an
    // editor's scene data is in place before the component wakes.
    template <typename T, typename F> static T* Spawn(const std::string& name, F configure)
    {
        auto* go = engine::GameObject::Create(name);
        go->SetActive(false);
        T* component = go->AddComponent<T>();
        configure(*component);
        go->SetActive(true);
        return component;
    }
    template <typename T> static T* Spawn(const std::string& name)
    {
        return Spawn<T>(name, [](T&) { });
    }

    std::vector<LoggedLine> Logged(engine::LogType type) const
    {
        std::lock_guard lock(logMutex);
        std::vector<LoggedLine> out;
        for (auto& l : logged)
            if (l.type == type)
                out.push_back(l);
        return out;
    }
    std::vector<std::string> Messages() const
    {
        std::lock_guard lock(logMutex);
        std::vector<std::string> out;
        for (auto& l : logged)
            out.push_back(l.message);
        return out;
    }
    void ClearLog()
    {
        std::lock_guard lock(logMutex);
        logged.clear();
    }

    std::filesystem::path dataDir;
    DateTime now;
    std::shared_ptr<engine::HeadlessAudioDevice> device;
    mutable std::mutex logMutex;
    std::vector<LoggedLine> logged;
    engine::EventToken logToken = 0;

private:
    static inline int counter = 0;
};
