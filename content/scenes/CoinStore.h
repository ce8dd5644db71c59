#pragma once
// The coin store screen every machine shows when the player asks for coins or runs short: a
// dimmed backdrop, a board with the player's coins on the "You already have" line, and a
// ladder of packs, each with its coin amount and price, that buy on a touch. The ladder is
// store/store_packs.json of the content folder, each pack naming a product of
// store/products.json (which gives its coins) and the price text shown on it:
//
//     { "title": "COIN STORE",
//       "packs": [ { "id": "coins_pouch", "price": "$0.99", "badge": "MOST POPULAR" } ] }
//
// A machine scene builds it last over its canvas and hands it to its top panel:
//
//     topPanel->store = content::BuildCoinStore(canvas, bank, {.accent = gold});

#include "content/art/ArtCache.h"

#include "Game/RCIAPProduct.h"

#include "uikit/Widgets.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class RCBankCoinPanel;
class RCGameStore;

namespace content {

struct StorePack {
    std::shared_ptr<const RCIAPProduct> product;
    std::string price;
    std::string badge; // empty: none
};

struct StoreLadder {
    std::string title = "COIN STORE";
    std::vector<StorePack> packs;
};

// Throws std::invalid_argument naming the file and the field ("store_packs.json: packs[2].id: ...");
// every id must be one of `products`.
StoreLadder LoadStoreLadder(const std::filesystem::path& file,
                            const std::vector<std::shared_ptr<const RCIAPProduct>>& products);

// The coin amount as the pack shows it: digits in groups of three with blanks between.
std::string GroupedCoins(Coins coins);

// The theme's look; the defaults are Ruby Crown's.
struct CoinStoreStyle {
    uikit::PanelStyle board{.fill = {engine::Color::FromBytes(110, 22, 66), engine::Color::FromBytes(36, 4, 24)},
                         .radius = 48,
                         .outlineWidth = 6,
                         .outlineColor = engine::Color::FromBytes(255, 206, 84),
                         .shadowColor = engine::Color(0, 0, 0, 0.5f),
                         .shadowOffset = {0, -16}};
    uikit::PanelStyle pack{.fill = {engine::Color::FromBytes(150, 40, 90), engine::Color::FromBytes(78, 10, 44)},
                        .radius = 30,
                        .outlineWidth = 3,
                        .outlineColor = engine::Color(1.0f, 0.81f, 0.33f, 0.7f)};
    engine::Color accent = engine::Color::FromBytes(255, 206, 84);
    engine::Color text = engine::Color::FromBytes(255, 240, 205);
};

// Builds the closed store under `canvas` as its last children ("Store", its board "Store/Board",
// the packs "Store/Board/Packs/Pack1" and on, the close button "Store/Board/Close"), and after it
// the alert that says what a purchase bought ("PurchaseAlert", its button
// "PurchaseAlert/BoardHolder/Board/Layout/Collect"), and over them the layer the bank's flying
// coins are drawn on. A ladder that cannot be read is logged and leaves a store that says it is
// closed.
RCGameStore* BuildCoinStore(engine::Transform* canvas, RCBankCoinPanel* bank, const CoinStoreStyle& style = {});
// The same from a ladder already read (tests).
RCGameStore* BuildCoinStore(engine::Transform* canvas, RCBankCoinPanel* bank, const StoreLadder& ladder,
                            const CoinStoreStyle& style = {});

// Jobs drawing the art the store asks for, whatever its packs (content/art/ArtCache.h).
void StoreArtAhead(art::ArtJobs& jobs);

} // namespace content
