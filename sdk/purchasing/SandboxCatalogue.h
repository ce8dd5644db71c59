#pragma once
// What the sandbox store sells: the catalogue a store keeps for the app, with the store's
// prices, titles and descriptions. A JSON document:
//
//     { "currency": "USD",
//       "products": [ { "id": "coins_small", "type": "Consumable", "price": "$0.99",
//                       "priceValue": 0.99, "title": "...", "description": "..." } ] }
//
// Every field is required except "description" and "priceValue"; ids are unique and non-empty.

#include "sdk/purchasing/Purchasing.h"

#include <string>
#include <string_view>
#include <vector>

namespace sdk::purchasing {

struct CatalogueEntry {
    std::string id;
    ProductType type = ProductType::Consumable;
    std::string price;
    double priceValue = 0;
    std::string title;
    std::string description;
};

struct Catalogue {
    std::string currency;
    std::vector<CatalogueEntry> products;

    const CatalogueEntry* Find(std::string_view id) const;
};

// Throws std::invalid_argument naming the source and the offending field:
// "catalogue.json: products[2].price: missing".
Catalogue ParseCatalogue(std::string_view json, std::string_view source);

} // namespace sdk::purchasing
