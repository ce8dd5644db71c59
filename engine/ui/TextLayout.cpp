/*
 * Breaks styled runs into lines, then measures, truncates and aligns them. Builder gathers
 * neighbouring items into words, places each word on the current line or a new one, and hands back
 * the lines. LayoutText then merges items of equal style, measures them again, adds up the heights
 * and walks down from the top to give each piece its box. Items refer to their run by index, so
 * the run list must stay unchanged throughout. Y points up, so later lines have smaller
 * coordinates.
 */
#include "engine/ui/TextLayout.h"

#include "engine/media/FontSet.h"
#include "engine/media/Sprite.h"

#include <algorithm>
#include <optional>

namespace engine {

namespace {

// Reads the UTF-8 sequence length from its lead byte. A stray continuation byte counts as 1, and a
// sequence cut off by the end of the text is shortened to what is left. With i inside the text the
// result is at least 1, so a loop stepping by it always advances.
std::size_t CodePointLength(std::string_view s, std::size_t i)
{
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = 1;
    if ((c & 0xE0) == 0xC0)
        n = 2;
    else if ((c & 0xF0) == 0xE0)
        n = 3;
    else if ((c & 0xF8) == 0xF0)
        n = 4;
    return std::min(n, s.size() - i);
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

struct Item {
    int run = 0;
    std::string text;
    bool space = false;
    bool sprite = false;
    float width = 0;
    float height = 0; // sprites only
};

struct Line {
    std::vector<Item> items;
    float width = 0;
    float height = 0;

    // Tells whether a line holds more than spaces. Wrapping depends on it, so that a word which
    // does not fit after leading spaces alone leaves no blank line behind.
    bool hasContent() const
    {
        for (const Item& i : items)
            if (!i.space)
                return true;
        return false;
    }
};

class Builder {
public:
    Builder(const std::vector<TextRun>& runs, const TextLayoutSettings& settings, const TextMeasurer& measurer,
            const SpriteSet* sprites)
        : _runs(runs), _settings(settings), _measurer(measurer), _sprites(sprites)
        , _wrap(settings.horizontalOverflow == HorizontalWrapMode::Wrap)
    {
    }

    std::vector<Line> Build()
    {
        // The group outlives a run, so a word whose style changes halfway is still placed as one
        // unit and is not split at the style change.
        std::vector<Item> group; // a word: text and sprites with no space between
        auto flushGroup = [&] {
            if (!group.empty())
                PlaceWord(group);
            group.clear();
        };
        for (int r = 0; r < static_cast<int>(_runs.size()); ++r) {
            const TextRun& run = _runs[static_cast<std::size_t>(r)];
            if (run.isSprite()) {
                if (auto item = SpriteItem(r))
                    group.push_back(*item);
                continue;
            }
            const std::string& t = run.text;
            std::size_t i = 0;
            while (i < t.size()) {
                if (t[i] == '\n') {
                    flushGroup();
                    EndLine(false);
                    ++i;
                    continue;
                }
                const bool space = IsSpace(t[i]);
                std::size_t j = i;
                while (j < t.size() && t[j] != '\n' && IsSpace(t[j]) == space)
                    ++j;
                Item item{r, t.substr(i, j - i), space};
                item.width = Measure(r, item.text);
                if (space) {
                    // The pending word must be placed before the space that follows it. Spaces are
                    // then appended without a width check, so they may hang past the edge until a
                    // wrap trims them.
                    flushGroup();
                    Append(item);
                } else {
                    group.push_back(std::move(item));
                }
                i = j;
            }
        }
        flushGroup();
        // Closes the last line even when it is empty, so "a\n" gives two lines and a single empty
        // run gives one. An empty run list gives none.
        if (!_runs.empty())
            EndLine(false);
        // Moves the lines out, so a Builder serves for one call.
        return std::move(_lines);
    }

private:
    float Measure(int run, std::string_view text) const
    {
        const TextRun& r = _runs[static_cast<std::size_t>(run)];
        return _measurer.Width(text, _settings.font, r.fontSize, r.bold, r.italic);
    }

    std::optional<Item> SpriteItem(int run) const
    {
        const TextRun& r = _runs[static_cast<std::size_t>(run)];
        if (!_sprites)
            return std::nullopt;
        const auto sprite = r.spriteIndex >= 0 ? _sprites->GetSprite(r.spriteIndex) : _sprites->Find(r.spriteName);
        if (!sprite)
            return std::nullopt;
        const Vector2 size = sprite->nativeSize();
        Item item{run, {}, false, true};
        item.height = r.fontSize;
        // A 32 by 16 sprite at font size 20 becomes 40 wide and 20 high. A sprite without height
        // gets width 0 instead of a division by zero.
        item.width = size.y > 0 ? r.fontSize * size.x / size.y : 0;
        return item;
    }

    // The small tolerance keeps rounding errors in summed widths from wrapping a line that fits
    // exactly.
    bool Fits(float width) const { return width <= _settings.rect.width + 0.001f; }

    void Append(Item item)
    {
        _line.width += item.width;
        // Text of one run running on without a break joins the previous item.
        if (!item.sprite && !_line.items.empty()) {
            Item& last = _line.items.back();
            // Code points split from a long word are joined again here, so each line ends up with
            // one item per stretch instead of one per character.
            if (!last.sprite && last.run == item.run && last.space == item.space && !item.space) {
                last.text += item.text;
                last.width += item.width;
                return;
            }
        }
        _line.items.push_back(std::move(item));
    }

    void PlaceWord(const std::vector<Item>& word)
    {
        float width = 0;
        for (const Item& i : word)
            width += i.width;
        // With a width of 100, a line at 70 and a word of 40 make 110, so the word starts a new
        // line.
        if (_wrap && _line.hasContent() && !Fits(_line.width + width))
            EndLine(true);
        if (!_wrap || Fits(width)) {
            for (const Item& i : word)
                Append(i);
            return;
        }
        // Wider than a whole line: break between code points.
        for (const Item& i : word) {
            if (i.sprite) {
                if (_line.hasContent() && !Fits(_line.width + i.width))
                    EndLine(true);
                Append(i);
                continue;
            }
            for (std::size_t c = 0; c < i.text.size();) {
                const std::size_t n = CodePointLength(i.text, c);
                Item piece{i.run, i.text.substr(c, n)};
                piece.width = Measure(i.run, piece.text);
                if (_line.hasContent() && !Fits(_line.width + piece.width))
                    EndLine(true);
                Append(std::move(piece));
                c += n;
            }
        }
    }

    void EndLine(bool wrapped)
    {
        // Only wrapping drops trailing spaces; before a line feed or the end of the text they stay
        // and count towards the width used for alignment.
        if (wrapped)
            while (!_line.items.empty() && _line.items.back().space) {
                _line.width -= _line.items.back().width;
                _line.items.pop_back();
            }
        _lines.push_back(std::move(_line));
        // Moving a Line empties its items but leaves its width as it was, so without this reset
        // the next line would start with the old width.
        _line = {};
    }

    const std::vector<TextRun>& _runs;
    const TextLayoutSettings& _settings;
    const TextMeasurer& _measurer;
    const SpriteSet* _sprites;
    bool _wrap;
    std::vector<Line> _lines;
    Line _line;
};

} // namespace

float FontTextMeasurer::Width(std::string_view text, const std::string& font, float fontSize, bool bold, bool italic) const
{
    return FontSet::Shared().Width(text, font, fontSize, bold, italic);
}

float FontTextMeasurer::LineHeight(const std::string& font, float fontSize, bool bold, bool italic) const
{
    return FontSet::Shared().LineHeight(font, fontSize, bold, italic);
}

TextLayout LayoutText(const std::vector<TextRun>& runs, const TextLayoutSettings& settings, const TextMeasurer& measurer,
                      const SpriteSet* sprites)
{
    std::vector<Line> lines = Builder(runs, settings, measurer, sprites).Build();
    TextLayout layout;
    layout.lineCount = static_cast<int>(lines.size());

    // One piece per run per line, measured whole, which a proportional font does more exactly.
    for (Line& line : lines) {
        std::vector<Item> merged;
        for (Item& item : line.items) {
            // Runs of the same style merge even when they were separate in the input; the merged
            // piece keeps the first run's index and takes its style from there. Sprites stay apart
            // on both sides.
            if (!merged.empty() && !item.sprite && !merged.back().sprite
                && runs[static_cast<std::size_t>(merged.back().run)].SameStyle(runs[static_cast<std::size_t>(item.run)]))
                merged.back().text += item.text;
            else
                merged.push_back(std::move(item));
        }
        line.items = std::move(merged);
        line.width = 0;
        line.height = 0;
        for (Item& item : line.items) {
            const TextRun& run = runs[static_cast<std::size_t>(item.run)];
            if (!item.sprite)
                item.width = measurer.Width(item.text, settings.font, run.fontSize, run.bold, run.italic);
            line.width += item.width;
            // The tallest run sets the height of the whole line. Sprites count with their run's
            // line height, not their own.
            line.height = std::max(line.height, measurer.LineHeight(settings.font, run.fontSize, run.bold, run.italic));
        }
        if (line.items.empty())
            line.height = measurer.LineHeight(settings.font, settings.fontSize, false, false);
    }

    // Spacing applies between lines, not after the last: three lines of 20 at spacing 1.5 take 30
    // + 30 + 20 = 80.
    auto blockHeight = [&](std::size_t count) {
        float h = 0;
        for (std::size_t i = 0; i < count; ++i)
            h += i + 1 < count ? lines[i].height * settings.lineSpacing : lines[i].height;
        return h;
    };
    // Taken before truncation, so callers asking for a preferred size or testing a fit see the
    // full text.
    for (const Line& line : lines)
        layout.size.x = std::max(layout.size.x, line.width);
    layout.size.y = blockHeight(lines.size());

    std::size_t kept = lines.size();
    if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
        kept = 0;
        // With lines of 20, spacing 1 and a height of 50, the totals 20 and 40 fit and 60 does
        // not, so two lines are kept. If even the first is too high, none is.
        while (kept < lines.size() && blockHeight(kept + 1) <= settings.rect.height + 0.001f)
            ++kept;
        layout.truncated = kept < lines.size();
    }

