// The game as `slots --diagnostics all` starts it, for a minute of game time.

#include "Scripts/Game/GameTestFixture.h"

#include "content/scenes/Bootstrap.h"

#include "AdsManager/Ad/Diagnostics/DiagnosticCheckers.h"
#include "AdsManager/Ad/Diagnostics/DiagnosticChecks.h"
#include "AdsManager/Ad/Diagnostics/DiagnosticsInstaller.h"
#include "AdsManager/Ad/MediationBridge.h"
#include "AdsManager/Ad/PrivacyConfigManager.h"
#include "AdsManager/Ad/PrivacyConsentManager.h"
#include "Game/GameMainThread.h"
#include "Promo/PromoOverlayBootstrap.h"

#include "sdk/ads/SandboxAds.h"

#include <gmock/gmock.h>

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

class DiagnosticsRunTest : public GameTest { };

TEST_F(DiagnosticsRunTest, EveryCheckerRunsAMinuteWithNoErrorAndNoSecondManager)
{
    // The overlay, the scenes and the checkers are all registered before the first scene loads, so
    // they are in place when it starts.
    Tessaly::Promo::PromoOverlayBootstrap::Register();
    content::RegisterGameScenes();
    std::vector<std::string> unknown;
    DiagnosticsInstaller::Register(DiagnosticsInstaller::Parse("all", unknown));
    engine::SceneManager::LoadScene(content::BootstrapScene);
    for (int frame = 0; frame < 60 * 60; ++frame) {
        Step();
        // Every sixth frame, ten times in a second of game time, the sandbox ads are flushed, so
        // what they hold back arrives between frames of the run.
        if (frame % 6 == 0)
            sdk::ads::SandboxAds::Flush();
    }

    auto* diagnostics = engine::GameObject::Find(DiagnosticsInstaller::ObjectName);
    ASSERT_NE(diagnostics, nullptr) << "placed once the first scene that stays showed";
    EXPECT_EQ(diagnostics->GetComponents<DiagnosticChecker>().size(), DiagnosticsInstaller::Names().size() - 1)
        << "all but the script fixer, which removed itself";
    for (auto* checker : diagnostics->GetComponents<DiagnosticChecker>()) {
        // This checker is held to exactly 0 and not just skipped, so a run outside an editor fails
        // the test.
        if (checker->className() == "PlayStoreComplianceChecker")
            EXPECT_EQ(checker->runCount(), 0) << "runs in an editor only";
        else
            EXPECT_GE(checker->runCount(), 1) << checker->className();
    }

    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.Messages(engine::LogType::Error).empty()) << log.Messages(engine::LogType::Error).front();
    EXPECT_TRUE(log.Messages(engine::LogType::Exception).empty());
    // At most one, since a listed manager need not exist in this run.
    for (const auto& manager : DiagnosticChecks::Managers())
        EXPECT_LE(DiagnosticChecks::InstanceCount(manager.typeName), 1) << manager.typeName;
    // The loop above would accept 0, so the managers that must exist are held to exactly 1 here.
    EXPECT_EQ(DiagnosticChecks::InstanceCount("RCGameManager"), 1);
    EXPECT_EQ(DiagnosticChecks::InstanceCount("RCIAPManager"), 1);
    EXPECT_EQ(DiagnosticChecks::InstanceCount("AdsManager"), 1);
    EXPECT_EQ(DiagnosticChecks::InstanceCount("RCGameSettings"), 1);
    EXPECT_EQ(engine::Object::FindObjectsOfType<PrivacyConsentManager>(true).size(), 1u);
    EXPECT_EQ(engine::Object::FindObjectsOfType<PrivacyConfigManager>(true).size(), 1u);
    EXPECT_EQ(engine::Object::FindObjectsOfType<GameAdsSystem::MediationBridge>(true).size(), 1u);
    EXPECT_EQ(engine::Object::FindObjectsOfType<GameMainThread>(true).size(), 1u);
    EXPECT_EQ(engine::Object::FindObjectsOfType<ConsoleIssueFixer>(true).size(), 1u);

    auto* health = diagnostics->GetComponent<ProjectHealthMonitor>();
    ASSERT_NE(health, nullptr);
    // A run at the start and one at 30 s make 2. The bound is a minimum because a run due at 60 s
    // falls on the very end of the loop.
    EXPECT_GE(health->runCount(), 2) << "at start and every 30 s";
    // A status short of Critical is accepted, so warnings alone do not fail the run.
    EXPECT_NE(health->healthStatus(), SystemHealthStatus::Critical);
    EXPECT_THAT(log.Messages(), Contains(HasSubstr("=== [ProjectSummary] Project summary ===")));
}

} // namespace
