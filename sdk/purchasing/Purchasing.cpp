/*
 * Turns the purchasing enums into names and back, gathers the products the game registers, and
 * passes initialisation on to the sandbox store. Naming and parsing read the same tables, so the
 * two directions agree. The builder's product list is what the store later answers for.
 */
#include "sdk/purchasing/Purchasing.h"

#include "sdk/purchasing/SandboxStore.h"

#include <array>
#include <utility>

namespace sdk::purchasing {

namespace {

// Each table follows the order of its enum, because the value is the index: UserCancelled is 4 and
// finds the fifth name. A new enumerator needs its name at the same position.
constexpr std::array ProductTypeNames{"Consumable", "NonConsumable", "Subscription"};
constexpr std::array InitializationFailureNames{"PurchasingUnavailable", "NoProductsAvailable", "AppNotKnown"};
constexpr std::array PurchaseFailureNames{"PurchasingUnavailable", "ExistingPurchasePending", "ProductUnavailable",
                                          "SignatureInvalid",      "UserCancelled",           "PaymentDeclined",
                                          "DuplicateTransaction",  "Unknown"};

// A value beyond the table gives "Unknown"; a negative one becomes a huge index in the cast and
// ends there too.
template <typename E, std::size_t N> const char* NameIn(const std::array<const char*, N>& names, E value)
{
    const auto i = static_cast<std::size_t>(value);
    return i < N ? names[i] : "Unknown";
}

// Compares the whole name, case included: "consumable" gives nullopt.
template <typename E, std::size_t N> std::optional<E> Parse(const std::array<const char*, N>& names, std::string_view name)
{
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i])
            return static_cast<E>(i);
    return std::nullopt;
}

} // namespace

const char* Name(ProductType type) { return NameIn(ProductTypeNames, type); }
const char* Name(InitializationFailureReason reason) { return NameIn(InitializationFailureNames, reason); }
const char* Name(PurchaseFailureReason reason) { return NameIn(PurchaseFailureNames, reason); }

std::optional<ProductType> ParseProductType(std::string_view name)
{
    return Parse<ProductType>(ProductTypeNames, name);
}
std::optional<InitializationFailureReason> ParseInitializationFailureReason(std::string_view name)
{
    return Parse<InitializationFailureReason>(InitializationFailureNames, name);
}
std::optional<PurchaseFailureReason> ParsePurchaseFailureReason(std::string_view name)
{
    return Parse<PurchaseFailureReason>(PurchaseFailureNames, name);
}

// The result points into the collection's own vector, so it must not outlive the collection.
const Product* ProductCollection::WithID(std::string_view id) const
{
    for (const Product& product : _all)
        if (product.definition.id == id)
            return &product;
    return nullptr;
}

std::shared_ptr<PurchasingModule> PurchasingModule::Instance()
{
    static const auto module = std::make_shared<PurchasingModule>();
    return module;
}

std::shared_ptr<ConfigurationBuilder> ConfigurationBuilder::Instance(std::shared_ptr<PurchasingModule> module)
{
    auto builder = std::make_shared<ConfigurationBuilder>();
    builder->_module = std::move(module);
    return builder;
}

ConfigurationBuilder& ConfigurationBuilder::AddProduct(std::string id, ProductType type)
{
    // The id fills both the game's and the store's field. Duplicates are not filtered: a repeated
    // id is listed twice and WithID finds the first.
    _products.push_back({id, id, type});
    return *this;
}

void Purchasing::Initialize(std::weak_ptr<StoreListener> listener, std::shared_ptr<const ConfigurationBuilder> builder)
{
    SandboxStore::Initialize(std::move(listener), std::move(builder));
}

} // namespace sdk::purchasing
