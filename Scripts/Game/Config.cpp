/*
 * Holds the table that ties setting names to the static Config fields, and uses it to read, check
 * and reset them. Static initialisation copies the starting values through the table;
 * ResetDefaults later writes them back by position. On registration, Awake loads the settings
 * file, whose text goes through ApplySettings line by line: split, look up, parse, then write
 * through the field's pointer. A value from the file is stored only after it parsed in full, so a
 * bad line leaves its field alone. The store link is built last, from what the file left.
 */
#include "Game/Config.h"

#include "Console/DConsole.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <system_error>
#include <variant>
#include <vector>

namespace {

// Names the rule a value from the file must pass; Parse applies it and Expected words it for the
// warning, so a new kind needs a case in both.
enum class Check { Text, Link, Address, Digits, Count, Flag, Fixed };

// The check must suit the field's type: Count yields an int32, Flag a bool and the other file
// checks a string. A mismatch, such as Count on a string field, makes std::get throw when the
// value is stored.
struct Setting {
    const char* key;
    std::variant<std::string*, std::int32_t*, bool*> field;
    Check check;
};

// Fixed entries are not read from the file but are reset with the rest.
const std::vector<Setting>& Settings()
{
    // Built on first use, which lets Capture run during static initialisation. The position of an
    // entry is also its index in the defaults, and a value field left out here is neither readable
    // from the file nor reset.
    static const std::vector<Setting> settings = {
        {"isDebug", &Config::isDebug, Check::Fixed},
        {"mediationNetAppID", &Config::mediationNetAppID, Check::Text},
        {"mediationNetBannerID", &Config::mediationNetBannerID, Check::Text},
        {"mediationNetInterstitialID", &Config::mediationNetInterstitialID, Check::Text},
        {"mediationNetRewardID", &Config::mediationNetRewardID, Check::Text},
        {"mediationNetAppOpenID", &Config::mediationNetAppOpenID, Check::Text},
        {"directNetAppID", &Config::directNetAppID, Check::Digits},
        {"directNetBannerID", &Config::directNetBannerID, Check::Text},
        {"directNetInterstitialID", &Config::directNetInterstitialID, Check::Text},
        {"directNetRewardID", &Config::directNetRewardID, Check::Text},
        {"addRewardAmount", &Config::addRewardAmount, Check::Count},
        {"deductRewardAmount", &Config::deductRewardAmount, Check::Count},
        {"randomReward", &Config::randomReward, Check::Flag},
        {"randomRewardMinTimes", &Config::randomRewardMinTimes, Check::Count},
        {"randomRewardMaxTimes", &Config::randomRewardMaxTimes, Check::Count},
        {"appID", &Config::appID, Check::Text},
        {"appName", &Config::appName, Check::Fixed},
        {"appLink", &Config::appLink, Check::Fixed},
        {"storeLinkPrefix", &Config::storeLinkPrefix, Check::Link},
        {"iosAppLink", &Config::iosAppLink, Check::Link},
        {"appPrivacyLink", &Config::appPrivacyLink, Check::Link},
        {"dataDeletionLink", &Config::dataDeletionLink, Check::Link},
        {"developerLink", &Config::developerLink, Check::Link},
        {"api", &Config::api, Check::Link},
        {"supportEmail", &Config::supportEmail, Check::Address},
        {"socialFacebook", &Config::socialFacebook, Check::Link},
        {"socialInstagram", &Config::socialInstagram, Check::Link},
        {"promoWebsiteURL", &Config::promoWebsiteURL, Check::Link},
        {"promoUtmSource", &Config::promoUtmSource, Check::Text},
        {"initialRewardAmount", &Config::initialRewardAmount, Check::Count},
        {"gameNoToShowRatePanel", &Config::gameNoToShowRatePanel, Check::Count},
        {"rateAlertTitle", &Config::rateAlertTitle, Check::Text},
        {"rateNowButtonLabel", &Config::rateNowButtonLabel, Check::Text},
        {"rateLaterButtonLabel", &Config::rateLaterButtonLabel, Check::Text},
        {"rateDescription", &Config::rateDescription, Check::Text},
        {"shareSubject", &Config::shareSubject, Check::Text},
        {"shareBody", &Config::shareBody, Check::Text},
        {"shareImageName", &Config::shareImageName, Check::Text},
        {"isFirstTime", &Config::isFirstTime, Check::Fixed},
        {"isAdRemoved", &Config::isAdRemoved, Check::Fixed},
        {"takeTutorial", &Config::takeTutorial, Check::Fixed},
    };
    return settings;
}

using Value = std::variant<std::string, std::int32_t, bool>;

std::vector<Value> Capture()
{
    std::vector<Value> values;
    for (const Setting& s : Settings())
        std::visit([&](auto* field) { values.emplace_back(*field); }, s.field);
    return values;
}

// Taken during static initialisation, after the fields' own initialisers ran.
const std::vector<Value> defaults = Capture();

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // The carriage return goes too, so a file with CRLF line ends parses like one with plain
    // newlines.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool HasControlBytes(std::string_view s)
{
    // Read as unsigned, so the bytes of UTF-8 letters (0x80 and up) do not turn negative and count
    // as below 0x20. A tab inside a value does count.
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f)
            return true;
    return false;
}

void Warn(std::string_view source, int line, const std::string& what)
{
    engine::Log::Warning("[Config] " + std::string(source) + ":" + std::to_string(line) + ": " + what);
}

