/*
 * Turns the two JSON files in the content folder's store directory into the game's coin packs and
 * the sandbox store's catalogue. LoadStoreProducts is strict and throws at the first bad field, so
 * one faulty entry rejects the whole list. StoreProducts and InstallSandboxCatalogue stand between
 * such failures and the game: they log the problem and carry on with nothing to sell. The pack
 * list is kept after its first use, whether it loaded or not, so a file corrected later is not
 * read again in the same run.
 */
#include "content/store/StoreData.h"

#include "content/ContentFolder.h"

#include "sdk/SandboxFiles.h"
#include "sdk/purchasing/SandboxStore.h"

#include "engine/core/Log.h"

#include "engine/core/JsonReader.h"

#include <cmath>
#include <set>
#include <stdexcept>

namespace content {

namespace {

using nlohmann::json;

std::string ReadText(const std::filesystem::path& file)
{
    const sdk::ReadOutcome read = sdk::ReadSmallFile(file);
    if (!read.text)
        throw std::invalid_argument(read.missing ? file.string() + ": missing" : read.error);
    return *read.text;
}

json ReadJson(const std::filesystem::path& file)
{
    try {
        return engine::ParseJson(ReadText(file));
    } catch (const engine::JsonError& error) {
        throw std::invalid_argument(file.filename().string() + ": " + error.what());
    }
}

} // namespace

StoreProductList LoadStoreProducts(const std::filesystem::path& file)
{
    const std::string name = file.filename().string();
    // Throws on each call, though its type does not show it; the checks below rely on that when
    // they use an iterator right after testing it.
    const auto fail = [&](const std::string& field, const std::string& problem) {
        throw std::invalid_argument(name + ": " + field + ": " + problem);
    };
    const json root = ReadJson(file);
    if (!root.is_object())
        fail("(document)", "not a JSON object");
    const auto list = root.find("products");
    if (list == root.end() || !list->is_array())
        fail("products", "missing or not a list");

    StoreProductList products;
    std::set<std::string> ids;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& item = (*list)[i];
        const std::string at = "products[" + std::to_string(i) + "]";
        if (!item.is_object())
            fail(at, "not an object");
        RCIAPProduct product;
        const auto id = item.find("id");
        if (id == item.end() || !id->is_string() || id->get<std::string>().empty())
            fail(at + ".id", "missing or not a non-empty string");
        product.productId = id->get<std::string>();
        if (!ids.insert(product.productId).second)
            fail(at + ".id", "\"" + product.productId + "\" is listed twice");
        const auto type = item.find("type");
        // A missing type, one that is not a string and an unknown word all end up as nullopt and
        // get the same message.
        const auto parsed = type != item.end() && type->is_string()
                                ? sdk::purchasing::ParseProductType(type->get<std::string>())
                                : std::nullopt;
        if (!parsed)
            fail(at + ".type", "not Consumable, NonConsumable or Subscription");
        product.type = *parsed;
        const auto coins = item.find("coins");
        // Compared as a double before the conversion to Coins, so an oversized number is refused
        // instead of wrapping. 5000.0 fails because it is not stored as an integer, 0 fails, and
        // 10^12 itself passes.
        if (coins == item.end() || !coins->is_number_integer() || coins->get<double>() <= 0 ||
            coins->get<double>() > 1e12)
            fail(at + ".coins", "not a whole number of coins from 1 to 10^12");
        product.coins = coins->get<Coins>();
        products.push_back(std::make_shared<const RCIAPProduct>(std::move(product)));
    }
    return products;
}

const StoreProductList& StoreProducts()
{
    static const StoreProductList products = [] {
        try {
            return LoadStoreProducts(ContentFolder() / "store" / "products.json");
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("[Store] ") + e.what() + "; no coin packs are for sale");
            return StoreProductList{};
        }
    }();
    return products;
}

void InstallSandboxCatalogue()
{
    const auto file = ContentFolder() / "store" / "sandbox_catalogue.json";
    try {
        // The catalogue is parsed in full before InstallCatalogue is called, so a file that fails
        // to parse does not reach the sandbox half read.
        sdk::purchasing::SandboxStore::InstallCatalogue(
            sdk::purchasing::ParseCatalogue(ReadText(file), file.filename().string()));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[Store] ") + e.what() + "; the sandbox store sells nothing");
        sdk::purchasing::SandboxStore::InstallCatalogue({});
    }
}

} // namespace content
