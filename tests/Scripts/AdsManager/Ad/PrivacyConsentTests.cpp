/*
 * Runs the consent manager and the stored privacy settings against the sandbox consent service,
 * with frames stepped by hand. A consent test writes the sandbox settings first, then starts the
 * manager, steps until the form should be open, presses a button on it and compares three views of
 * the result: the stored keys, the manager's own state and whether personalised ads may be
 * requested. Event handlers are subscribed before the manager starts, so that nothing raised
 * during start-up is missed. Completions arrive on the main thread here, because no test asks
 * Consent for worker callbacks. The last test leaves the manager out and drives the configuration
 * object directly.
 */
#include "Scripts/AdsManager/Ad/PrivacyTestFixture.h"

#include "Game/GameMainThread.h"

#include "engine/ui/Text.h"

#include <gmock/gmock.h>

namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

TEST_F(PrivacyTest, WhereConsentIsRequiredThePlayerIsAskedBeforeAnyPersonalisedAd)
{
    Consent("");
    StartConsent();
    int gathered = 0;
    bool gatheredWith = false;
    PrivacyConsentManager::OnConsentGathered.Subscribe([&](bool consent) {
        ++gathered;
        gatheredWith = consent;
    });

    // Until the player answers, every frame says no to personalised ads and nothing is stored.
    for (int frame = 0; frame < 20 && !Form(); ++frame) {
        // At most 20 steps of 0.1 s, so a form that never opens ends the loop after two seconds
        // and fails the assertion below instead of hanging.
        Step(0.1);
        EXPECT_FALSE(Personalized());
    }
    ASSERT_TRUE(Form()) << "the consent form opens on its own";
    EXPECT_THAT(Form()->GetComponentsInChildren<engine::Text>().front()->text(), HasSubstr("SANDBOX"));
    WaitSeconds(3);
    EXPECT_FALSE(Personalized()) << "an unanswered form is no consent";
    // StoredConsent falls back to -1 when the key is missing, which tells "never answered" from a
    // stored refusal, 0.
    EXPECT_EQ(StoredConsent(), -1);
    EXPECT_EQ(gathered, 0);

    // Answer also runs half a second of frames after the press, so the checks that follow need no
    // step of their own.
    Answer("Agree");
    EXPECT_EQ(Form(), nullptr);
    EXPECT_EQ(gathered, 1);
    EXPECT_TRUE(gatheredWith);
    EXPECT_TRUE(Personalized());
    EXPECT_EQ(StoredConsent(), 1);
    EXPECT_EQ(StoredCookies(), 1);
    EXPECT_TRUE(PrivacyConfigManager::Instance()->HasPrivacyConsent());
    EXPECT_TRUE(PrivacyConsentManager::Instance()->IsGDPRApplicable());
    EXPECT_EQ(PrivacyConsentManager::Instance()->GetConsentStatusString(),
              "Status: Obtained, GDPR: True, CCPA: True, HasConsent: True");
    // Each line is looked for separately: other log lines may stand between them, and their order
    // is not checked.
    const auto lines = log.Messages();
    for (const char* line : {"[Privacy] Initializing consent...", "[Privacy] Consent info updated successfully",
                             "[Privacy] Consent form available, loading...", "[Privacy] Consent form loaded successfully",
                             "[Privacy] Consent form dismissed successfully", "[Privacy] Final consent status: Obtained",
                             "[Privacy] Consent complete - HasConsent: True, GDPR: True, CCPA: True"})
        EXPECT_THAT(lines, Contains(line));

    // The answer is kept: the next start does not ask again.
    engine::PlayerPrefs::Save();
    // Only the engine is reset here. The consent service's own state is left alone, unlike in the
    // failure cases below, which clear it with ConsentInformation::Reset.
    engine::Engine::Reset();
    StartConsent();
    WaitSeconds(1);
    EXPECT_EQ(Form(), nullptr);
    EXPECT_TRUE(Personalized());
    EXPECT_EQ(StoredConsent(), 1);
}

