#pragma once
// One pack of the coin store: its price and coin amount as placed in the scene, and the product
// a touch on it buys. The entry's object also carries the toggle the store listens to.
//
// Scene data: price, total, product.

#include "Game/RCIAPProduct.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>

namespace engine {
class Text;
}

class RCStoreCoinPack final : public engine::Behaviour {
public:
    engine::Ref<engine::Text> price;
    engine::Ref<engine::Text> total;
    std::shared_ptr<const RCIAPProduct> product;

    // Throws std::logic_error when the pack has no product: it cannot be bought.
    const std::string& productId() const;
    // The coin amount of `total`, its digit groups' blanks dropped; throws std::invalid_argument
    // when the label holds no whole number.
    int Total() const;
    void SetPrice(const std::string& value);
};
