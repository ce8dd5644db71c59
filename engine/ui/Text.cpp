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

bool AllSpaces(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

} // namespace

void Text::SetMeasurer(std::shared_ptr<const TextMeasurer> measurer) { InstalledMeasurer() = std::move(measurer); }

const TextMeasurer& Text::measurer()
{
    static const MonospaceTextMeasurer fallback;
    const auto& installed = InstalledMeasurer();
    return installed ? *installed : fallback;
}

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
    TextLayoutSettings s = Settings(rect);
    s.verticalOverflow = VerticalWrapMode::Overflow;
    for (int size = std::max(_bestFitMax, _bestFitMin); size > _bestFitMin; --size) {
        s.fontSize = static_cast<float>(size);
        const TextLayout layout = LayoutText(RunsAtSize(s.fontSize), s, measurer(), _spriteSet.get());
        const bool widthFits = _horizontalOverflow == HorizontalWrapMode::Wrap || layout.size.x <= rect.width + 0.001f;
        if (widthFits && layout.size.y <= rect.height + 0.001f)
            return s.fontSize;
    }
    return static_cast<float>(_bestFitMin);
}

TextLayout Text::Layout() const
{
    const float size = resolvedFontSize();
    TextLayoutSettings s = Settings(rectTransform()->rect());
    s.fontSize = size;
    return LayoutText(RunsAtSize(size), s, measurer(), _spriteSet.get());
}

float Text::preferredWidth() const
{
    TextLayoutSettings s = Settings({});
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    return LayoutText(Runs(), s, measurer(), _spriteSet.get()).size.x;
}

float Text::preferredHeight() const
{
    TextLayoutSettings s = Settings(rectTransform()->rect());
    s.verticalOverflow = VerticalWrapMode::Overflow;
    return LayoutText(Runs(), s, measurer(), _spriteSet.get()).size.y;
}

void Text::PopulateMesh(UIMesh& mesh) const
{
    for (const TextPiece& piece : Layout().pieces) {
        UIMeshPart part;
        if (piece.run.isSprite()) {
            const auto sprite = piece.run.spriteIndex >= 0 ? _spriteSet->GetSprite(piece.run.spriteIndex)
                                                           : _spriteSet->Find(piece.run.spriteName);
            part.source = UIMeshPart::Source::Texture;
            part.texture = sprite->texture();
            part.AddQuad(piece.rect, piece.run.color, sprite->uv());
        } else {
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
