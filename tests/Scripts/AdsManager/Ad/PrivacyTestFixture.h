#pragma once
// The consent manager against the sandbox consent service: a data folder of its own, sandbox
// settings written per test, real time stepped by hand, and presses on the sandbox's form.

#include "Scripts/Game/GameTestFixture.h"

#include "AdsManager/Ad/PrivacyConfigManager.h"
#include "AdsManager/Ad/PrivacyConsentManager.h"

#include "sdk/consent/ConsentSandbox.h"

#include "engine/ui/Selectable.h"

#include <stdexcept>
#include <string>

class PrivacyTest : public GameTest {
protected:
    // The "consent" section of sandbox.json; completions in a frame unless the test says so.
    void Consent(const std::string& fields, bool worker = false) const
    {
        const std::string thread = worker ? R"("callbackThread": "worker")" : R"("callbackThread": "main")";
        WriteFile(dataDir / "sandbox.json",
                  "{\"consent\": {" + thread + (fields.empty() ? "" : ", " + fields) + "}}");
    }

    // Real time passes in frames of a tenth of a second.
    static void WaitSeconds(double seconds)
    {
        for (double t = 0; t < seconds - 1e-9; t += 0.1)
            Step(0.1);
    }

    static PrivacyConsentManager* StartConsent()
    {
        return engine::GameObject::Create(PrivacyConsentManager::ObjectName)->AddComponent<PrivacyConsentManager>();
    }

    static engine::GameObject* Form() { return sdk::consent::ConsentSandbox::openForm(); }

    // Presses Agree or Decline on the open form, then lets its answer arrive.
    static void Answer(const std::string& button)
    {
        engine::GameObject* form = Form();
        if (!form)
            throw std::runtime_error("no consent form is open");
        engine::Transform* part = form->transform()->Find("Form/Board/" + button);
        if (!part)
            throw std::runtime_error("no " + button + " button on the consent form");
        part->gameObject()->GetComponent<engine::Button>()->onClick.Raise();
        WaitSeconds(0.5);
    }

    static int StoredConsent() { return engine::PlayerPrefs::GetInt(PrivacyConfigManager::ConsentKey, -1); }
    static int StoredCookies() { return engine::PlayerPrefs::GetInt(PrivacyConfigManager::CookiesConsentKey, -1); }
    static bool Personalized()
    {
        PrivacyConfigManager* config = PrivacyConfigManager::Existing();
        return config && config->CanRequestPersonalizedAds();
    }
};
