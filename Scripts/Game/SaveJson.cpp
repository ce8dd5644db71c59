/*
 * Turns a player record into indented JSON text and back, and refuses text that does not match the
 * record member for member. Reading has two stages: TreeBuilder gathers the parser's events into a
 * Json tree, then GameDataFromJson walks the tree through Fields and the converters. Either stage
 * reports bad input as a SaveJsonError. Writing needs no tree, as GameDataToJson appends the text
 * directly. A member added to the record must go into the writer, the Exactly list and the reader
 * together, or the written text no longer reads back.
 */
#include "Game/SaveJson.h"

#include "engine/core/JsonReader.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

// ---- a small JSON tree ---------------------------------------------------------------------

struct Json {
    enum class Type { Null, Bool, Number, String, Array, Object };

    Type type = Type::Null;
    bool boolean = false;
    std::string text;               // a number's token or a string's value
    std::vector<Json> items;        // array elements, or object member values
    std::vector<std::string> names; // object member names, one for each item
};

const char* TypeName(Json::Type type)
{
    switch (type) {
    case Json::Type::Null: return "null";
    case Json::Type::Bool: return "a boolean";
    case Json::Type::Number: return "a number";
    case Json::Type::String: return "a string";
    case Json::Type::Array: return "an array";
    case Json::Type::Object: return "an object";
    }
    return "?";
}

// Builds our small tree from the reader's parse events. The reader checks the syntax, the
// nesting and repeated members; numbers are kept as their text so that a float is read from its
// digits once (through a double it could round twice) and "-0" keeps its sign.
class TreeBuilder {
public:
    explicit TreeBuilder(std::string_view text) : _reader(text) {}

    Json Parse()
    {
        try {
            _reader.Parse(*this);
        } catch (const engine::JsonError& error) {
            // The field stays empty because no member path is known while the text is still being
            // parsed.
            throw SaveJsonError("", error.what());
        }
        // Moving the tree out leaves the builder empty, so one builder serves one Parse call.
        return std::move(_root);
    }

    // The parse events (nlohmann's SAX interface).
    bool null() { return Add(Json{}); }
    bool boolean(bool value)
    {
        Json json;
        json.type = Json::Type::Bool;
        json.boolean = value;
        return Add(std::move(json));
    }
    // to_string gives back a nonzero integer exactly, but a value of 0 has lost any minus sign, so
    // a zero's token is cut from the source text instead.
    bool number_integer(std::int64_t value) { return Number(value == 0 ? ZeroToken() : std::to_string(value)); }
    bool number_unsigned(std::uint64_t value) { return Number(value == 0 ? ZeroToken() : std::to_string(value)); }
    // An integer too large for 64 bits arrives here as well, with its digits kept, so ToInteger
    // can still report it as out of range.
    bool number_float(double, const std::string& token) { return Number(token); }
    bool string(std::string& value)
    {
        Json json;
        json.type = Json::Type::String;
        json.text = std::move(value);
        return Add(std::move(json));
    }
    // JSON text has no binary values; the SAX interface asks for the handler all the same.
    bool binary(nlohmann::json::binary_t&) { return false; }
    bool start_object(std::size_t) { return Open(Json::Type::Object); }
    bool key(std::string& name)
    {
        // The name waits here until Add stores it beside the member's value.
        _key = std::move(name);
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::Type::Array); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) { return false; }

private:
    // A zero's own digits: the parser has read one character past the token, or stopped on its
    // last character at the end of the text.
    std::string ZeroToken() const
    {
        const std::string_view text = _reader.Text();
        // For "-0," the last character read is the comma: end starts past it and steps back once,
        // then start walks back over the 0 and the minus sign, which gives "-0". For a text that
        // is just "0" the last character read is the digit itself, and end stays where it is.
        const char* end = _reader.LastRead() + 1;
        if (end > text.data() && (end[-1] < '0' || end[-1] > '9'))
            --end;
        const char* start = end;
        while (start > text.data() && ((start[-1] >= '0' && start[-1] <= '9') || start[-1] == '-'))
            --start;
        return std::string(start, end);
    }

    bool Number(std::string token)
    {
        Json json;
        json.type = Json::Type::Number;
        json.text = std::move(token);
        return Add(std::move(json));
    }

    bool Add(Json value)
    {
        // With no container open this is the document's top value. It may be a bare number or
        // string here; Fields refuses that later.
        if (_open.empty()) {
            _root = std::move(value);
            return true;
        }
        Json& parent = *_open.back();
        // names and items grow in step, so index i in one belongs to index i in the other.
        // Fields::Find relies on that.
        if (parent.type == Json::Type::Object)
            parent.names.push_back(std::move(_key));
        parent.items.push_back(std::move(value));
        return true;
    }

    // Adds an empty container to its parent, then makes it the target of the events that follow.
    // Add must run while the parent is still on top of _open. Until the container is closed its
    // parent gets no new items, so no reallocation moves what the pointer refers to.
    bool Open(Json::Type type)
    {
        Json json;
        json.type = type;
        Add(std::move(json));
        // A container's own vector only grows after it is closed, so the pointer stays good.
        _open.push_back(_open.empty() ? &_root : &_open.back()->items.back());
        return true;
    }

    bool Close()
    {
        // Just the pointer goes; the container itself already sits in its parent or in _root.
        _open.pop_back();
        return true;
    }

    engine::JsonReader _reader;
    Json _root;
    // The chain of open containers from the outermost to the innermost, which is last. The
    // pointers refer into _root.
    std::vector<Json*> _open;
    std::string _key;
};

