/*
 * Checks a sandbox purchase store from its catalogue to its files on disk. Most tests write JSON
 * settings, initialise the store with a recording listener, press buttons on the purchase sheet,
 * let frames pass, and then read what the listener recorded and which transactions are still
 * pending. Settings steer delays, thrown errors and failure reasons, so they have to be in place
 * before the step they affect. The catalogue parser and the small-file helpers are tested
 * directly, without the store or the listener.
 */
#include "sdk/SandboxFixture.h"

#include "sdk/SandboxFiles.h"

#include "engine/ui/Text.h"

#include <gmock/gmock.h>

#include <sys/stat.h>

namespace {

using sdkp::InitializationFailureReason;
using sdkp::PurchaseFailureReason;
using sdkp::PurchaseProcessingResult;
using sdkp::SandboxStore;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// `error` is only the start of the expected message, so the parser may add detail after it.
struct CatalogueCase {
    const char* json;
    const char* error;
};

TEST(SandboxCatalogue, ParsesAndRefusesBadEntriesNamingTheField)
{
    // The price is display text and is kept as written, comma and euro sign included. The entry
    // leaves out its description, which is accepted and reads as an empty string, whereas a
    // missing id, currency or products list is refused below.
    const sdkp::Catalogue good = sdkp::ParseCatalogue(
        R"({"currency": "EUR", "products": [{"id": "a", "type": "NonConsumable", "price": "1,99 €", "title": "A"}]})", "c.json");
    ASSERT_EQ(good.products.size(), 1u);
    EXPECT_EQ(good.products[0].type, sdkp::ProductType::NonConsumable);
    EXPECT_EQ(good.products[0].description, "");
    EXPECT_EQ(good.Find("a")->price, "1,99 €");
    EXPECT_EQ(good.Find("b"), nullptr);

    // Messages run file, field path, complaint, with list indexes from zero. Columns count from
    // one: the lone "[" fails at column 2, just past its end, and the repeated "currency" is
    // reported at column 30, where the closing quote of its second appearance stands.
    const CatalogueCase cases[] = {
        {"[", "c.json: (document): invalid JSON at line 1, column 2: syntax error"},
        {R"({"currency": "USD", "currency": "EUR", "products": []})",
         "c.json: (document): invalid JSON at line 1, column 30: member \"currency\" appears twice"},
        {R"({"products": []})", "c.json: currency: missing"},
        {R"({"currency": "USD"})", "c.json: products: missing"},
        {R"({"currency": "USD", "products": [{"type": "Consumable", "price": "$1", "title": "T"}]})",
         "c.json: products[0].id: missing"},
        {R"({"currency": "USD", "products": [{"id": "", "type": "Consumable", "price": "$1", "title": "T"}]})",
         "c.json: products[0].id: empty"},
        {R"({"currency": "USD", "products": [{"id": "a", "type": "Consumable", "price": "$1", "title": "T"},
                                              {"id": "a", "type": "Consumable", "price": "$1", "title": "T"}]})",
         "c.json: products[1].id: \"a\" is listed twice"},
        {R"({"currency": "USD", "products": [{"id": "a", "type": "Coins", "price": "$1", "title": "T"}]})",
         "c.json: products[0].type: \"Coins\" is not Consumable, NonConsumable or Subscription"},
        {R"({"currency": "USD", "products": [{"id": "a", "type": "Consumable", "price": 1, "title": "T"}]})",
         "c.json: products[0].price: not a string"},
        {R"({"currency": "USD", "products": [{"id": "a", "type": "Consumable", "price": "$1", "priceValue": -1, "title": "T"}]})",
         "c.json: products[0].priceValue: not a number of zero or more"},
    };
    for (const CatalogueCase& c : cases) {
        try {
            sdkp::ParseCatalogue(c.json, "c.json");
            // Reached only when the parser accepts bad input. Without it such a case would pass
            // unnoticed, since the expectation sits in the catch block.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const std::invalid_argument& e) {
            EXPECT_THAT(e.what(), StartsWith(c.error));
        }
    }
}

