#pragma once
// A purchasable product, a data asset of the editor: the store's id, the product type it is
// registered with, and the coins a purchase credits. Shared between the purchase manager's
// catalogue and the store's packs.

#include "Game/Coins.h"

#include "sdk/purchasing/Purchasing.h"

#include <string>

struct RCIAPProduct {
    std::string productId;
    sdk::purchasing::ProductType type = sdk::purchasing::ProductType::Consumable;
    Coins coins = 0;
};
