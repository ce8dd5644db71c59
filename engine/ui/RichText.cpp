/*
 * Splits marked-up text into runs of one style each, with sprites as runs of their own.
 * ParseRichText scans for '<...>' pairs and hands the inside to ParseTag, which returns a typed
 * tag or null; null leaves the characters in the text as written. Accepted tags change the open
 * bold, italic, color and size state, from which the style of the next run is read. Text is
 * emitted just before a tag takes effect, so it keeps the style it was written under.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <utility>

namespace engine {

namespace {

std::string Lower(std::string_view s)
{
    std::string out(s);
    // The cast matters: std::tolower is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

std::string_view Unquote(std::string_view s)
{
    // Trims outside the quotes only, so blanks inside them survive. A lone or mismatched quote
    // stays part of the value.
    s = Trim(s);
    if (s.size() >= 2 && ((s.front() == '"' && s.back() == '"') || (s.front() == '\'' && s.back() == '\'')))
        s = s.substr(1, s.size() - 2);
    return s;
}

std::optional<float> ParseNumber(std::string_view s)
{
    s = Unquote(s);
    float value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole value must be consumed, so "12px" is rejected instead of read as 12.
    if (error != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

std::optional<int> ParseIndex(std::string_view s)
{
    s = Unquote(s);
    int value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc() || end != s.data() + s.size() || value < 0)
        return std::nullopt;
    return value;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

enum class TagKind { Bold, Italic, Color, Size, Sprite };

// The kind decides which fields count: color for Color, size for Size, and either spriteIndex or
// spriteName for Sprite. An index of -1 means the sprite is given by name.
struct Tag {
    explicit Tag(TagKind k, bool c = false) : kind(k), closing(c) { }

    TagKind kind;
    bool closing;
    Color color;
    float size = 0;
    int spriteIndex = -1;
    std::string spriteName;
};

} // namespace

std::optional<Color> ParseColor(std::string_view value)
{
    value = Unquote(value);
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8)
            return std::nullopt;
        // Alpha starts opaque for the six-digit form; eight digits overwrite it. "#ff8000" gives
        // 255, 128, 0, 255.
        std::uint8_t bytes[4] = {0, 0, 0, 255};
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            const int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
        return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    static const std::pair<const char*, std::uint32_t> named[] = {
        {"aqua", 0x00ffff}, {"black", 0x000000}, {"blue", 0x0000ff}, {"brown", 0xa52a2a},
        {"cyan", 0x00ffff}, {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff}, {"green", 0x008000},
        {"grey", 0x808080}, {"gray", 0x808080}, {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
        {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"navy", 0x000080}, {"olive", 0x808000},
        {"orange", 0xffa500}, {"purple", 0x800080}, {"red", 0xff0000}, {"silver", 0xc0c0c0},
        {"teal", 0x008080}, {"white", 0xffffff}, {"yellow", 0xffff00},
    };
    const std::string name = Lower(value);
    // The casts keep the low byte of each shift: orange, 0xffa500, yields 0xff, 0xa5 and 0x00.
    for (const auto& [n, rgb] : named)
        if (name == n)
            return Color::FromBytes(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                    static_cast<std::uint8_t>(rgb));
    return std::nullopt;
}

namespace {

// What the text between '<' and '>' asks for; null when it is not a tag we know with a valid value.
std::optional<Tag> ParseTag(std::string_view body)
{
    body = Trim(body);
    if (body.empty())
        return std::nullopt;
    if (body.front() == '/') {
        const std::string name = Lower(Trim(body.substr(1)));
        // Sprites are missing here because they enclose nothing, so "</sprite>" stays plain text.
        for (auto [n, kind] : {std::pair{"b", TagKind::Bold}, std::pair{"i", TagKind::Italic},
                               std::pair{"color", TagKind::Color}, std::pair{"size", TagKind::Size}})
            if (name == n)
                return Tag{kind, true};
        return std::nullopt;
    }
    // Splits at the first '='; without one, substr takes the whole body as the head, and only the
    // bold and italic openers are valid.
    const auto eq = body.find('=');
    const std::string head = Lower(Trim(body.substr(0, eq)));
    if (eq == std::string_view::npos) {
        if (head == "b")
            return Tag{TagKind::Bold};
        if (head == "i")
            return Tag{TagKind::Italic};
        return std::nullopt;
    }
    const std::string_view value = body.substr(eq + 1);
    Tag tag{TagKind::Sprite};
    if (head == "color") {
        const auto c = ParseColor(value);
        if (!c)
            return std::nullopt;
        tag.kind = TagKind::Color;
        tag.color = *c;
    } else if (head == "size") {
        const auto n = ParseNumber(value);
        if (!n || *n <= 0)
            return std::nullopt;
        tag.kind = TagKind::Size;
        tag.size = *n;
    } else if (head == "sprite") {
        const auto index = ParseIndex(value);
        if (!index)
            return std::nullopt;
        tag.spriteIndex = *index;
    } else if (head == "sprite name") {
        // Unlike tag and color names, the sprite name keeps its case.
        tag.spriteName = std::string(Unquote(value));
        if (tag.spriteName.empty())
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    return tag;
}

} // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const TextStyleDefaults& defaults, bool richText)
{
    std::vector<TextRun> runs;
    // Colors and sizes are stacks, so closing one brings back the enclosing value; bold and italic
    // need only a depth. The four are independent, so tags may close out of order: after
    // "<b><i></b>" italic is still on.
    std::vector<Color> colors;
    std::vector<float> sizes;
    int bold = 0, italic = 0;
    auto current = [&] {
        TextRun run;
        run.color = colors.empty() ? defaults.color : colors.back();
        run.fontSize = sizes.empty() ? defaults.fontSize : sizes.back();
        run.bold = defaults.bold || bold > 0;
        run.italic = defaults.italic || italic > 0;
        return run;
    };
    auto appendText = [&](std::string_view s) {
        if (s.empty())
            return;
        TextRun run = current();
        // Text in an unchanged style joins the previous run, as in "a<b></b>c", which gives the
        // single run "ac". A sprite run is never extended.
        if (!runs.empty() && !runs.back().isSprite() && runs.back().SameStyle(run)) {
            runs.back().text += s;
            return;
        }
        run.text = std::string(s);
        runs.push_back(std::move(run));
    };
    if (!richText) {
        appendText(text);
        return runs;
    }

    // A closing tag counts only when a tag of its kind is open.
    auto canClose = [&](TagKind kind) {
        switch (kind) {
        case TagKind::Bold: return bold > 0;
        case TagKind::Italic: return italic > 0;
        case TagKind::Color: return !colors.empty();
        case TagKind::Size: return !sizes.empty();
        case TagKind::Sprite: break;
        }
        return false;
    };
    // Closing tags must have passed canClose first, since pop_back on an empty stack is undefined
    // and the depths must not fall below zero.
    auto apply = [&](const Tag& tag) {
        switch (tag.kind) {
        case TagKind::Bold: bold += tag.closing ? -1 : 1; break;
        case TagKind::Italic: italic += tag.closing ? -1 : 1; break;
        // The default alpha scales the tag's own, so fading the whole text fades colored parts
        // too: 0.5 on a default of 0.5 gives 0.25. Nested colors do not multiply with each other.
        case TagKind::Color:
            if (tag.closing)
                colors.pop_back();
            else
                colors.push_back({tag.color.r, tag.color.g, tag.color.b, tag.color.a * defaults.color.a});
            break;
        case TagKind::Size:
            if (tag.closing)
                sizes.pop_back();
            else
                sizes.push_back(tag.size);
            break;
        case TagKind::Sprite: {
            TextRun run = current();
            // Sprites take white rather than the open color, keeping just the default alpha; size
            // and the other style come from the current state.
            run.color = {1, 1, 1, defaults.color.a};
            run.spriteIndex = tag.spriteIndex;
            run.spriteName = tag.spriteName;
            runs.push_back(std::move(run));
            break;
        }
        }
    };

    std::size_t plainStart = 0; // start of text not yet emitted
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::size_t close = text.find('>', i + 1);
        const std::size_t nextOpen = text.find('<', i + 1);
        // If another '<' comes before the '>', this one cannot start a tag: in "x<<b>y" the first
        // '<' is kept as text and "<b>" is still found.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            ++i; // a '<' that opens no tag is text
            continue;
        }
        const auto tag = ParseTag(text.substr(i + 1, close - i - 1));
        if (tag && (!tag->closing || canClose(tag->kind))) {
            // Must run before apply, which changes the style that current() reads. In "a<b>c</b>",
            // "a" is emitted plain, then "c" bold.
            appendText(text.substr(plainStart, i - plainStart));
            apply(*tag);
            plainStart = close + 1;
        }
        // A rejected tag is skipped without moving plainStart, so its characters go out with the
        // surrounding text.
        i = close + 1;
    }
    // Emits what follows the last accepted tag; tags still open apply up to the end of the text.
    appendText(text.substr(plainStart));
    return runs;
}

} // namespace engine