// ---- JSON -> record ------------------------------------------------------------------------

class Fields {
public:
    // Keeps a reference to the object, so the tree must outlive this view. An empty path marks the
    // top level.
    Fields(const Json& object, std::string path) : _object(object), _path(std::move(path))
    {
        if (object.type != Json::Type::Object)
            throw SaveJsonError(_path.empty() ? "(top level)" : _path,
                                std::string("expected an object, found ") + TypeName(object.type));
    }

    // Every member of `names` must be present and no other.
    void Exactly(std::initializer_list<const char*> names) const
    {
        // Unknown members are looked for first, so a misspelled "volme" is reported under the name
        // that stands in the text and not as a missing "volume".
        for (const std::string& member : _object.names) {
            bool known = false;
            for (const char* name : names)
                known = known || member == name;
            if (!known)
                throw SaveJsonError(Path(member), "unknown member");
        }
        for (const char* name : names) {
            if (!Find(name))
                throw SaveJsonError(Path(name), "missing member");
        }
    }

    // Dereferences without a check: the name must be on a list that Exactly has already accepted,
    // because Find returns null for an absent one.
    const Json& Get(const char* name) const { return *Find(name); }
    // Builds dotted paths for the messages, such as installDate.ticks, without a leading dot at
    // the top level.
    std::string Path(const std::string& name) const { return _path.empty() ? name : _path + "." + name; }

private:
    const Json* Find(std::string_view name) const
    {
        for (size_t i = 0; i < _object.names.size(); ++i) {
            if (_object.names[i] == name)
                return &_object.items[i];
        }
        return nullptr;
    }

    const Json& _object;
    std::string _path;
};

// Always throws, so a converter can go on after the call as if its check had passed. Numbers and
// strings are shown with their text, as in "expected true or false, found a number (1)".
[[noreturn]] void Wrong(const std::string& field, const char* expected, const Json& value)
{
    std::string found = TypeName(value.type);
    if (value.type == Json::Type::Number || value.type == Json::Type::String)
        found += " (" + (value.type == Json::Type::String ? "\"" + value.text + "\"" : value.text) + ")";
    throw SaveJsonError(field, std::string("expected ") + expected + ", found " + found);
}

bool ToBool(const Json& value, const std::string& field)
{
    if (value.type != Json::Type::Bool)
        Wrong(field, "true or false", value);
    return value.boolean;
}

// Reads the whole token as a T; expected is the type's name for the messages. For UInt32,
// "4294967296" is out of range, and "1.5" is refused because reading stops at the point. "1e3" is
// refused too, although its value is whole, since from_chars reads no exponent for integers.
template <typename T>
T ToInteger(const Json& value, const std::string& field, const char* expected)
{
    if (value.type != Json::Type::Number)
        Wrong(field, (std::string("a whole number (") + expected + ")").c_str(), value);
    T result{};
    const char* begin = value.text.data();
    const char* end = begin + value.text.size();
    const auto [stop, error] = std::from_chars(begin, end, result);
    // from_chars takes no minus sign for an unsigned type and would call "-5" malformed, so this
    // picks the range message for it. "-1.5" still gets the whole-number message.
    const bool negativeUnsigned = std::is_unsigned_v<T> && !value.text.empty() && value.text[0] == '-' &&
                                  value.text.find_first_of(".eE") == std::string::npos;
    if (error == std::errc::result_out_of_range || negativeUnsigned)
        throw SaveJsonError(field, value.text + " is out of range for " + expected);
    if (error != std::errc() || stop != end)
        Wrong(field, (std::string("a whole number (") + expected + ")").c_str(), value);
    return result;
}

