#include "Game/SaveJson.h"

#include <charconv>
#include <cmath>
#include <cstring>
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

class Parser {
public:
    explicit Parser(std::string_view text) : _text(text) {}

    Json Document()
    {
        Json value = Value(0);
        Space();
        if (_pos != _text.size())
            Fail("unexpected text after the JSON value");
        return value;
    }

private:
    static constexpr int MaxDepth = 32;

    [[noreturn]] void Fail(const std::string& reason) const
    {
        size_t line = 1, column = 1;
        for (size_t i = 0; i < _pos && i < _text.size(); ++i) {
            if (_text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        throw SaveJsonError("", "invalid JSON at line " + std::to_string(line) + ", column " +
                                    std::to_string(column) + ": " + reason);
    }

    void Space()
    {
        while (_pos < _text.size() &&
               (_text[_pos] == ' ' || _text[_pos] == '\t' || _text[_pos] == '\n' || _text[_pos] == '\r'))
            ++_pos;
    }

    bool Take(char c)
    {
        Space();
        if (_pos < _text.size() && _text[_pos] == c) {
            ++_pos;
            return true;
        }
        return false;
    }

    void Expect(char c)
    {
        if (!Take(c))
            Fail(std::string("expected '") + c + "'");
    }

    bool Word(std::string_view word)
    {
        if (_text.substr(_pos, word.size()) != word)
            return false;
        _pos += word.size();
        return true;
    }

    Json Value(int depth)
    {
        if (depth > MaxDepth)
            Fail("nested too deeply");
        Space();
        if (_pos == _text.size())
            Fail("unexpected end of text");
        Json value;
        const char c = _text[_pos];
        if (c == '{') {
            ++_pos;
            value.type = Json::Type::Object;
            if (Take('}'))
                return value;
            do {
                Space();
                if (_pos == _text.size() || _text[_pos] != '"')
                    Fail("expected a member name");
                std::string name = String();
                for (const std::string& existing : value.names) {
                    if (existing == name)
                        Fail("member \"" + name + "\" appears twice");
                }
                Expect(':');
                value.items.push_back(Value(depth + 1));
                value.names.push_back(std::move(name));
            } while (Take(','));
            Expect('}');
        } else if (c == '[') {
            ++_pos;
            value.type = Json::Type::Array;
            if (Take(']'))
                return value;
            do
                value.items.push_back(Value(depth + 1));
            while (Take(','));
            Expect(']');
        } else if (c == '"') {
            value.type = Json::Type::String;
            value.text = String();
        } else if (Word("true")) {
            value.type = Json::Type::Bool;
            value.boolean = true;
        } else if (Word("false")) {
            value.type = Json::Type::Bool;
        } else if (Word("null")) {
            value.type = Json::Type::Null;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            value.type = Json::Type::Number;
            value.text = Number();
        } else {
            Fail("unexpected character");
        }
        return value;
    }

    std::string Number()
    {
        const size_t start = _pos;
        auto digits = [&] {
            const size_t from = _pos;
            while (_pos < _text.size() && _text[_pos] >= '0' && _text[_pos] <= '9')
                ++_pos;
            return _pos - from;
        };
        if (_text[_pos] == '-')
            ++_pos;
        if (_pos < _text.size() && _text[_pos] == '0')
            ++_pos;
        else if (digits() == 0)
            Fail("malformed number");
        if (_pos < _text.size() && _text[_pos] == '.') {
            ++_pos;
            if (digits() == 0)
                Fail("malformed number");
        }
        if (_pos < _text.size() && (_text[_pos] == 'e' || _text[_pos] == 'E')) {
            ++_pos;
            if (_pos < _text.size() && (_text[_pos] == '+' || _text[_pos] == '-'))
                ++_pos;
            if (digits() == 0)
                Fail("malformed number");
        }
        return std::string(_text.substr(start, _pos - start));
    }

    uint32_t Hex4()
    {
        if (_text.size() - _pos < 4)
            Fail("truncated \\u escape");
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = _text[_pos++];
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= c - '0';
            else if (c >= 'a' && c <= 'f')
                value |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                value |= c - 'A' + 10;
            else
                Fail("bad \\u escape");
        }
        return value;
    }

    static void Utf8(std::string& out, uint32_t code)
    {
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }

    // Checks one UTF-8 sequence starting at _pos and copies it.
    void CopyUtf8(std::string& out)
    {
        const auto lead = static_cast<uint8_t>(_text[_pos]);
        const size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                              : lead >= 0xF0 && lead <= 0xF4                                 ? 4
                                                                                              : 0;
        if (length == 0 || _text.size() - _pos < length)
            Fail("invalid UTF-8 in a string");
        uint32_t code = lead & (length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07);
        for (size_t i = 1; i < length; ++i) {
            const auto next = static_cast<uint8_t>(_text[_pos + i]);
            if ((next & 0xC0) != 0x80)
                Fail("invalid UTF-8 in a string");
            code = (code << 6) | (next & 0x3F);
        }
        const uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            Fail("invalid UTF-8 in a string");
        out.append(_text.substr(_pos, length));
        _pos += length;
    }

    std::string String()
    {
        ++_pos; // the opening quote
        std::string out;
        for (;;) {
            if (_pos >= _text.size())
                Fail("unterminated string");
            const char c = _text[_pos];
            if (c == '"') {
                ++_pos;
                return out;
            }
            if (static_cast<uint8_t>(c) < 0x20)
                Fail("control character in a string");
            if (static_cast<uint8_t>(c) >= 0x80) {
                CopyUtf8(out);
                continue;
            }
            ++_pos;
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (_pos >= _text.size())
                Fail("unterminated string");
            const char escape = _text[_pos++];
            switch (escape) {
            case '"': out.push_back('"'); break;
            case '\\': out.push_back('\\'); break;
            case '/': out.push_back('/'); break;
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'u': {
                uint32_t code = Hex4();
                if (code >= 0xDC00 && code <= 0xDFFF)
                    Fail("unpaired surrogate in a \\u escape");
                if (code >= 0xD800 && code <= 0xDBFF) {
                    if (!Word("\\u"))
                        Fail("unpaired surrogate in a \\u escape");
                    const uint32_t low = Hex4();
                    if (low < 0xDC00 || low > 0xDFFF)
                        Fail("unpaired surrogate in a \\u escape");
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                Utf8(out, code);
                break;
            }
            default: Fail("unknown escape in a string");
            }
        }
    }

    std::string_view _text;
    size_t _pos = 0;
};

// ---- JSON -> record ------------------------------------------------------------------------

class Fields {
public:
    Fields(const Json& object, std::string path) : _object(object), _path(std::move(path))
    {
        if (object.type != Json::Type::Object)
            throw SaveJsonError(_path.empty() ? "(top level)" : _path,
                                std::string("expected an object, found ") + TypeName(object.type));
    }

    // Every member of `names` must be present and no other.
    void Exactly(std::initializer_list<const char*> names) const
    {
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

    const Json& Get(const char* name) const { return *Find(name); }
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

template <typename T>
T ToInteger(const Json& value, const std::string& field, const char* expected)
{
    if (value.type != Json::Type::Number)
        Wrong(field, (std::string("a whole number (") + expected + ")").c_str(), value);
    T result{};
    const char* begin = value.text.data();
    const char* end = begin + value.text.size();
    const auto [stop, error] = std::from_chars(begin, end, result);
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
    const Fields fields(value, field);
    fields.Exactly({"ticks", "kind"});
    const auto ticks = ToInteger<int64_t>(fields.Get("ticks"), fields.Path("ticks"), "Int64");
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
    if (std::isnan(value))
        return "\"NaN\"";
    if (std::isinf(value))
        return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string DateText(DateTime date)
{
    return "{\"ticks\": " + std::to_string(date.ticks()) + ", \"kind\": " + std::to_string(date.kind()) + "}";
}

} // namespace

SaveJsonError::SaveJsonError(std::string field, const std::string& reason)
    : std::runtime_error(field.empty() ? reason : field + ": " + reason), _field(std::move(field))
{
}

std::string GameDataToJson(const RCGameData& data)
{
    std::string out = "{\n";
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
            AppendString(timers, entry.value.key);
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
    const Json document = Parser(text).Document();
    const Fields root(document, "");
    root.Exactly({"sound", "music", "highscore", "playcount", "ads", "coins", "installDate", "timers", "xp", "level",
                  "installDays", "selectedTheme", "zombielandBetStep", "luckyFarmBetStep", "rubyCrownBetStep",
                  "volume"});
    RCGameData data;
    data.sound = ToBool(root.Get("sound"), "sound");
    data.music = ToBool(root.Get("music"), "music");
    data.highscore = ToFloat(root.Get("highscore"), "highscore");
    data.playcount = ToInteger<uint32_t>(root.Get("playcount"), "playcount", "UInt32");
    data.ads = ToBool(root.Get("ads"), "ads");
    data.coins = ToFloat(root.Get("coins"), "coins");
    data.installDate = ToDateTime(root.Get("installDate"), "installDate");

    const Json& timers = root.Get("timers");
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
