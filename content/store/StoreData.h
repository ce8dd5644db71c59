#pragma once
// The coin packs the game sells, as an editor would hold them: store/products.json of the
// content folder lists each pack's product id, product type and coins. The sandbox store's own
// catalogue (prices, titles) is store/sandbox_catalogue.json, installed into the sandbox when
// the first scene is built.
//
//     { "products": [ { "id": "coins_pouch", "type": "Consumable", "coins": 5000 } ] }

#include "Game/RCIAPProduct.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace content {

using StoreProductList = std::vector<std::shared_ptr<const RCIAPProduct>>;

// Throws std::invalid_argument naming the file and the field ("products.json: products[1].coins: ...").
StoreProductList LoadStoreProducts(const std::filesystem::path& file);

// The game's packs, read once; a file that cannot be used is logged as an error and sells
// nothing (the purchase manager then warns that it has no products).
const StoreProductList& StoreProducts();

// Gives the sandbox store its catalogue; a bad catalogue is logged and leaves it empty.
void InstallSandboxCatalogue();

} // namespace content