    const Rect& r = settings.rect;
    // Only the kept lines are aligned. With a fraction of 0.5, a height of 100 and a block of 60,
    // the text starts 20 below the top edge. A block taller than the rectangle makes the
    // difference negative, so the text starts above that edge.
    const float top = r.yMax() - (r.height - blockHeight(kept)) * VerticalFractionFromTop(settings.alignment);
    float lineTop = top;
    for (std::size_t l = 0; l < kept; ++l) {
        const Line& line = lines[l];
        // Computed per line, so lines of different widths are each centred or right-aligned on
        // their own.
        float x = r.x + (r.width - line.width) * HorizontalFraction(settings.alignment);
        const float bottom = lineTop - line.height;
        for (const Item& item : line.items) {
            TextPiece piece;
            piece.run = runs[static_cast<std::size_t>(item.run)];
            if (!item.sprite)
                piece.run.text = item.text;
            // Text boxes take the full line height, whatever their font size, while a sprite keeps
            // its own and stands on the line's bottom.
            const float h = item.sprite ? item.height : line.height;
            piece.rect = {x, bottom, item.width, h};
            piece.line = static_cast<int>(l);
            x += item.width;
            layout.pieces.push_back(std::move(piece));
        }
        lineTop -= line.height * settings.lineSpacing;
    }
    return layout;
}

} // namespace engine
