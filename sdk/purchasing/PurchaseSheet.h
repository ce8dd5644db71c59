#pragma once
// The sandbox store's purchase sheet: a modal panel over everything else (its canvas sorts
// above the game's and is kept across scene loads) that names the product and its price, says
// that no money is charged, and offers Buy and Cancel.

#include "sdk/purchasing/Purchasing.h"

#include <functional>

namespace engine {
class GameObject;
}

namespace sdk::purchasing::detail {

inline constexpr int SheetSortingOrder = 32000;

// Opens a sheet offering `product`; a click on Buy calls `answer(true)`, on Cancel
// `answer(false)`. Returns the sheet's root object.
engine::GameObject* OpenPurchaseSheet(const Product& product, std::function<void(bool)> answer);
// Plays the closing animation, then destroys the sheet.
void ClosePurchaseSheet(engine::GameObject* sheet);

} // namespace sdk::purchasing::detail
