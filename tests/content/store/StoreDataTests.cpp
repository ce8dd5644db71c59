/*
 * Checks the store data from the product file to a running purchase manager. The first test loads
 * the real products and compares them with the sandbox catalogue, the second feeds broken files to
 * the same loader and reads its error text. The last one boots the first scene and runs frames
 * until the manager can quote a price.
 */
#include "Scripts/Game/GameTestFixture.h"

#include "content/ContentFolder.h"
#include "content/scenes/Bootstrap.h"
#include "content/store/StoreData.h"

#include "Game/RCIAPManager.h"

#include "sdk/purchasing/SandboxStore.h"

#include <gmock/gmock.h>

namespace {

using ::testing::HasSubstr;

TEST(StoreData, EveryPackIsSoldByTheSandboxStoreAsTheSameType)
{
    const auto products = content::LoadStoreProducts(content::ContentFolder() / "store" / "products.json");
    ASSERT_FALSE(products.empty());
    content::InstallSandboxCatalogue();
    const auto& catalogue = sdk::purchasing::SandboxStore::catalogue();
    // Equal counts, together with finding each product below, rule out catalogue entries that the
    // product file lacks.
    EXPECT_EQ(catalogue.products.size(), products.size());
    for (const auto& product : products) {
        SCOPED_TRACE(product->productId);
        const auto* entry = catalogue.Find(product->productId);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->type, product->type);
        EXPECT_GT(product->coins, 0);
    }
}

TEST(StoreData, ABadProductFileNamesTheField)
{
    TempDir dir;
    const std::pair<const char*, const char*> cases[] = {
        {"[]", "products.json: (document): not a JSON object"},
        {R"({"products": [{"id": "a", "type": "Consumable", "coins": 0}]})", "products.json: products[0].coins: "},
        {R"({"products": [{"id": "a", "type": "Gems", "coins": 5}]})", "products.json: products[0].type: "},
        {R"({"products": [{"type": "Consumable", "coins": 5}]})", "products.json: products[0].id: "},
        {R"({"products": [{"id": "a", "type": "Consumable", "coins": 5}, {"id": "a", "type": "Consumable", "coins": 5}]})",
         "products.json: products[1].id: \"a\" is listed twice"},
    };
    for (const auto& [text, error] : cases) {
        // Each case overwrites the same file, so the expected text can name products.json
        // throughout.
        WriteFile(dir.path() / "products.json", text);
        try {
            content::LoadStoreProducts(dir.path() / "products.json");
            // Records a failure without throwing, so the remaining cases still run. An exception
            // of another type is not caught here and ends the test.
            ADD_FAILURE() << "accepted " << text;
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), HasSubstr(error));
        }
    }
}

class StoreBootTest : public GameTest { };

TEST_F(StoreBootTest, TheFirstSceneKeepsAPurchaseManagerThatReachesTheStore)
{
    // The first scene and the plain title after it, not the machines: this is about the manager.
    engine::SceneManager::AddScene(content::BootstrapScene, content::BuildBootstrapScene);
    engine::SceneManager::AddScene(content::TitleScene, content::BuildTitleScene);
    // Set before the bootstrap scene loads, so that the title is what follows it.
    content::OpenAfterBootstrap(content::TitleScene);
    engine::SceneManager::LoadScene(content::BootstrapScene);
    Frames(3);
    ASSERT_TRUE(RCIAPManager::instance);
    EXPECT_EQ(RCIAPManager::instance->products.size(), content::StoreProducts().size());
    // 200 frames of 1/50 s are 4 seconds of game time.
    Frames(200, 1.0 / 50); // the delayed initialisation and the store's answer
    EXPECT_TRUE(RCIAPManager::instance->IsReadyForUserPurchases());
    EXPECT_EQ(RCIAPManager::instance->PriceForProductId("coins_pouch"), "$0.99");
    // The choice is kept outside the fixture, so it is put back to empty for whatever test runs
    // next.
    content::OpenAfterBootstrap({});
}

} // namespace