TEST_F(SandboxTest, InitialisationAnswersAfterTheDelayWithTheCatalogueProducts)
{
    Settings(R"({"initDelay": 2.5, "unavailableProducts": ["coins_big"]})");
    auto builder = sdkp::ConfigurationBuilder::Instance(sdkp::PurchasingModule::Instance());
    builder->AddProduct("coins_small", sdkp::ProductType::Consumable);
    builder->AddProduct("coins_big", sdkp::ProductType::Consumable);
    builder->AddProduct("not_in_store", sdkp::ProductType::Consumable);
    sdkp::Purchasing::Initialize(listener, builder);
    EXPECT_EQ(listener->initialized, 0) << "never inside the call";
    // The two waits bracket the 2.5 second delay: nothing at 2.4 seconds, the answer by 2.6.
    WaitSeconds(2.4);
    EXPECT_EQ(listener->initialized, 0);
    WaitSeconds(0.2);
    ASSERT_EQ(listener->initialized, 1);
    ASSERT_TRUE(listener->extensions);
    EXPECT_EQ(listener->extensions->GetAppleExtensions(), nullptr) << "not an Apple platform";

    // All three requested products stay in the list even when they can not be bought. coins_big is
    // held back by the settings and not_in_store has no catalogue entry, and both show up as
    // availableToPurchase being false.
    const auto& products = listener->controller->products();
    ASSERT_EQ(products.all().size(), 3u);
    const sdkp::Product* small = products.WithID("coins_small");
    EXPECT_TRUE(small->availableToPurchase);
    EXPECT_EQ(small->metadata.localizedPriceString, "$0.99");
    EXPECT_EQ(small->metadata.localizedTitle, "Pouch of coins");
    EXPECT_EQ(small->metadata.isoCurrencyCode, "USD");
    EXPECT_FALSE(products.WithID("coins_big")->availableToPurchase) << "made unavailable by the settings";
    EXPECT_FALSE(products.WithID("not_in_store")->availableToPurchase);
}

TEST_F(SandboxTest, InjectedThrowsAndFailuresComeInOrderThenSuccess)
{
    // Injected faults are used up one per initialisation, throws before failures. The four calls
    // therefore give an exception, AppNotKnown, PurchasingUnavailable and success, and the
    // exception adds nothing to the listener's failures.
    Settings(R"({"initDelay": 0, "initThrows": 1, "initFailures": ["AppNotKnown", "PurchasingUnavailable"]})");
    EXPECT_THROW(InitializeWith({"coins_small"}), std::runtime_error);
    InitializeWith({"coins_small"});
    InitializeWith({"coins_small"});
    InitializeWith({"coins_small"});
    EXPECT_EQ(listener->failures,
              (std::vector{InitializationFailureReason::AppNotKnown, InitializationFailureReason::PurchasingUnavailable}));
    EXPECT_EQ(listener->initialized, 1);

    // A single name fails every initialisation; a store selling none of the products fails too.
    listener->failures.clear();
    Settings(R"({"initDelay": 0, "initFailures": "NoProductsAvailable"})");
    InitializeWith({"coins_small"});
    InitializeWith({"coins_small"});
    // With no failure injected, the last two calls fail because of what they ask for: one unknown
    // product, then no products. Together with the two injected failures that makes the four
    // expected.
    Settings(R"({"initDelay": 0})");
    InitializeWith({"unknown"});
    InitializeWith({});
    EXPECT_EQ(listener->failures, std::vector<InitializationFailureReason>(4, InitializationFailureReason::NoProductsAvailable));
}