float ToFloat(const Json& value, const std::string& field)
{
    // JSON has no number for these three values, so they come as strings and must match in case.
    // Another string falls through to the type check below and is refused with its text shown.
    if (value.type == Json::Type::String) {
        if (value.text == "NaN") {
            // .NET's float.NaN, so that a .NET file read and written back keeps its bits.
            const uint32_t bits = 0xFFC00000;
            float nan;
            std::memcpy(&nan, &bits, 4);
            return nan;
        }
        if (value.text == "Infinity")
            return std::numeric_limits<float>::infinity();
        if (value.text == "-Infinity")
            return -std::numeric_limits<float>::infinity();
    }
    if (value.type != Json::Type::Number)
        Wrong(field, "a number, \"NaN\", \"Infinity\" or \"-Infinity\"", value);
    // from_chars does not depend on the locale. "1e39" lies beyond the largest float and is
    // refused instead of becoming infinity.
    float result = 0;
    const char* begin = value.text.data();
    const char* end = begin + value.text.size();
    const auto [stop, error] = std::from_chars(begin, end, result);
    if (error == std::errc::result_out_of_range)
        throw SaveJsonError(field, value.text + " is out of range for a 32-bit float");
    if (error != std::errc() || stop != end)
        Wrong(field, "a number", value);
    return result;
}

std::string ToString(const Json& value, const std::string& field)
{
    if (value.type != Json::Type::String)
        Wrong(field, "a string", value);
    return value.text;
}

DateTime ToDateTime(const Json& value, const std::string& field)
{
    // field is the path so far, so a bad value inside a timer is reported as
    // timers["wheel"].startDate.ticks.
    const Fields fields(value, field);
    fields.Exactly({"ticks", "kind"});
    const auto ticks = ToInteger<int64_t>(fields.Get("ticks"), fields.Path("ticks"), "Int64");
    // Checked before FromTicks, so that a number out of range ends in a message with the member's
    // path.
    if (ticks < 0 || ticks > DateTime::MaxTicks)
        throw SaveJsonError(fields.Path("ticks"), std::to_string(ticks) + " is outside 0 to " +
                                                      std::to_string(DateTime::MaxTicks));
    const auto kind = ToInteger<int32_t>(fields.Get("kind"), fields.Path("kind"), "Int32");
    if (kind < 0 || kind > 3)
        throw SaveJsonError(fields.Path("kind"), std::to_string(kind) + " is not a kind (0 to 3)");
    return DateTime::FromTicks(ticks, kind);
}

// ---- record -> JSON ------------------------------------------------------------------------

