/*
 * Turns a label's string into mesh parts: the string is parsed into styled runs at a chosen font
 * size, the runs are laid out in the label's rectangle, and the placed pieces become quads. Layout
 * first asks resolvedFontSize for the size, which under best fit lays the text out repeatedly to
 * find one. The layout, the fitted size and the preferred sizes each sit beside a key and are
 * computed again when a freshly built key differs. The measurer is shared by all labels, so its
 * generation is part of each key.
 */
#include "engine/ui/Text.h"

#include "engine/media/Sprite.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

std::shared_ptr<const TextMeasurer>& InstalledMeasurer()
{
    static std::shared_ptr<const TextMeasurer> measurer;
    return measurer;
}

// Counts measurer changes, so that cached layouts made with another one are not used.
std::uint64_t& MeasurerGeneration()
{
    // Starts at 1 because a default CacheKey holds measurer 0, so a key that was never filled
    // cannot match.
    static std::uint64_t generation = 1;
    return generation;
}

bool AllSpaces(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

} // namespace

void Text::SetMeasurer(std::shared_ptr<const TextMeasurer> measurer)
{
    InstalledMeasurer() = std::move(measurer);
    // No label's own version changes here, so without this step labels would keep returning sizes
    // taken with the previous measurer.
    ++MeasurerGeneration();
}

std::uint64_t Text::MeshDependencies() const { return MeasurerGeneration(); }

// The reference may dangle once SetMeasurer replaces the installed measurer, so fetch it anew for
// each layout.
const TextMeasurer& Text::measurer()
{
    static const FontTextMeasurer fallback;
    const auto& installed = InstalledMeasurer();
    return installed ? *installed : fallback;
}

// Parses at the label's own size, then scales every run by size / own size. With an own size of 14
// and a fit of 21 the factor is 1.5, so a run tagged 28 becomes 42. An own size of 0 parses at
// `size` directly, which avoids dividing by zero.
std::vector<TextRun> Text::RunsAtSize(float size) const
{
    TextStyleDefaults defaults;
    defaults.color = color();
    defaults.fontSize = _fontSize > 0 ? static_cast<float>(_fontSize) : size;
    defaults.bold = _fontStyle == FontStyle::Bold || _fontStyle == FontStyle::BoldAndItalic;
    defaults.italic = _fontStyle == FontStyle::Italic || _fontStyle == FontStyle::BoldAndItalic;
    auto runs = ParseRichText(_text, defaults, _richText);
    // A best-fit size scales sizes given by tags in the same proportion.
    if (size != defaults.fontSize)
        for (TextRun& run : runs)
            run.fontSize *= size / defaults.fontSize;
    return runs;
}

std::vector<TextRun> Text::Runs() const { return RunsAtSize(static_cast<float>(_fontSize)); }

Text::CacheKey Text::KeyFor(Rect rect, bool withColor) const
{
    CacheKey key;
    key.version = _version;
    key.measurer = MeasurerGeneration();
    // Colour does not affect measurements, so the size caches leave it out and survive a colour
    // change; the layout's runs carry it.
    if (withColor)
        key.color = color();
    key.rect = rect;
    return key;
}

TextLayoutSettings Text::Settings(Rect rect) const
{
    TextLayoutSettings s;
    s.rect = rect;
    s.font = _font;
    s.fontSize = static_cast<float>(_fontSize);
    s.alignment = _alignment;
    s.lineSpacing = _lineSpacing;
    s.horizontalOverflow = _horizontalOverflow;
    s.verticalOverflow = _verticalOverflow;
    return s;
}

float Text::resolvedFontSize() const
{
    if (!_bestFit)
        return static_cast<float>(_fontSize);
    const Rect rect = rectTransform()->rect();
    const CacheKey key = KeyFor(rect, false);
    if (key == _fitKey)
        return _fitSize;
    TextLayoutSettings s = Settings(rect);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    _fitSize = static_cast<float>(_bestFitMin);
    // The minimum is never tried, only fallen back on: with 10 and 40 this tests 40 down to 11. A
    // maximum below the minimum skips the loop and gives the minimum.
    for (int size = std::max(_bestFitMax, _bestFitMin); size > _bestFitMin; --size) {
        s.fontSize = static_cast<float>(size);
        const TextLayout layout = LayoutText(RunsAtSize(s.fontSize), s, measurer(), _spriteSet.get());
        const bool widthFits = _horizontalOverflow == HorizontalWrapMode::Wrap || layout.size.x <= rect.width + 0.001f;
        if (widthFits && layout.size.y <= rect.height + 0.001f) {
            _fitSize = s.fontSize;
            break;
        }
    }
    _fitKey = key;
    return _fitSize;
}

const TextLayout& Text::Layout() const
{
    const Rect rect = rectTransform()->rect();
    const CacheKey key = KeyFor(rect, true);
    if (key == _layoutKey)
        return _layout;
    const float size = resolvedFontSize();
    TextLayoutSettings s = Settings(rect);
    s.fontSize = size;
    _layout = LayoutText(RunsAtSize(size), s, measurer(), _spriteSet.get());
    _layoutKey = key;
    return _layout;
}

// Uses an empty rectangle for both key and settings, so resizing the label keeps the cached width.
// Best fit plays no part: the runs have the label's own size.
float Text::preferredWidth() const
{
    const CacheKey key = KeyFor({}, false);
    if (key == _widthKey)
        return _preferredWidth;
    TextLayoutSettings s = Settings({});
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    _preferredWidth = LayoutText(Runs(), s, measurer(), _spriteSet.get()).size.x;
    _widthKey = key;
    return _preferredWidth;
}

float Text::preferredHeight() const
{
    const Rect rect = rectTransform()->rect();
    // Only the width decides where lines wrap.
    const CacheKey key = KeyFor({0, 0, rect.width, 0}, false);
    if (key == _heightKey)
        return _preferredHeight;
    TextLayoutSettings s = Settings(rect);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    _preferredHeight = LayoutText(Runs(), s, measurer(), _spriteSet.get()).size.y;
    _heightKey = key;
    return _preferredHeight;
}

void Text::PopulateMesh(UIMesh& mesh) const
{
    for (const TextPiece& piece : Layout().pieces) {
        UIMeshPart part;
        if (piece.run.isSprite()) {
            if (!_spriteSet)
                continue;
            const auto sprite = piece.run.spriteIndex >= 0 ? _spriteSet->GetSprite(piece.run.spriteIndex)
                                                           : _spriteSet->Find(piece.run.spriteName);
            if (!sprite)
                continue; // gone from the set since the layout was made
            part.source = UIMeshPart::Source::Texture;
            part.texture = sprite->texture();
            part.AddQuad(piece.rect, piece.run.color, sprite->uv());
        } else {
            // Blank pieces already took their width in the layout, so skipping them moves nothing.
            if (AllSpaces(piece.run.text))
                continue;
            part.source = UIMeshPart::Source::Text;
            part.glyphs = {piece.run.text, _font, piece.run.fontSize, piece.run.bold, piece.run.italic};
            part.AddQuad(piece.rect, piece.run.color);
        }
        mesh.parts.push_back(std::move(part));
    }
}

} // namespace engine
