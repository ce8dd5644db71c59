/*
 * Turns the catalogue's JSON text into typed entries and looks them up by id. Parsing is all or
 * nothing: the first fault throws with the source and the path of the field, so a caller gets
 * either a complete catalogue or none. Field reading goes through one helper that checks presence
 * and type, while rules about content, such as non-empty ids, are checked in the product loop.
 */
#include "sdk/purchasing/SandboxCatalogue.h"

#include "engine/core/JsonReader.h"

#include <cmath>
#include <set>
#include <stdexcept>

namespace sdk::purchasing {

namespace {

using nlohmann::json;

[[noreturn]] void Fail(std::string_view source, const std::string& field, const std::string& problem)
{
    throw std::invalid_argument(std::string(source) + ": " + field + ": " + problem);
}

// Checks presence and type only: an empty string passes, so callers that need content test for it
// themselves, as for id and price. An optional field may be absent and then reads as empty, but a
// present one that is not a string, null included, still fails.
std::string Text(const json& object, const char* key, std::string_view source, const std::string& at, bool required)
{
    const auto it = object.find(key);
    if (it == object.end()) {
        if (required)
            Fail(source, at + key, "missing");
        return {};
    }
    if (!it->is_string())
        Fail(source, at + key, "not a string");
    return it->get<std::string>();
}

} // namespace

// The result points into the products list, so it is good only until that list changes or the
// catalogue is replaced.
const CatalogueEntry* Catalogue::Find(std::string_view id) const
{
    for (const CatalogueEntry& entry : products)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

Catalogue ParseCatalogue(std::string_view text, std::string_view source)
{
    json root;
    try {
        root = engine::ParseJson(text);
    } catch (const engine::JsonError& error) {
        // Syntax errors are rethrown as the same exception type as field errors, so callers handle
        // one kind.
        Fail(source, "(document)", error.what());
    }
    if (!root.is_object())
        Fail(source, "(document)", "not an object");

    Catalogue catalogue;
    catalogue.currency = Text(root, "currency", source, "", true);
    const auto list = root.find("products");
    if (list == root.end())
        Fail(source, "products", "missing");
    if (!list->is_array())
        Fail(source, "products", "not a list");

    std::set<std::string> ids;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& item = (*list)[i];
        // For the third item this is "products[2].", ready for a field name to follow; the check
        // below cuts the last dot off to name the item itself.
        const std::string at = "products[" + std::to_string(i) + "].";
        if (!item.is_object())
            Fail(source, at.substr(0, at.size() - 1), "not an object");
        CatalogueEntry entry;
        entry.id = Text(item, "id", source, at, true);
        if (entry.id.empty())
            Fail(source, at + "id", "empty");
        // The insertion reports false when the id is already in the set, so a repeat is caught at
        // the second entry.
        if (!ids.insert(entry.id).second)
            Fail(source, at + "id", "\"" + entry.id + "\" is listed twice");
        const std::string type = Text(item, "type", source, at, true);
        const auto parsed = ParseProductType(type);
        if (!parsed)
            Fail(source, at + "type", "\"" + type + "\" is not Consumable, NonConsumable or Subscription");
        entry.type = *parsed;
        entry.price = Text(item, "price", source, at, true);
        if (entry.price.empty())
            Fail(source, at + "price", "empty");
        // An absent value leaves the price at 0. The type test has to come first, since reading a
        // string as a double would throw the JSON library's own exception instead of naming the
        // field.
        if (const auto value = item.find("priceValue"); value != item.end()) {
            if (!value->is_number() || !std::isfinite(value->get<double>()) || value->get<double>() < 0)
                Fail(source, at + "priceValue", "not a number of zero or more");
            entry.priceValue = value->get<double>();
        }
        entry.title = Text(item, "title", source, at, true);
        entry.description = Text(item, "description", source, at, false);
        catalogue.products.push_back(std::move(entry));
    }
    return catalogue;
}

} // namespace sdk::purchasing
