/*
 * Hands out the product id of a store entry and converts its amount label to a number, throwing
 * when either is unusable so that no purchase or sum goes on with a made-up value.
 */
#include "Game/RCStoreCoinPack.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <charconv>
#include <stdexcept>

const std::string& RCStoreCoinPack::productId() const
{
    if (!product)
        throw std::logic_error("[RCStoreCoinPack] " + gameObject()->name() + " has no product");
    return product->productId;
}

int RCStoreCoinPack::Total() const
{
    std::string digits = total ? total->text() : std::string();
    std::erase(digits, ' ');
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Parsing ends without an error at the first character that is not a digit, so the end is
    // compared too: "1 500" gives 1500, while "1500x" is refused.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        throw std::invalid_argument("[RCStoreCoinPack] \"" + (total ? total->text() : std::string()) +
                                    "\" is not a whole number of coins");
    return value;
}

void RCStoreCoinPack::SetPrice(const std::string& value)
{
    if (engine::Text* label = price.get())
        label->text(value);
}