TEST_F(SandboxTest, ABadSettingsFileIsReportedAndTheDefaultsApply)
{
    struct Case {
        const char* file;
        const char* warning;
    };
    // An array 300,000 deep in a section used to overflow the stack when the section was copied.
    const std::string deep = R"({"purchasing": {"initDelay": 0.5, "x": )" + std::string(300'000, '[') +
                             std::string(300'000, ']') + "}}";
    // The column in the deep case follows from the limit. The two objects use levels 1 and 2, and
    // the first "[" is at column 40 on level 3, so level 33 is the 31st bracket, at column 70. The
    // cases hold bare pointers, so `deep` has to outlive them.
    const Case cases[] = {
        {"not json", "sandbox.json: invalid JSON at line 1, column 2: syntax error"},
        {"[1]", "is not a JSON object; using the default settings"},
        {deep.c_str(), "invalid JSON at line 1, column 70: nested too deeply (more than 32 levels)"},
        {R"({"purchasing": 3})", "\"purchasing\" is not an object; using its defaults"},
        {R"({"purchasing": {"initDelay": "soon"}})", "purchasing.initDelay: not a number of seconds from 0 to 3600"},
        {R"({"purchasing": {"initFailures": ["Broken"]}})", "purchasing.initFailures: not a failure reason or a list"},
        {R"({"purchasing": {"initThrows": -2}})", "purchasing.initThrows: not a count of zero or more"},
    };
    for (const Case& c : cases) {
        // Cut short so that a failure in the deep case does not print 600,000 brackets.
        SCOPED_TRACE(std::string(c.file).substr(0, 80));
        WriteFile(dataDir / "sandbox.json", c.file);
        // Log and listener start afresh for each case, because the checks below expect exactly one
        // warning and one initialisation.
        log.Clear();
        *listener = RecordingListener();
        InitializeWith({"coins_small"});
        EXPECT_EQ(listener->initialized, 1) << "a default store answers after its usual delay";
        const auto warnings = log.Messages(engine::LogType::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_THAT(warnings[0], HasSubstr(c.warning));
    }
    // A FIFO in the file's place does not stall the game.
    std::filesystem::remove(dataDir / "sandbox.json");
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so a
    // store that simply opened the path would hang the test. The old file is removed first because
    // mkfifo fails on an existing path.
    ASSERT_EQ(mkfifo((dataDir / "sandbox.json").c_str(), 0600), 0);
    log.Clear();
    InitializeWith({"coins_small"});
    EXPECT_THAT(log.Messages(engine::LogType::Warning).at(0), HasSubstr("is not a plain file"));
}

TEST_F(SandboxTest, BuyOnTheSheetDeliversThePurchaseAndCompleteFinishesIt)
{
    InitializeWith({"coins_small", "coins_big"});
    listener->controller->InitiatePurchase(*listener->controller->products().WithID("coins_small"));
    ASSERT_TRUE(SandboxStore::sheetOpen());
    EXPECT_EQ(SandboxStore::sheetProductId(), "coins_small");
    EXPECT_EQ(SheetPart("Price")->GetComponent<engine::Text>()->text(), "$0.99");
    EXPECT_EQ(SheetPart("Title")->GetComponent<engine::Text>()->text(), "Pouch of coins");
    EXPECT_EQ(SheetPart("Note")->GetComponent<engine::Text>()->text(), "Sandbox store: no money is charged");

    // A second purchase while the sheet is open is refused, later, not inside the call.
    listener->controller->InitiatePurchase(*listener->controller->products().WithID("coins_big"));
    EXPECT_TRUE(listener->purchaseFailures.empty());
    // The refusal arrives with the next frame. It concerns coins_big only: the sheet for
    // coins_small stays open and is bought below.
    Step(0.1);
    ASSERT_EQ(listener->purchaseFailures.size(), 1u);
    EXPECT_EQ(listener->purchaseFailures[0].reason, PurchaseFailureReason::ExistingPurchasePending);

    Press("Buy");
    Press("Buy"); // a second click while the sheet goes away buys nothing more
    ASSERT_EQ(listener->purchases.size(), 1u);
    EXPECT_EQ(listener->purchases[0].definition.id, "coins_small");
    EXPECT_THAT(listener->purchases[0].transactionID, HasSubstr("sandbox-"));
    EXPECT_TRUE(listener->purchases[0].hasReceipt);
    EXPECT_TRUE(SandboxStore::PendingTransactions().empty()) << "Complete finishes it";
    EXPECT_FALSE(SandboxStore::sheetOpen());
    // The sheet counts as closed before its object is gone, so time has to pass before looking for
    // the object by name.
    WaitSeconds(0.5);
    EXPECT_EQ(engine::GameObject::Find(SandboxStore::SheetName), nullptr) << "the sheet is gone after closing";
}

TEST_F(SandboxTest, CancelAndInjectedFailuresReportTheReasonAndDeliverNothing)
{
    InitializeWith({"coins_small"});
    const sdkp::Product& small = *listener->controller->products().WithID("coins_small");
    listener->controller->InitiatePurchase(small);
    Press("Cancel");
    Step(0.1);
    // Written after initialisation, yet it applies to the next purchase: purchaseFailure does not
    // need the store to be initialised again.
    Settings(R"({"purchaseFailure": "PaymentDeclined"})");
    listener->controller->InitiatePurchase(small);
    Press("Buy");
    Step(0.1);
    ASSERT_EQ(listener->purchaseFailures.size(), 2u);
    EXPECT_EQ(listener->purchaseFailures[0].productId, "coins_small");
    EXPECT_EQ(listener->purchaseFailures[0].reason, PurchaseFailureReason::UserCancelled);
    EXPECT_EQ(listener->purchaseFailures[1].reason, PurchaseFailureReason::PaymentDeclined);
    EXPECT_TRUE(listener->purchases.empty());
    EXPECT_TRUE(SandboxStore::PendingTransactions().empty());
}

TEST_F(SandboxTest, APendingPurchaseIsDeliveredAgainAfterARestartUntilConfirmed)
{
    // Answering Pending leaves the transaction owed after delivery, until ConfirmPendingPurchase
    // is called for it.
    listener->answer = PurchaseProcessingResult::Pending;
    InitializeWith({"coins_small"});
    listener->controller->InitiatePurchase(*listener->controller->products().WithID("coins_small"));
    Press("Buy");
    ASSERT_EQ(listener->purchases.size(), 1u);
    // Copied because the listener that recorded it is replaced after the restart. The same id
    // coming back shows that this is the old purchase delivered again, not a new one.
    const std::string transaction = listener->purchases[0].transactionID;
    EXPECT_EQ(SandboxStore::PendingTransactions(), std::vector{transaction});

    Restart();
    listener = std::make_shared<RecordingListener>();
    listener->answer = PurchaseProcessingResult::Pending;
    InitializeWith({"coins_small"});
    ASSERT_EQ(listener->purchases.size(), 1u) << "delivered again at the next initialisation";
    EXPECT_EQ(listener->purchases[0].transactionID, transaction);

    listener->controller->ConfirmPendingPurchase(listener->purchases[0]);
    EXPECT_TRUE(SandboxStore::PendingTransactions().empty());
    // A second restart shows that the confirmation lasts: the fresh listener is handed nothing.
    Restart();
    listener = std::make_shared<RecordingListener>();
    InitializeWith({"coins_small"});
    EXPECT_TRUE(listener->purchases.empty());
}

TEST_F(SandboxTest, AListenerThatIsGoneHearsNothingAndThePurchaseStaysOwed)
{
    InitializeWith({"coins_small"});
    // Keeps the controller at hand once the listener is let go. If the store kept the listener
    // alive, it would still receive the purchase and could finish it, and the pending list would
    // be empty instead of holding one transaction.
    auto controller = listener->controller;
    controller->InitiatePurchase(*controller->products().WithID("coins_small"));
    listener.reset();
    Press("Buy");
    EXPECT_EQ(SandboxStore::PendingTransactions().size(), 1u);
}

TEST_F(SandboxTest, ADamagedPendingFileIsSetAsideAndTheStoreStartsEmpty)
{
    // Two kinds of damage: well-formed JSON whose entry has a number for its transaction, and
    // arrays nested 100,000 deep. The first text is wrapped in std::string so that both list
    // elements have one type, which the loop needs.
    for (const std::string& text : {std::string(R"({"pending": [{"transaction": 5}]})"),
                                    R"({"pending": )" + std::string(100'000, '[') + std::string(100'000, ']') + "}"}) {
        Restart();
        log.Clear();
        // Written after the restart and the log clearing, so the single error counted below
        // belongs to this text.
        WriteFile(dataDir / SandboxStore::PendingFileName, text);
        EXPECT_TRUE(SandboxStore::PendingTransactions().empty());
        EXPECT_TRUE(std::filesystem::exists(dataDir / (std::string(SandboxStore::PendingFileName) + ".damaged")));
        EXPECT_EQ(log.Messages(engine::LogType::Error).size(), 1u);
    }
}

TEST(SandboxFiles, WritesWholeFilesAndRefusesWhatIsNoPlainFile)
{
    TempDir dir;
    // A file that does not exist is flagged as missing, apart from the error text given for a file
    // that is refused.
    EXPECT_TRUE(sdk::ReadSmallFile(dir.path() / "none").missing);
    // The result is an error message, so an empty string means success.
    EXPECT_EQ(sdk::WriteFileDurably(dir.path() / "a.json", "{}"), "");
    EXPECT_EQ(sdk::ReadSmallFile(dir.path() / "a.json").text, "{}");
    // The link leads to the file just read successfully, so the refusal can only be due to the
    // link itself.
    std::filesystem::create_symlink(dir.path() / "a.json", dir.path() / "link");
    EXPECT_FALSE(sdk::ReadSmallFile(dir.path() / "link").text) << "never through a link";
    // One byte over the limit, the smallest size that has to be refused.
    WriteFile(dir.path() / "big", std::string(sdk::MaxSandboxFileSize + 1, 'x'));
    EXPECT_THAT(sdk::ReadSmallFile(dir.path() / "big").error, HasSubstr("larger than"));
    // The parent folder does not exist and is not created for the caller; the write reports an
    // error instead.
    EXPECT_NE(sdk::WriteFileDurably(dir.path() / "missing" / "a.json", "{}"), "");
}

} // namespace
