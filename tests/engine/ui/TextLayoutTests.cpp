/*
 * Checks how styled runs are broken into lines and placed in a rectangle, and how a Text label
 * sizes itself and keeps its layout. The first tests call the layout directly through a helper,
 * with a measurer whose widths are simple multiples, so that expected places can be worked out by
 * counting characters. The label tests install a measurer on the Text class instead, and one of
 * them counts its calls to see when text is measured again.
 */
#include "UITestSupport.h"

#include "engine/backend/headless/MonospaceTextMeasurer.h"
#include "engine/media/FontSet.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/ui/TextLayout.h"

using namespace ui_test;

namespace {

// The monospace estimate at size 10: 6 units a character, 12 a line.
TextLayout Lay(std::string_view text, float width, float height = 1000, TextAnchor alignment = TextAnchor::UpperLeft,
               HorizontalWrapMode wrap = HorizontalWrapMode::Wrap, const SpriteSet* sprites = nullptr,
               float lineSpacing = 1, VerticalWrapMode vertical = VerticalWrapMode::Truncate)
{
    // The size is given twice: parsing stamps it on the runs, and the layout settings carry it as
    // well. The two have to agree for the 6 and 12 unit estimate to hold.
    TextStyleDefaults defaults;
    defaults.fontSize = 10;
    TextLayoutSettings s;
    s.rect = {0, 0, width, height};
    s.fontSize = 10;
    s.alignment = alignment;
    s.horizontalOverflow = wrap;
    s.verticalOverflow = vertical;
    s.lineSpacing = lineSpacing;
    static const MonospaceTextMeasurer monospace;
    return LayoutText(ParseRichText(text, defaults), s, monospace, sprites);
}

std::vector<std::string> Lines(const TextLayout& layout)
{
    // Sized by the line count and not by the pieces, because an empty line has no piece and would
    // otherwise be lost. Pieces on one line are joined in order, with # for a sprite.
    std::vector<std::string> lines(static_cast<std::size_t>(layout.lineCount));
    for (const TextPiece& p : layout.pieces)
        lines[static_cast<std::size_t>(p.line)] += p.run.isSprite() ? "#" : p.run.text;
    return lines;
}

// One unit a character and two a line at whatever font size, so its results are easily told from
// the monospace ones. It counts calls to Width but not to LineHeight.
struct FixedMeasurer final : TextMeasurer {
    float Width(std::string_view text, const std::string&, float, bool, bool) const override
    {
        ++calls;
        return float(text.size());
    }
    float LineHeight(const std::string&, float, bool, bool) const override { return 2; }
    // Mutable because the measuring methods are const.
    mutable int calls = 0;
};

} // namespace

