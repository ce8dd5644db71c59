/*
 * Runs the sandbox store from a test. RecordingListener keeps what each callback brought, and
 * SandboxTest supplies the data folder and catalogue, starts the store, lets engine time pass and
 * clicks the buttons of the purchase sheet. Install runs in SetUp and again on the engine's reset
 * event, so a test can restart in the middle and carry on with the same files. InitializeWith
 * gives the current listener to the store, and the test then reads that listener's record.
 */
#pragma once
// A clean engine with a data folder of its own (kept across a reset, as a restart keeps the
// device's folder), the engine log captured, and a listener that writes down what the store
// tells it.

#include "support/EngineFixture.h"
#include "support/Files.h"
#include "support/LogCapture.h"

#include "sdk/purchasing/Purchasing.h"
#include "sdk/purchasing/SandboxStore.h"

#include "engine/core/GameObject.h"
#include "engine/device/Application.h"
#include "engine/ui/Selectable.h"

#include <stdexcept>

#include <memory>
#include <string>
#include <vector>

namespace sdkp = sdk::purchasing;

class RecordingListener final : public sdkp::StoreListener {
public:
    void OnInitialized(std::shared_ptr<sdkp::StoreController> c, std::shared_ptr<sdkp::ExtensionProvider> e) override
    {
        controller = std::move(c);
        extensions = std::move(e);
        ++initialized;
    }
    void OnInitializeFailed(sdkp::InitializationFailureReason reason) override { failures.push_back(reason); }
    void OnInitializeFailed(sdkp::InitializationFailureReason reason, const std::string&) override
    {
        failures.push_back(reason);
    }
    sdkp::PurchaseProcessingResult ProcessPurchase(const sdkp::PurchaseEvent& e) override
    {
        // The product is copied, so its transaction id can still be read once the purchase is
        // finished.
        purchases.push_back(e.purchasedProduct);
        return answer;
    }
    void OnPurchaseFailed(const sdkp::Product* p, sdkp::PurchaseFailureReason reason) override
    {
        // A failure may come without a product; it is then recorded with an empty id, so the entry
        // still counts.
        purchaseFailures.push_back({p ? p->definition.id : "", reason, ""});
    }
    void OnPurchaseFailed(const sdkp::Product* p, const sdkp::PurchaseFailureDescription& d) override
    {
        purchaseFailures.push_back({p ? p->definition.id : "", d.reason, d.message});
    }

    // What ProcessPurchase returns. A test sets it to Pending before the purchase arrives to leave
    // the transaction unfinished.
    sdkp::PurchaseProcessingResult answer = sdkp::PurchaseProcessingResult::Complete;
    std::shared_ptr<sdkp::StoreController> controller;
    std::shared_ptr<sdkp::ExtensionProvider> extensions;
    int initialized = 0;
    std::vector<sdkp::InitializationFailureReason> failures;
    std::vector<sdkp::Product> purchases;
    std::vector<sdkp::PurchaseFailureDescription> purchaseFailures;
};

class SandboxTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        _folder = engine::Engine::reset().Subscribe([this] { Install(); });
        Install();
    }
    void TearDown() override
    {
        // The handler holds `this`, so it must be removed before the fixture goes away.
        engine::Engine::reset().Unsubscribe(_folder);
        EngineTest::TearDown();
    }

    // A restart of the game: every object and service state gone, the data folder kept.
    void Restart()
    {
        engine::Engine::Reset();
    }

    void Settings(const std::string& purchasing) const
    {
        // The argument is raw JSON, pasted in as the value of "purchasing", so a string value
        // needs its own quotes.
        WriteFile(dataDir / "sandbox.json", "{\"purchasing\": " + purchasing + "}");
    }

    static sdkp::Catalogue TwoPacks()
    {
        // coins_big has no priceValue and no description; both fields may be left out.
        return sdkp::ParseCatalogue(R"({"currency": "USD", "products": [
            {"id": "coins_small", "type": "Consumable", "price": "$0.99", "priceValue": 0.99, "title": "Pouch of coins",
             "description": "5,000 coins"},
            {"id": "coins_big", "type": "Consumable", "price": "$9.99", "title": "Chest of coins"}]})",
                                    "test catalogue");
    }

    // Initialises the store with the given ids and waits out the default delay.
    void InitializeWith(const std::vector<std::string>& ids, double wait = sdkp::SandboxStore::DefaultInitDelay + 0.1)
    {
        auto builder = sdkp::ConfigurationBuilder::Instance(sdkp::PurchasingModule::Instance());
        for (const std::string& id : ids)
            builder->AddProduct(id, sdkp::ProductType::Consumable);
        sdkp::Purchasing::Initialize(listener, builder);
        // The default wait covers only the default delay. A test that sets a longer initDelay has
        // to pass its own wait.
        WaitSeconds(wait);
    }

    // Real time passes in frames of a tenth of a second.
    static void WaitSeconds(double seconds)
    {
        // Repeated adding of 0.1 falls just short: ten additions give 0.9999999999999999, which
        // without the 1e-9 would run an eleventh frame for a one-second wait. Other waits round up
        // to whole frames, so 0.25 runs three.
        for (double t = 0; t < seconds - 1e-9; t += 0.1)
            Step(0.1);
    }

    static engine::GameObject* SheetPart(const std::string& part)
    {
        return engine::GameObject::Find(std::string(sdkp::SandboxStore::SheetName) + "/Sheet/Board/" + part);
    }
    // Presses Buy or Cancel on the open sheet.
    static void Press(const std::string& button);

    TempDir _dataFolder;
    // Built from _dataFolder, so it must stay declared after it.
    const std::filesystem::path dataDir = _dataFolder.path();
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
    LogCapture log;

private:
    void Install()
    {
        engine::Application::persistentDataPath(dataDir.string());
        sdkp::SandboxStore::InstallCatalogue(TwoPacks());
    }
    engine::EventToken _folder = 0;
};

inline void SandboxTest::Press(const std::string& button)
{
    engine::GameObject* part = SheetPart(button);
    if (!part)
        throw std::runtime_error("no " + button + " button on the purchase sheet");
    // Raises the click directly, with no pointer or hit test, so no event system is needed.
    part->GetComponent<engine::Button>()->onClick.Raise();
}
