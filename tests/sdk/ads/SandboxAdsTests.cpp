/*
 * Checks that the sandbox ad networks answer after a delay, off the main thread, and as
 * sandbox.json directs. Recorder turns each DirectNet callback into a short text under a lock,
 * because callbacks and checks run on different threads. The tests start a request, call Wait to
 * pass engine time with a flush after each frame, and only then read what was recorded.
 */
#include "support/EngineFixture.h"
#include "support/Files.h"
#include "support/LogCapture.h"

#include "sdk/ads/DirectNet.h"
#include "sdk/ads/MediationNet.h"
#include "sdk/ads/SandboxAds.h"

#include "engine/device/Application.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace {

using namespace sdk::ads;

// Writes down what DirectNet says, and on which thread.
class Recorder final : public DirectNetInitializationListener, public DirectNetLoadListener {
public:
    void OnInitializationComplete() override { Note("init"); }
    void OnInitializationFailed(DirectNetInitializationError error, const std::string&) override
    {
        Note(std::string("init failed ") + Name(error));
    }
    void OnDirectNetAdLoaded(const std::string& id) override { Note("loaded " + id); }
    void OnDirectNetFailedToLoad(const std::string& id, DirectNetLoadError error, const std::string&) override
    {
        Note("failed " + id + " " + Name(error));
    }

    std::vector<std::string> Heard()
    {
        // Returns a copy made under the lock, so the caller can compare it while callbacks may
        // still add to the list.
        std::lock_guard lock(_mutex);
        return _heard;
    }
    // Atomic, since the test reads it without taking the lock.
    std::atomic<int> onMainThread{0};

private:
    void Note(std::string what)
    {
        if (engine::Log::OnMainThread())
            ++onMainThread;
        std::lock_guard lock(_mutex);
        _heard.push_back(std::move(what));
    }
    std::mutex _mutex;
    std::vector<std::string> _heard;
};

class SandboxAdsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine::Application::persistentDataPath(_folder.path().string());
    }
    void Settings(const std::string& ads) const { WriteFile(_folder.path() / "sandbox.json", "{\"ads\": " + ads + "}"); }
    static void Wait(double seconds)
    {
        for (double t = 0; t < seconds - 1e-9; t += 0.1) {
            Step(0.1);
            SandboxAds::Flush();
        }
    }

    TempDir _folder;
    LogCapture log;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(SandboxAdsTest, AnswersComeLaterOnTheSdkThreadAndListedFailuresComeFirst)
{
    // The list is used up one entry per load, so three loads give NoFill, Timeout and then a
    // loaded ad.
    Settings(R"({"directNet": {"rewardedFailure": ["NoFill", "Timeout"]}})");
    DirectNet::Initialize("1234567", true, recorder);
    SandboxAds::Flush();
    EXPECT_TRUE(recorder->Heard().empty()) << "never inside the call";
    Wait(SandboxAds::DefaultInitDelay + 0.1);
    ASSERT_TRUE(DirectNet::isInitialized());

    for (int i = 0; i < 3; ++i) {
        DirectNet::Load("rewardedVideo", recorder);
        // Waiting inside the loop lets each load be answered before the next one starts, which
        // fixes the order checked below.
        Wait(SandboxAds::DefaultLoadDelay + 0.1);
    }
    EXPECT_EQ(recorder->Heard(), (std::vector<std::string>{"init", "failed rewardedVideo NoFill",
                                                           "failed rewardedVideo Timeout", "loaded rewardedVideo"}));
    EXPECT_EQ(recorder->onMainThread, 0);
}

TEST_F(SandboxAdsTest, AGameIdWithALetterFailsTheInitialisation)
{
    DirectNet::Initialize("12a4", true, recorder);
    Wait(SandboxAds::DefaultInitDelay + 0.1);
    EXPECT_FALSE(DirectNet::isInitialized());
    EXPECT_EQ(recorder->Heard(), (std::vector<std::string>{"init failed InvalidArgument"}));
}

TEST_F(SandboxAdsTest, ABadSettingIsWarnedAboutAndItsDefaultKept)
{
    // Both values have the wrong kind, text for a delay and a number for a network's section. The
    // load must still answer within the default delay, and each value should bring a warning.
    Settings(R"({"loadDelay": "soon", "mediationNet": 3})");
    std::shared_ptr<mediation::LoadAdError> error;
    bool answered = false;
    // Both locals are captured by reference, so the answer has to come before the test returns. A
    // null error means the ad loaded.
    mediation::InterstitialAd::Load("mn-app-1/2", {}, [&](auto, auto e) {
        error = e;
        answered = true;
    });
    Wait(SandboxAds::DefaultLoadDelay + 0.1);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(error);
    int warnings = 0;
    // The comparison adds 1 for a matching line and 0 for others, so unrelated warnings do not
    // count.
    for (const auto& line : log.Lines(engine::LogType::Warning))
        warnings += line.message.find("sandbox.json: ads.") != std::string::npos;
    EXPECT_GE(warnings, 2);
}

} // namespace