// Each case must end the flow once, with false, and write 0 to both keys instead of leaving them
// absent.
TEST_F(PrivacyTest, DeclineAndEveryFailureLeaveNoConsentAndNonPersonalisedAds)
{
    struct Case {
        // Extra fields for the "consent" section; an empty string keeps the sandbox defaults,
        // under which the form opens.
        const char* settings;
        const char* press; // a button to press on the form, or none
        const char* error; // what OnConsentError carries, or none
    };
    // The first row is a refusal, which is an answer and so raises no error. The others break the
    // flow at its three stages in turn: the update, loading the form and showing it.
    const Case cases[] = {
        {"", "Decline", nullptr},
        {R"("updateFailure": "No network")", nullptr, "No network"},
        {R"("formLoadFailure": "No form")", nullptr, "No form"},
        {R"("formShowFailure": "Cannot show")", nullptr, "Cannot show"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        engine::Engine::Reset();
        sdk::consent::ConsentInformation::Reset(); // a fresh install: the last case's answer goes
        // Must come before the planted yes below, which it would otherwise erase, leaving nothing
        // to prove that the flow overwrites it.
        engine::PlayerPrefs::DeleteAll();
        // An earlier yes does not survive a failed or declined flow.
        engine::PlayerPrefs::SetInt(PrivacyConfigManager::ConsentKey, 1);
        Consent(c.settings);
        std::vector<std::string> errors;
        PrivacyConsentManager::OnConsentError.Subscribe([&](const std::string& e) { errors.push_back(e); });
        std::vector<bool> gathered;
        PrivacyConsentManager::OnConsentGathered.Subscribe([&](bool consent) { gathered.push_back(consent); });
        StartConsent();
        WaitSeconds(1.5);
        if (c.press)
            Answer(c.press);
        EXPECT_EQ(Form(), nullptr);
        // Comparing the whole vector checks count and value together: no event, a second event or
        // a true would each fail.
        EXPECT_EQ(gathered, std::vector<bool>{false}) << "one end, without consent";
        if (c.error)
            EXPECT_THAT(errors, Contains(c.error));
        else
            EXPECT_TRUE(errors.empty());
        EXPECT_FALSE(Personalized());
        EXPECT_FALSE(PrivacyConsentManager::Instance()->HasConsent());
        // The planted 1 has become 0.
        EXPECT_EQ(StoredConsent(), 0);
        EXPECT_EQ(StoredCookies(), 0);
    }
}

TEST_F(PrivacyTest, WhereConsentIsNotRequiredAdsArePersonalisedUntilThePlayerDeclinesInPrivacyOptions)
{
    Consent(R"("region": "Other")");
    PrivacyConsentManager* manager = StartConsent();
    WaitSeconds(1.5);
    EXPECT_EQ(Form(), nullptr);
    EXPECT_EQ(engine::GameObject::Find(sdk::consent::ConsentSandbox::FormName), nullptr);
    // Personalised ads are allowed here although the stored consent is 0, so that key alone does
    // not decide the matter.
    EXPECT_TRUE(Personalized());
    EXPECT_FALSE(manager->IsGDPRApplicable());
    // Nobody agreed to anything, so nothing says they did.
    EXPECT_EQ(StoredConsent(), 0);
    EXPECT_THAT(log.Messages(), Contains("[Privacy] Consent not required or already obtained"));

    // Privacy options open the form here too, and say how things stand.
    auto formText = [] {
        // Joins every label, so the checks don't depend on which one holds the sentence. Form() is
        // dereferenced unchecked, so assert that it is open before calling this.
        std::string all;
        for (auto* text : Form()->GetComponentsInChildren<engine::Text>())
            all += text->text() + "\n";
        return all;
    };
    manager->ShowPrivacyOptions();
    WaitSeconds(0.2);
    ASSERT_TRUE(Form()) << "privacy options open the form where consent is not required";
    EXPECT_THAT(formText(), HasSubstr("Ads are personalised unless you decline."));
    Answer("Decline");
    WaitSeconds(1);
    // The start-up flow counts as the first although it showed no form; the options flow is the
    // second.
    EXPECT_EQ(manager->completedFlows(), 2);
    EXPECT_FALSE(Personalized()) << "the player declined";
    EXPECT_FALSE(manager->HasConsent());
    EXPECT_EQ(StoredConsent(), 0);

    // The answer is kept across a restart, and can be taken back.
    engine::PlayerPrefs::Save();
    engine::Engine::Reset();
    // The manager has to be fetched anew after the reset, since the options are opened through it
    // below.
    manager = StartConsent();
    WaitSeconds(1);
    EXPECT_FALSE(Personalized());
    manager->ShowPrivacyOptions();
    WaitSeconds(0.2);
    ASSERT_TRUE(Form());
    EXPECT_THAT(formText(), HasSubstr("You declined personalised ads."));
    Answer("Agree");
    WaitSeconds(1);
    EXPECT_TRUE(Personalized());
    EXPECT_EQ(StoredConsent(), 1);
}

TEST_F(PrivacyTest, PrivacyOptionsChangeTheAnswerBothWays)
{
    Consent("");
    PrivacyConsentManager* manager = StartConsent();
    WaitSeconds(1.5);
    Answer("Agree");
    ASSERT_TRUE(Personalized());

    manager->ShowPrivacyOptions();
    WaitSeconds(0.2);
    ASSERT_TRUE(Form()) << "the options form opens";
    // An options flow counts when it completes, not when its form opens: the count is still 1 here
    // and becomes 2 after the answer.
    EXPECT_FALSE(manager->completedFlows() > 1);
    Answer("Decline");
    WaitSeconds(1);
    EXPECT_EQ(manager->completedFlows(), 2);
    EXPECT_FALSE(Personalized());
    EXPECT_EQ(StoredConsent(), 0);
    EXPECT_EQ(StoredCookies(), 0);
    EXPECT_THAT(log.Messages(), Contains("[Privacy] Privacy options dismissed"));

    manager->ShowPrivacyOptions();
    WaitSeconds(0.2);
    Answer("Agree");
    WaitSeconds(1);
    EXPECT_TRUE(Personalized());
    EXPECT_EQ(StoredConsent(), 1);
}

TEST_F(PrivacyTest, PrivacyOptionsBeforeTheServiceAnsweredAskOnceTheyKnow)
{
    // The start-up update failed: the player can still answer through the options.
    Consent(R"("updateFailure": "No network")");
    // The failed start still counts as a completed flow, which is why the total at the end is 2
    // and not 1.
    PrivacyConsentManager* manager = StartConsent();
    WaitSeconds(1);
    ASSERT_FALSE(Personalized());
    Consent("");
    manager->ShowPrivacyOptions();
    manager->ShowPrivacyOptions(); // a second press while the first runs starts nothing
    // Longer than the 0.2 s used where the service has already answered, because the consent
    // update has to run again before the form can open.
    WaitSeconds(1.5);
    ASSERT_TRUE(Form());
    Answer("Agree");
    EXPECT_TRUE(Personalized());
    EXPECT_EQ(manager->completedFlows(), 2);
}

TEST_F(PrivacyTest, ResetInDebugModeAsksAgain)
{
    Consent("");
    PrivacyConsentManager* manager = StartConsent();
    WaitSeconds(1.5);
    Answer("Agree");
    // Debug mode is still off, so this call must leave the agreed answer in place.
    manager->ResetConsent();
    EXPECT_EQ(sdk::consent::ConsentInformation::consentChoice(), sdk::consent::ConsentChoice::Agreed)
        << "only in debug mode";
    manager->debugMode(true);
    manager->ResetConsent();
    EXPECT_EQ(sdk::consent::ConsentInformation::consentChoice(), sdk::consent::ConsentChoice::None);
    // The flow is started again by hand, and with the answer cleared the form has to open once
    // more.
    manager->InitializeConsent();
    WaitSeconds(1.5);
    EXPECT_TRUE(Form());
    EXPECT_THAT(log.Messages(), Contains("[Privacy] Debug settings applied"));
}

TEST_F(PrivacyTest, ConfigurationDeclaresWithoutRecordingConsentAndOpensOnlySafeLinks)
{
    std::vector<std::vector<std::string>> launched;
    // Stands in for the system's link opener: it records each command line and reports success, so
    // a false from an Open call below comes from the configuration's own check.
    engine::Application::SetLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    Config::appPrivacyLink = "https://studio.example/privacy";
    Config::dataDeletionLink = "file:///etc/passwd";
    PrivacyConfigManager* config = PrivacyConfigManager::Instance();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->gameObject()->name(), PrivacyConfigManager::ObjectName);
    EXPECT_EQ(PrivacyConfigManager::Instance(), config);
    // A second one in a reloaded scene goes.
    auto* copy = engine::GameObject::Create("Copy")->AddComponent<PrivacyConfigManager>();
    // The duplicate is given a frame to go before the checks.
    Step();
    EXPECT_EQ(PrivacyConfigManager::Instance(), config);
    EXPECT_FALSE(IsLiveInstance(engine::Ref<PrivacyConfigManager>(copy)));

    EXPECT_FALSE(engine::PlayerPrefs::HasKey(PrivacyConfigManager::ConsentKey)) << "no consent recorded unasked";
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(PrivacyConfigManager::CookiesConsentKey));
    EXPECT_FALSE(config->HasPrivacyConsent());
    EXPECT_FALSE(config->CanRequestPersonalizedAds());
    // What the app collects is declared as 1 from the start, while the consent keys above stay
    // absent. The fallback of -1 makes a missing key fail.
    for (const char* key : {"collect_personal_data", "collect_financial_data", "collect_device_identifiers",
                            "collect_usage_data", "collect_diagnostic_data"})
        EXPECT_EQ(engine::PlayerPrefs::GetInt(key, -1), 1) << key;

    // The summary prints both links as configured, even the one that will be refused when opened.
    EXPECT_THAT(config->GetPrivacyConfigurationSummary(),
                HasSubstr("Privacy Policy: https://studio.example/privacy\nData Deletion: file:///etc/passwd\n"));
    EXPECT_THAT(config->GetPrivacyConfigurationSummary(), HasSubstr("  - Financial Data: YES (IAP)\n"));
    EXPECT_THAT(log.Messages(), Contains("  - Privacy Consent: True"));

    EXPECT_TRUE(config->OpenPrivacyPolicy());
    EXPECT_FALSE(config->OpenDataDeletionPage()) << "only web and mail links open";
    // Asserted before indexing, and it also shows that the refused link never reached the
    // launcher.
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].back(), "https://studio.example/privacy");

    // An agreed answer with the advertising id off still gives no personalised ads.
    config->enableAdvertisingId(false);
    config->RecordConsent(true, true);
    // Consent is on record, so the refusal below can only come from the advertising id switch.
    EXPECT_EQ(StoredConsent(), 1);
    EXPECT_FALSE(config->CanRequestPersonalizedAds());
}

} // namespace