TEST(TextLayoutTest, BreaksLinesAtSpacesFeedsAndOverlongWords)
{
    using Lines_ = std::vector<std::string>;
    struct Case {
        const char* text;
        float width;
        HorizontalWrapMode wrap;
        Lines_ expected;
    };
    // At 6 units a character "hello world" is 66 wide: too much for 60, but it fits in 100, where
    // adding " again" makes 102 and breaks. The space at a break is dropped, while leading spaces
    // stay. A word too long for a line is cut where it fills up, five characters at width 30. With
    // Overflow the width is ignored.
    const Case cases[] = {
        {"hello world again", 60, HorizontalWrapMode::Wrap, {"hello", "world", "again"}},
        {"hello world again", 100, HorizontalWrapMode::Wrap, {"hello world", "again"}},
        {"abcdefghij", 30, HorizontalWrapMode::Wrap, {"abcde", "fghij"}},
        {"a\n\nb", 100, HorizontalWrapMode::Wrap, {"a", "", "b"}},
        {"hello world again", 10, HorizontalWrapMode::Overflow, {"hello world again"}},
        // a word split over styles stays one word
        {"<b>bo</b>ld x", 24, HorizontalWrapMode::Wrap, {"bold", "x"}},
        {"  indented", 100, HorizontalWrapMode::Wrap, {"  indented"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lines(Lay(c.text, c.width, 1000, TextAnchor::UpperLeft, c.wrap)), c.expected) << c.text;
}

TEST(TextLayoutTest, AlignmentAndLineSpacingPlaceTheLines)
{
    struct Case {
        TextAnchor alignment;
        float lineSpacing;
        Rect first, second;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 1, {0, 48, 12, 12}, {0, 36, 12, 12}},
        {TextAnchor::MiddleCenter, 1, {44, 30, 12, 12}, {44, 18, 12, 12}},
        {TextAnchor::LowerRight, 1, {88, 12, 12, 12}, {88, 0, 12, 12}},
        {TextAnchor::UpperLeft, 2, {0, 48, 12, 12}, {0, 24, 12, 12}},
    };
    for (const Case& c : cases) {
        const TextLayout layout = Lay("ab\ncd", 100, 60, c.alignment, HorizontalWrapMode::Wrap, nullptr, c.lineSpacing);
        ASSERT_EQ(layout.pieces.size(), 2u);
        EXPECT_EQ(layout.pieces[0].rect, c.first) << int(c.alignment) << " spacing " << c.lineSpacing;
        EXPECT_EQ(layout.pieces[1].rect, c.second) << int(c.alignment) << " spacing " << c.lineSpacing;
    }
    // Spacing counts between lines but not after the last: 24 + 12 = 36, not 48.
    EXPECT_EQ(Lay("ab\ncd", 100, 60, TextAnchor::UpperLeft, HorizontalWrapMode::Wrap, nullptr, 2).size, Vector2(12, 36));
}

TEST(TextLayoutTest, TruncationDropsLinesThatDoNotFitThenAligns)
{
    // Three lines need 36 and there is room for 30, so two are kept.
    const TextLayout cut = Lay("a\nb\nc", 100, 30, TextAnchor::MiddleLeft);
    EXPECT_TRUE(cut.truncated);
    ASSERT_EQ(cut.pieces.size(), 2u);
    EXPECT_EQ(cut.pieces[0].rect.yMax(), 27); // the two kept lines are centred: (30 - 24) / 2 from the top
    EXPECT_EQ(cut.size.y, 36);                // the size still counts every line

    // The same text and rectangle with vertical overflow keeps the third line, though it does not
    // fit.
    const TextLayout all = Lay("a\nb\nc", 100, 30, TextAnchor::UpperLeft, HorizontalWrapMode::Wrap, nullptr, 1,
                               VerticalWrapMode::Overflow);
    EXPECT_FALSE(all.truncated);
    EXPECT_EQ(all.pieces.size(), 3u);
}

TEST(TextLayoutTest, InlineSpritesTakeTheFontHeightAndKeepTheirAspect)
{
    SpriteSet sprites("icons");
    // Twice as wide as high, so at font size 10 it takes 20 x 10 and the text after it starts at x
    // = 20.
    sprites.Add(Sprite::Create(Texture::Create(20, 10, "coin")));
    const TextLayout layout = Lay("<sprite=0>x<sprite=5>y", 100, 100, TextAnchor::UpperLeft, HorizontalWrapMode::Wrap, &sprites);
    EXPECT_EQ(Lines(layout), std::vector<std::string>{"#xy"}); // sprite 5 does not exist: no place, no gap
    // The missing sprite leaves nothing between x and y, so they join into one piece beside the
    // sprite's.
    ASSERT_EQ(layout.pieces.size(), 2u);
    EXPECT_EQ(layout.pieces[0].rect.size(), Vector2(20, 10));
    EXPECT_EQ(layout.pieces[1].rect.x, 20);
    EXPECT_EQ(layout.pieces[1].run.text, "xy");

    EXPECT_EQ(Lines(Lay("<sprite=0>x", 100)), std::vector<std::string>{"x"}); // no sprite set at all
}

class TextTest : public UITest { };

TEST_F(TextTest, PreferredSizesBestFitAndAnInstalledMeasurer)
{
    // The measurer is set on the class and not on a label, so it serves every Text until another
    // is set.
    Text::SetMeasurer(std::make_shared<MonospaceTextMeasurer>());
    RectTransform* rt = MakeRect("Label", nullptr, {}, {60, 100});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->fontSize(10);
    text->text("hello world again");
    // The preferred width is that of the unwrapped text, 17 characters, although the rectangle is
    // just 60 wide.
    EXPECT_NEAR(text->preferredWidth(), 17 * 6, 1e-3f);
    EXPECT_NEAR(text->preferredHeight(), 3 * 12, 1e-3f); // wrapped at the rectangle's width

    // Best fit: the largest size at which three wrapped lines still fit 30 units of height.
    text->resizeTextForBestFit(true);
    text->resizeTextMinSize(2);
    text->resizeTextMaxSize(40);
    rt->sizeDelta({60, 30});
    // At size 10 the text needs 36 units of height, so the fitted size has to be smaller. The
    // exact size is not fixed here, just that the result fits.
    const float size = text->resolvedFontSize();
    EXPECT_LT(size, 10);
    EXPECT_LE(text->Layout().size.y, 30);
    text->resizeTextMinSize(9); // never below the minimum, even if it overflows
    EXPECT_EQ(text->resolvedFontSize(), 9);

    Text::SetMeasurer(std::make_shared<FixedMeasurer>());
    // Turning best fit off brings back the font size of 10, which the last check relies on.
    text->resizeTextForBestFit(false);
    EXPECT_EQ(text->preferredWidth(), 17);
    // Without one, the fonts' own metrics.
    Text::SetMeasurer(nullptr);
    EXPECT_FLOAT_EQ(text->preferredWidth(), FontSet::Shared().Width("hello world again", "", 10, false, false));
}

TEST_F(TextTest, TheLayoutIsKeptUntilWhatItDependsOnChanges)
{
    // Held here as well as by Text, so that its count can be read later.
    auto measurer = std::make_shared<FixedMeasurer>();
    Text::SetMeasurer(measurer);
    RectTransform* rt = MakeRect("Label", nullptr, {}, {8, 100});
    auto* text = rt->gameObject()->AddComponent<Text>();
    // Nine characters at one unit each do not fit the width of 8, so the text starts on two lines.
    text->text("aaaa bbbb");
    text->resizeTextForBestFit(true);
    text->resizeTextMinSize(2);
    text->resizeTextMaxSize(12);
    const auto lines = [&] { return text->Layout().lineCount; };
    EXPECT_EQ(lines(), 2);
    text->preferredWidth();
    text->preferredHeight();
    // Taken after the layout and both preferred sizes have been asked for once, so that first-time
    // measuring is not counted against the loop.
    const int measured = measurer->calls;
    for (int frame = 0; frame < 3; ++frame) {
        text->Layout();
        text->preferredWidth();
        text->preferredHeight();
        text->resolvedFontSize();
    }
    EXPECT_EQ(measurer->calls, measured); // nothing changed, nothing measured again

    // Each input the layout reads brings a new one.
    text->text("aaaa bbbb cccc");
    EXPECT_EQ(lines(), 3);
    rt->sizeDelta({20, 100});
    EXPECT_EQ(lines(), 1);
    // One line at the fixed height of 2, so the preferred height follows the new width too.
    EXPECT_EQ(text->preferredHeight(), 2);
    text->horizontalOverflow(HorizontalWrapMode::Overflow);
    // Fourteen characters would wrap at width 5, so a single line shows that the new overflow mode
    // was taken up along with the new size.
    rt->sizeDelta({5, 100});
    EXPECT_EQ(lines(), 1);
    // Colour does not alter any measurement, but the laid-out pieces carry it, so a kept layout
    // would still show the old one.
    text->color({1, 0, 0, 1});
    EXPECT_EQ(text->Layout().pieces.front().run.color, Color(1, 0, 0, 1));
    text->text("a\nb");
    // A line feed breaks the line even when wrapping is off.
    EXPECT_EQ(lines(), 2);
    Text::SetMeasurer(std::make_shared<MonospaceTextMeasurer>());
    // The widest line is now one character. The preferred width uses the label's own font size, 14
    // as none was set, and not the best-fit size, which is capped at 12.
    EXPECT_FLOAT_EQ(text->preferredWidth(), 14 * 0.6f);
}
