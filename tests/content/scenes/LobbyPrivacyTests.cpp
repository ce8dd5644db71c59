// The lobby's settings panel reaches the privacy options: the player changes the consent answer
// there, with the sandbox's form over the lobby.

#include "Scripts/AdsManager/Ad/PrivacyTestFixture.h"

#include "content/scenes/Bootstrap.h"
#include "content/scenes/Lobby.h"

#include "Promo/PromoOverlay.h"
#include "Promo/PromoOverlayBootstrap.h"
#include "SlotUI/RCSettingsPanel.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace {

class LobbyPrivacyTest : public PrivacyTest {
protected:
    static void Click(const std::string& path)
    {
        engine::GameObject* o = engine::GameObject::Find(path);
        ASSERT_TRUE(o) << path;
        const auto c = engine::RectTransform::Of(o)->GetWorldCorners();
        engine::EventSystem::current()->SimulateClick({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
    }
};

TEST_F(LobbyPrivacyTest, PrivacyOptionsInTheSettingsPanelChangeTheAnswer)
{
    Consent("");
    content::RegisterGameScenes();
    engine::SceneManager::LoadScene(content::BootstrapScene);
    Frames(3);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), content::GameLobbyScene);
    // Asked at start (the ads facade makes this manager in the game).
    PrivacyConsentManager* manager = PrivacyConsentManager::Instance();
    if (!manager)
        manager = StartConsent();
    WaitSeconds(1.5);
    Answer("Agree");
    ASSERT_EQ(StoredConsent(), 1);

    engine::GameObject::Find("SettingsCanvas/Settings")->GetComponent<RCSettingsPanel>()->Appear();
    WaitSeconds(1);
    Click("SettingsCanvas/Settings/Board/Content/PrivacyOptions");
    WaitSeconds(0.5);
    ASSERT_TRUE(Form()) << "the privacy options form opens over the settings";
    Answer("Decline");
    WaitSeconds(1);
    EXPECT_EQ(StoredConsent(), 0);
    EXPECT_FALSE(Personalized());
    EXPECT_EQ(manager->completedFlows(), 2);
}

// At the first start the consent form shows alone; the promotion comes once it is answered, with
// its whole countdown still to run.
TEST_F(LobbyPrivacyTest, ThePromotionWaitsForTheConsentFormsAnswerAndCountsFromThere)
{
    Consent("");
    content::RegisterGameScenes();
    Tessaly::Promo::PromoOverlayBootstrap::Register();
    engine::SceneManager::LoadScene(content::BootstrapScene);
    Frames(3);
    if (!PrivacyConsentManager::Instance())
        StartConsent();
    WaitSeconds(5);
    ASSERT_TRUE(Form());
    EXPECT_FALSE(engine::Object::FindObjectOfType<Tessaly::Promo::PromoOverlay>()) << "nothing over the form";
    Answer("Agree");
    Frames(3);
    auto* promo = engine::Object::FindObjectOfType<Tessaly::Promo::PromoOverlay>();
    ASSERT_TRUE(promo);
    EXPECT_EQ(promo->remainingSeconds, 30);
    EXPECT_FALSE(Form());

    // Asked again from the settings, the form does not bring a second promotion.
    WaitSeconds(31);
    promo->Dismiss();
    WaitSeconds(1);
    PrivacyConsentManager::Instance()->ShowPrivacyOptions();
    WaitSeconds(1.5);
    Answer("Decline");
    WaitSeconds(1);
    EXPECT_FALSE(engine::Object::FindObjectOfType<Tessaly::Promo::PromoOverlay>());
}

} // namespace