// Parses `text` for the setting; an empty optional means malformed.
std::optional<Value> Parse(const Setting& s, std::string_view text)
{
    switch (s.check) {
    case Check::Text:
        if (HasControlBytes(text))
            return std::nullopt;
        return Value(std::string(text));
    case Check::Link:
        if (!engine::Application::IsOpenableURL(text))
            return std::nullopt;
        return Value(std::string(text));
    case Check::Address:
        // The first '@' may be neither the first nor the last character: "a@b" passes, "@b" and
        // "a@" do not.
        if (text.empty() || HasControlBytes(text) || text.find(' ') != std::string_view::npos ||
            text.find('@') == std::string_view::npos || text.find('@') == 0 || text.find('@') == text.size() - 1)
            return std::nullopt;
        return Value(std::string(text));
    case Check::Digits:
        if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        return Value(std::string(text));
    case Check::Count: {
        std::int32_t v = 0;
        // from_chars takes no plus sign and stops at the first foreign character, so the end test
        // refuses "12a"; 3000000000 is out of range for int32 and "-5" fails the sign test.
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        if (ec != std::errc() || end != text.data() + text.size() || v < 0)
            return std::nullopt;
        return Value(v);
    }
    case Check::Flag:
        if (text == "true" || text == "True" || text == "1" || text == "yes")
            return Value(true);
        if (text == "false" || text == "False" || text == "0" || text == "no")
            return Value(false);
        return std::nullopt;
    case Check::Fixed: break;
    }
    return std::nullopt;
}

// Completes the warning "'key' needs ...", so each text must read on from there.
const char* Expected(Check check)
{
    switch (check) {
    case Check::Text: return "text without control characters";
    case Check::Link: return "an http, https or mailto link";
    case Check::Address: return "an e-mail address";
    case Check::Digits: return "digits only";
    case Check::Count: return "a whole number from 0";
    case Check::Flag: return "true or false";
    case Check::Fixed: break;
    }
    return "";
}

} // namespace

std::string Config::StoreLink()
{
    const std::string& id = engine::Application::identifier();
    return storeLinkPrefix + (id.empty() ? appID : id);
}

// Lines stand on their own: a bad one does not undo those before it. When a key comes twice the
// later value wins and both count, so the result can exceed the number of fields changed.
int Config::ApplySettings(std::string_view text, std::string_view source)
{
    // A UTF-8 byte order mark would otherwise stick to the first key and make it unknown.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    int applied = 0;
    int lineNumber = 0;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view line = Trim(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // Counted before any skip, so blank and comment lines keep the reported number in step
        // with the file.
        ++lineNumber;
        if (line.empty() || line.front() == '#' || line.front() == ';')
            continue;
        // Splits at the first '=', so a link may hold more of them in its query.
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) {
            Warn(source, lineNumber, "ignored a line without '='");
            continue;
        }
        const std::string_view key = Trim(line.substr(0, eq));
        std::string_view value = Trim(line.substr(eq + 1));
        // Quotes keep outer spaces that Trim would drop. One pair is removed; a lone quote is too
        // short for the test and stays.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);

        const Setting* setting = nullptr;
        for (const Setting& s : Settings())
            if (key == s.key)
                setting = &s;
        const std::string shownKey = HasControlBytes(key) ? std::string("(unreadable key)") : std::string(key);
        if (!setting) {
            Warn(source, lineNumber, "ignored unknown key '" + shownKey + "'");
            continue;
        }
        if (setting->check == Check::Fixed) {
            Warn(source, lineNumber, "ignored '" + shownKey + "': it is not a file setting");
            continue;
        }
        auto parsed = Parse(*setting, value);
        if (!parsed) {
            Warn(source, lineNumber, "'" + shownKey + "' needs " + Expected(setting->check) + "; kept its value");
            continue;
        }
        std::visit(
            [&](auto* field) {
                using Field = std::remove_pointer_t<decltype(field)>;
                *field = std::get<Field>(*parsed);
            },
            setting->field);
        ++applied;
    }
    return applied;
}

void Config::LoadSettingsFile()
{
    const std::filesystem::path path =
        std::filesystem::path(engine::Application::persistentDataPath()) / SettingsFileName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return;
    const auto size = std::filesystem::file_size(path, ec);
    // The size means nothing when ec is set, so the error is tested first; a directory fails the
    // second test.
    if (ec || !std::filesystem::is_regular_file(path, ec)) {
        engine::Log::Warning("[Config] " + path.string() + " is not a readable file; using the defaults");
        return;
    }
    if (size > MaxSettingsFileBytes) {
        engine::Log::Warning("[Config] " + path.string() + " is larger than " +
                             std::to_string(MaxSettingsFileBytes) + " bytes; using the defaults");
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // A short read sets the stream's failure state, so a file that shrank meanwhile is dropped
    // whole and not applied in part.
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        engine::Log::Warning("[Config] could not read " + path.string() + "; using the defaults");
        return;
    }
    ApplySettings(text, SettingsFileName);
}

void Config::ResetDefaults()
{
    const auto& settings = Settings();
    for (std::size_t i = 0; i < settings.size(); ++i)
        std::visit(
            [&](auto* field) {
                using Field = std::remove_pointer_t<decltype(field)>;
                *field = std::get<Field>(defaults[i]);
            },
            settings[i].field);
    // Listeners are not in the table, so they are dropped separately; whoever still needs the
    // event must subscribe again.
    UpdateCoins.Clear();
}

[[maybe_unused]] const bool configResets = engine::Engine::JoinReset([] { Config::ResetDefaults(); });

void Config::Awake()
{
    if (!RegisterSingleton())
        return;
    LoadSettingsFile();
    appName = engine::Application::productName();
    // After the load, because the prefix and the fallback appID may both come from the file.
    appLink = StoreLink();
    DConsole::Log("Config Initialized!");
}
