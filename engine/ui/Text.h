#pragma once
// A text label: styled runs (RichText.h) laid out in its rectangle (TextLayout.h). Each piece of
// text becomes a mesh part the renderer rasterises with its font; inline sprites come from the
// label's sprite set.
//
// The layout, best fit and preferred sizes are kept until something they depend on changes: a
// property of the label, its colour, its rectangle or the measurer. Sprites added to the label's
// sprite set later are not noticed; set the set again.

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class SpriteSet;

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic, public ILayoutElement {
public:
    const std::string& text() const { return _text; }
    void text(std::string value) { Change(_text, std::move(value)); }
    // A font name the renderer resolves; empty is its default UI font.
    const std::string& font() const { return _font; }
    void font(std::string value) { Change(_font, std::move(value)); }
    int fontSize() const { return _fontSize; }
    void fontSize(int value) { Change(_fontSize, std::max(value, 0)); }
    FontStyle fontStyle() const { return _fontStyle; }
    void fontStyle(FontStyle value) { Change(_fontStyle, value); }
    TextAnchor alignment() const { return _alignment; }
    void alignment(TextAnchor value) { Change(_alignment, value); }
    float lineSpacing() const { return _lineSpacing; }
    void lineSpacing(float value) { Change(_lineSpacing, value); }
    bool richText() const { return _richText; }
    void richText(bool value) { Change(_richText, value); }
    HorizontalWrapMode horizontalOverflow() const { return _horizontalOverflow; }
    void horizontalOverflow(HorizontalWrapMode value) { Change(_horizontalOverflow, value); }
    VerticalWrapMode verticalOverflow() const { return _verticalOverflow; }
    void verticalOverflow(VerticalWrapMode value) { Change(_verticalOverflow, value); }

    // Best fit: the largest font size from max down to min at which the text fits the rectangle.
    bool resizeTextForBestFit() const { return _bestFit; }
    void resizeTextForBestFit(bool value) { Change(_bestFit, value); }
    int resizeTextMinSize() const { return _bestFitMin; }
    void resizeTextMinSize(int value) { Change(_bestFitMin, value); }
    int resizeTextMaxSize() const { return _bestFitMax; }
    void resizeTextMaxSize(int value) { Change(_bestFitMax, value); }

    // Sprites for `<sprite=N>` and `<sprite name="…">`.
    const std::shared_ptr<SpriteSet>& spriteSet() const { return _spriteSet; }
    void spriteSet(std::shared_ptr<SpriteSet> value) { Change(_spriteSet, std::move(value)); }

    // The text as styled runs at the label's own size.
    std::vector<TextRun> Runs() const;
    // The runs laid out in the rectangle, best fit applied.
    const TextLayout& Layout() const;
    // The font size the layout uses (best fit may shrink it).
    float resolvedFontSize() const;
    // Width of the longest line without wrapping; height of the text wrapped at the current width.
    float preferredWidth() const;
    float preferredHeight() const;

    float LayoutMin(int) const override { return 0; }
    float LayoutPreferred(int axis) const override { return axis == 0 ? preferredWidth() : preferredHeight(); }
    float LayoutFlexible(int) const override { return -1; }

    // What every label measures with; null puts the fonts' own metrics (FontTextMeasurer) back.
    static void SetMeasurer(std::shared_ptr<const TextMeasurer> measurer);
    static const TextMeasurer& measurer();

protected:
    void PopulateMesh(UIMesh& mesh) const override;
    // The layout follows the measurer.
    std::uint64_t MeshDependencies() const override;

private:
    template <typename T, typename V> void Change(T& field, V&& value)
    {
        if (field == value)
            return;
        field = std::forward<V>(value);
        ++_version;
        SetVerticesDirty();
        LayoutRebuilder::MarkLayoutForRebuild(rectTransform()); // the preferred size may follow
    }
    // What a cached result was computed from.
    struct CacheKey {
        std::uint64_t version = ~std::uint64_t{0};
        std::uint64_t measurer = 0;
        Color color;
        Rect rect;
        bool operator==(const CacheKey&) const = default;
    };
    CacheKey KeyFor(Rect rect, bool withColor) const;

    TextLayoutSettings Settings(Rect rect) const;
    std::vector<TextRun> RunsAtSize(float size) const;

    std::string _text;
    std::string _font;
    int _fontSize = 14;
    FontStyle _fontStyle = FontStyle::Normal;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    float _lineSpacing = 1;
    bool _richText = true;
    HorizontalWrapMode _horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode _verticalOverflow = VerticalWrapMode::Truncate;
    bool _bestFit = false;
    int _bestFitMin = 10;
    int _bestFitMax = 40;
    std::shared_ptr<SpriteSet> _spriteSet;

    std::uint64_t _version = 0;
    mutable CacheKey _layoutKey, _fitKey, _widthKey, _heightKey;
    mutable TextLayout _layout;
    mutable float _fitSize = 0, _preferredWidth = 0, _preferredHeight = 0;
};

} // namespace engine
