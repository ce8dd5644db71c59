#pragma once
// The sandbox store: the purchasing service of this platform, behaving like a real app store
// without charging anything.
//
// - It sells what its catalogue lists (SandboxCatalogue.h), installed by the app at start-up.
//   Products the game registers that the catalogue does not list are reported unavailable; when
//   none is available the initialisation fails with NoProductsAvailable.
// - An initialisation answers after a delay (1 s unless the settings say otherwise), never in
//   the call itself; it can be made to throw or fail with any failure reason (SandboxSettings.h).
// - A purchase opens the purchase sheet over the game: product, price and the plain note that
//   no money is charged, with Buy and Cancel. Buy records the transaction, then hands it to the
//   listener's ProcessPurchase; Cancel reports UserCancelled. Only one sheet is open at a time;
//   a second purchase meanwhile fails with ExistingPurchasePending.
// - A transaction answered with Pending is kept in "sandbox_purchases.json" in the data folder
//   and delivered again after every later successful initialisation, in this run or the next,
//   until it is confirmed.
// - A restore (on every platform) answers after a delay (0.5 s unless the settings say
//   otherwise): it delivers again the transactions still unconfirmed, then reports success; or
//   it fails with the settings' error text.
//
// Main thread only. An engine reset forgets the catalogue, the sheet and the answers still on
// their way; what the store still owes stays on disk.

#include "sdk/purchasing/Purchasing.h"
#include "sdk/purchasing/SandboxCatalogue.h"

#include <memory>
#include <string>
#include <vector>

namespace sdk::purchasing {

class SandboxStore {
public:
    SandboxStore() = delete;

    static constexpr const char* PendingFileName = "sandbox_purchases.json";
    static constexpr const char* SheetName = "SandboxPurchaseSheet";
    static constexpr const char* NoChargeText = "Sandbox store: no money is charged";
    static constexpr double DefaultInitDelay = 1.0;
    static constexpr double DefaultRestoreDelay = 0.5;

    static void InstallCatalogue(Catalogue catalogue);
    static const Catalogue& catalogue();

    // Purchasing::Initialize.
    static void Initialize(std::weak_ptr<StoreListener> listener, std::shared_ptr<const ConfigurationBuilder> builder);

    // The purchase sheet: open, and the product it offers.
    static bool sheetOpen();
    static std::string sheetProductId();

    // Transactions delivered but not yet confirmed, oldest first.
    static std::vector<std::string> PendingTransactions();
};

} // namespace sdk::purchasing
