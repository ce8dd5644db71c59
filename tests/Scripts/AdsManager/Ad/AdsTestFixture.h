#pragma once
// The ads facade's object as the bootstrap scene makes it, over the sandbox networks, with
// the clock stepped by hand: each frame's SDK callbacks are delivered before the next frame.

#include "Scripts/SlotUI/SlotUITestFixture.h"

#include "AdsManager/Ad/AdsManager.h"
#include "AdsManager/Ad/AppOpenAdController.h"
#include "AdsManager/Ad/DirectNetManager.h"
#include "AdsManager/Ad/MediationNetManager.h"
#include "AdsManager/Ad/MyRewardManager.h"

#include "sdk/ads/SandboxAds.h"
#include "sdk/consent/ConsentSandbox.h"

#include "support/Files.h"

#include <functional>
#include <string>

namespace ads = GameAdsSystem;

class AdsTest : public SlotUITest {
protected:
    // The "ads" section of sandbox.json (and other sections, when given).
    void Sandbox(const std::string& adsSection, const std::string& more = "") const
    {
        WriteFile(dataDir / "sandbox.json",
                  "{\"ads\": " + adsSection + (more.empty() ? "" : ", " + more) + "}");
    }

    struct Parts {
        bool rewardManager = true;
        bool appOpen = false;
        std::function<void(ads::AdsManager&)> configure;
    };
    static Parts WithoutRewardManager()
    {
        Parts parts;
        parts.rewardManager = false;
        return parts;
    }
    static Parts Configured(std::function<void(ads::AdsManager&)> configure)
    {
        Parts parts;
        parts.configure = std::move(configure);
        return parts;
    }

    ads::AdsManager* StartAds(const Parts& parts)
    {
        auto* go = engine::GameObject::Create("AdsManager");
        go->SetActive(false);
        direct = go->AddComponent<ads::DirectNetManager>();
        go->AddComponent<ads::DirectNetRewardManager>();
        mediation = go->AddComponent<ads::MediationNetManager>();
        facade = go->AddComponentWith<ads::AdsManager>([&](ads::AdsManager& f) {
            if (parts.configure)
                parts.configure(f);
        });
        if (parts.appOpen)
            appOpen = go->AddComponent<ads::AppOpenAdController>();
        if (parts.rewardManager)
            go->AddComponent<ads::MyRewardManager>();
        go->SetActive(true);
        return facade;
    }
    ads::AdsManager* StartAds() { return StartAds(Parts{}); }

    // Real time passes in frames of a tenth of a second.
    static void Wait(double seconds)
    {
        for (double t = 0; t < seconds - 1e-9; t += 0.1) {
            Step(0.1);
            // Both sandboxes answer from worker threads: their answers land in the next frame.
            sdk::ads::SandboxAds::Flush();
            sdk::consent::ConsentSandbox::JoinWorkers();
        }
        Step(); // what the last callbacks queued
    }

    ads::AdsManager* facade = nullptr;
    ads::DirectNetManager* direct = nullptr;
    ads::MediationNetManager* mediation = nullptr;
    ads::AppOpenAdController* appOpen = nullptr;
};
