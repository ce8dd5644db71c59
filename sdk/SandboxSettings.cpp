/*
 * Reads one named section of the sandbox's JSON settings straight from disk on each call, with
 * nothing cached. Section fetches the text and hands it to SectionOf, which parses it and returns
 * a copy of the section. A missing, unreadable or malformed part ends in an empty object, so
 * callers can look up fields without checking the type first.
 */
#include "sdk/SandboxSettings.h"

#include "sdk/SandboxFiles.h"

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

#include <string>

namespace sdk {

nlohmann::json SandboxSettings::Section(std::string_view name)
{
    const auto path = DataFile(FileName);
    const ReadOutcome read = ReadSmallFile(path);
    // A missing file is the normal case and stays silent, as does an absent section in SectionOf.
    if (read.missing)
        return nlohmann::json::object();
    if (!read.text) {
        engine::Log::Warning("[Sandbox] " + read.error + "; using the default settings");
        return nlohmann::json::object();
    }
    return SectionOf(*read.text, name, path.string());
}

nlohmann::json SandboxSettings::SectionOf(std::string_view text, std::string_view name, std::string_view source)
{
    nlohmann::json root;
    try {
        root = engine::ParseJson(text);
    } catch (const engine::JsonError& error) {
        engine::Log::Warning("[Sandbox] " + std::string(source) + ": " + error.what() + "; using the default settings");
        return nlohmann::json::object();
    }
    if (!root.is_object()) {
        engine::Log::Warning("[Sandbox] " + std::string(source) + " is not a JSON object; using the default settings");
        return nlohmann::json::object();
    }
    const auto it = root.find(std::string(name));
    if (it == root.end())
        return nlohmann::json::object();
    if (!it->is_object()) {
        engine::Log::Warning("[Sandbox] " + std::string(FileName) + ": \"" + std::string(name) +
                             "\" is not an object; using its defaults");
        return nlohmann::json::object();
    }
    return *it;
}

} // namespace sdk
