// The sandbox networks answer on their own thread while the game runs its frames; every answer
// must reach the facade, the managers and the alerts only through the main-thread queue.

#include "support/EngineFixture.h"
#include "support/Files.h"
#include "support/LogCapture.h"

#include "AdsManager/Ad/AdsManager.h"
#include "AdsManager/Ad/AppOpenAdController.h"
#include "AdsManager/Ad/DirectNetManager.h"
#include "AdsManager/Ad/MediationNetManager.h"
#include "AdsManager/Ad/MyRewardManager.h"

#include "sdk/ads/SandboxAds.h"

#include "engine/core/GameObject.h"
#include "engine/device/Application.h"

namespace {

namespace ads = GameAdsSystem;
using sdk::ads::SandboxAds;

// Built on the bare engine fixture rather than on AdsTest, whose Wait flushes the SDK after each
// frame and would remove the very overlap between threads that is tested here.
class AdsThreadTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine::Application::persistentDataPath(_folder.path().string());
        // Everything answers at once, so that callbacks pour in while frames run.
        WriteFile(_folder.path() / "sandbox.json",
                  R"({"ads": {"initDelay": 0, "loadDelay": 0, "videoSeconds": 0},
                      "consent": {"region": "Other", "updateDelay": 0}})");
    }

    TempDir _folder;
    LogCapture log;
};

TEST_F(AdsThreadTest, CallbacksFromTheSdkThreadRaceNothingWhileFramesRun)
{
    auto* go = engine::GameObject::Create("AdsManager");
    go->SetActive(false);
    auto* direct = go->AddComponent<ads::DirectNetManager>();
    go->AddComponent<ads::DirectNetRewardManager>();
    auto* mediation = go->AddComponent<ads::MediationNetManager>();
    auto* facade = go->AddComponent<ads::AdsManager>();
    go->AddComponent<ads::AppOpenAdController>();
    go->AddComponent<ads::MyRewardManager>();
    go->SetActive(true);

    int earned = 0;
    int watched = 0;
    // 1500 frames, and on until enough videos were watched: how many frames a thread's answer
    // takes depends on how fast frames run (a release build runs hundreds while a thread wakes).
    for (int frame = 0; frame < 1500 || (watched <= 20 && frame < 200000); ++frame) {
        Step(0.01);
        if (SandboxAds::fullScreenOpen()) {
            if (SandboxAds::fullScreenText().find("rewarded") != std::string::npos)
                ++watched;
            SandboxAds::CloseFullScreen();
        } else if (frame % 7 == 0 && direct->IsRewardAdLoaded) {
            facade->ShowReward([&earned] { ++earned; });
        }
        if (frame % 11 == 0) {
            mediation->RequestRewardAd();
            mediation->RequestInterstitialAd();
            mediation->RequestBannerAd();
            facade->LoadInterstitial(ads::AdsManager::AdNetwork::None);
        }
        if (frame % 13 == 0)
            engine::Application::Focus(frame % 26 != 0);
    }
    // Let the last answers land.
    for (int i = 0; i < 5; ++i) {
        SandboxAds::Flush();
        Step(0.5);
        if (SandboxAds::fullScreenOpen()) {
            if (SandboxAds::fullScreenText().find("rewarded") != std::string::npos)
                ++watched;
            SandboxAds::CloseFullScreen();
        }
    }
    SandboxAds::Flush();
    Step(0.1);

    EXPECT_GT(watched, 20);
    EXPECT_EQ(earned, watched) << "each video watched to the end pays once";
}

} // namespace