void AppendString(std::string& out, std::string_view text)
{
    out.push_back('"');
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // Without the cast, a UTF-8 byte such as 0xC3 would be negative where char is signed
            // and would be escaped as a control character. With it, bytes from 0x80 up go out
            // unchanged.
            if (static_cast<uint8_t>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                out += escape;
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
}

std::string FloatText(float value)
{
    // NaN and the infinities have no JSON number form, so they go out as the strings that ToFloat
    // accepts.
    if (std::isnan(value))
        return "\"NaN\"";
    if (std::isinf(value))
        return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    char text[32];
    // Without a precision, to_chars gives the shortest digits that read back to the same float,
    // such as 0.1 for 0.1f. It writes no terminating null, hence the string is built up to
    // result.ptr.
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string DateText(DateTime date)
{
    // These member names must match the Exactly list in ToDateTime.
    return "{\"ticks\": " + std::to_string(date.ticks()) + ", \"kind\": " + std::to_string(date.kind()) + "}";
}

} // namespace

// The message is built before field is moved from, because the base class is initialised ahead of
// _field.
SaveJsonError::SaveJsonError(std::string field, const std::string& reason)
    : std::runtime_error(field.empty() ? reason : field + ": " + reason), _field(std::move(field))
{
}

std::string GameDataToJson(const RCGameData& data)
{
    std::string out = "{\n";
    // value must already be finished JSON text, with strings quoted and escaped. last drops the
    // comma, which JSON does not allow after the final member.
    auto member = [&](const char* name, const std::string& value, bool last = false) {
        out += "  \"";
        out += name;
        out += "\": " + value + (last ? "\n" : ",\n");
    };
    member("sound", data.sound ? "true" : "false");
    member("music", data.music ? "true" : "false");
    member("highscore", FloatText(data.highscore));
    member("playcount", std::to_string(data.playcount));
    member("ads", data.ads ? "true" : "false");
    member("coins", FloatText(data.coins));
    member("installDate", DateText(data.installDate));
    std::string timers;
    if (data.timers.empty()) {
        timers = "{}";
    } else {
        timers = "{\n";
        size_t index = 0;
        for (const RCTimerMap::Entry& entry : data.timers) {
            timers += "    ";
            AppendString(timers, entry.key);
            timers += ": {\"startDate\": " + DateText(entry.value.startDate) +
                      ", \"time\": " + std::to_string(entry.value.time.ticks()) + ", \"key\": ";
            // The timer's own key is written in addition to the member name; the reader takes both
            // and does not compare them.
            AppendString(timers, entry.value.key);
            // index is raised before the comparison, so of two timers the first ends in "}," and
            // the second in "}".
            timers += ++index == data.timers.size() ? "}\n" : "},\n";
        }
        timers += "  }";
    }
    member("timers", timers);
    member("xp", FloatText(data.xp));
    member("level", std::to_string(data.level));
    member("installDays", std::to_string(data.installDays));
    std::string theme;
    AppendString(theme, data.selectedTheme);
    member("selectedTheme", theme);
    member("zombielandBetStep", std::to_string(data.zombielandBetStep));
    member("luckyFarmBetStep", std::to_string(data.luckyFarmBetStep));
    member("rubyCrownBetStep", std::to_string(data.rubyCrownBetStep));
    member("volume", FloatText(data.volume), true);
    out += "}\n";
    return out;
}

RCGameData GameDataFromJson(std::string_view text)
{
    const Json document = TreeBuilder(text).Parse();
    const Fields root(document, "");
    // This must pass before the first Get below, which relies on the member being there.
    root.Exactly({"sound", "music", "highscore", "playcount", "ads", "coins", "installDate", "timers", "xp", "level",
                  "installDays", "selectedTheme", "zombielandBetStep", "luckyFarmBetStep", "rubyCrownBetStep",
                  "volume"});
    // The members are filled in from the document below. The first bad value throws, so the caller
    // never receives a half-read record.
    RCGameData data{RCGameData::Unstamped{}};
    data.sound = ToBool(root.Get("sound"), "sound");
    data.music = ToBool(root.Get("music"), "music");
    data.highscore = ToFloat(root.Get("highscore"), "highscore");
    data.playcount = ToInteger<uint32_t>(root.Get("playcount"), "playcount", "UInt32");
    data.ads = ToBool(root.Get("ads"), "ads");
    data.coins = ToFloat(root.Get("coins"), "coins");
    data.installDate = ToDateTime(root.Get("installDate"), "installDate");

    const Json& timers = root.Get("timers");
    // The names in this object are data and not a fixed set, so its type is checked by hand and
    // Exactly is left to the single timers. An empty object gives no timers.
    if (timers.type != Json::Type::Object)
        Wrong("timers", "an object keyed by timer key", timers);
    for (size_t i = 0; i < timers.names.size(); ++i) {
        const std::string& key = timers.names[i];
        const Json& value = timers.items[i];
        std::string field = "timers[\"" + key + "\"]";
        const Fields timer(value, field);
        timer.Exactly({"startDate", "time", "key"});
        RCTimerData timerData;
        timerData.startDate = ToDateTime(timer.Get("startDate"), timer.Path("startDate"));
        // A duration may be any Int64, unlike the ticks of a date, which ToDateTime limits.
        timerData.time = TimeSpan(ToInteger<int64_t>(timer.Get("time"), timer.Path("time"), "Int64"));
        timerData.key = ToString(timer.Get("key"), timer.Path("key"));
        data.timers.Add(key, std::move(timerData));
    }

    data.xp = ToFloat(root.Get("xp"), "xp");
    data.level = ToInteger<int32_t>(root.Get("level"), "level", "Int32");
    data.installDays = ToInteger<int32_t>(root.Get("installDays"), "installDays", "Int32");
    data.selectedTheme = ToString(root.Get("selectedTheme"), "selectedTheme");
    data.zombielandBetStep = ToInteger<int32_t>(root.Get("zombielandBetStep"), "zombielandBetStep", "Int32");
    data.luckyFarmBetStep = ToInteger<int32_t>(root.Get("luckyFarmBetStep"), "luckyFarmBetStep", "Int32");
    data.rubyCrownBetStep = ToInteger<int32_t>(root.Get("rubyCrownBetStep"), "rubyCrownBetStep", "Int32");
    data.volume = ToFloat(root.Get("volume"), "volume");
    return data;
}
