/*
 * Checks how marked-up text is split into styled runs and how colour names and hex codes are read.
 * The tests parse a string with a label's default style and compare the runs with ones built by
 * the small helpers here. When a table case fails, both lists are printed in readable form.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

const Color White = Color::white();
const Color Red{1, 0, 0, 1};
const Color Orange = Color::FromBytes(0xff, 0xa5, 0x00);

// The default size of 20 and white colour match the defaults used by the table test, so an
// expected run names just what its tags change.
TextRun Plain(std::string text, Color color = White, float size = 20, bool bold = false, bool italic = false)
{
    TextRun r;
    r.text = std::move(text);
    r.color = color;
    r.fontSize = size;
    r.bold = bold;
    r.italic = italic;
    return r;
}

// A sprite's run has no text and is white whatever the label's colour; only the alpha comes from
// the label.
TextRun SpriteRun(int index, float size = 20, float alpha = 1)
{
    TextRun r;
    r.color = {1, 1, 1, alpha};
    r.fontSize = size;
    r.spriteIndex = index;
    return r;
}

std::string Describe(const std::vector<TextRun>& runs)
{
    std::string s;
    for (const TextRun& r : runs) {
        s += "[" + (r.isSprite() ? "sprite " + std::to_string(r.spriteIndex) + r.spriteName : "'" + r.text + "'");
        s += " rgba(" + std::to_string(r.color.r) + "," + std::to_string(r.color.g) + "," + std::to_string(r.color.b) +
             "," + std::to_string(r.color.a) + ") size " + std::to_string(r.fontSize) + (r.bold ? " b" : "") +
             (r.italic ? " i" : "") + "] ";
    }
    return s;
}

} // namespace

TEST(RichTextTest, ParsesTagsIntoStyledRuns)
{
    struct Case {
        const char* text;
        std::vector<TextRun> expected;
    };
    // Tags of one kind nest: after the inner </color> the text is red again, and after the outer
    // one it is white. Names ignore case and quotes round a value are optional. Eight hex digits
    // end in the alpha, so 80 gives 128 / 255. A tag that cannot be read, or a closing tag with
    // nothing to close, stays in the text and joins its neighbours of the same style, as in the
    // single run "<unknown>x".
    const Case cases[] = {
        {"", {}},
        {"plain", {Plain("plain")}},
        {"a<b>b</b>c", {Plain("a"), Plain("b", White, 20, true), Plain("c")}},
        {"<b>bo<i>th</i></b>", {Plain("bo", White, 20, true), Plain("th", White, 20, true, true)}},
        // closing tags end the latest tag of their kind, whatever else is open
        {"<b><i>x</b>y</i>z", {Plain("x", White, 20, true, true), Plain("y", White, 20, false, true), Plain("z")}},
        {"<color=red>r<color=#00ff00>g</color>r</color>w",
         {Plain("r", Red), Plain("g", {0, 1, 0, 1}), Plain("r", Red), Plain("w")}},
        {"<color=orange>warn</color>\n", {Plain("warn", Orange), Plain("\n")}},
        {"<color=#ff000080>half</color>", {Plain("half", {1, 0, 0, 128 / 255.0f})}},
        {"<COLOR=\"Red\">q</COLOR>", {Plain("q", Red)}},
        {"<size=40>big</size>small", {Plain("big", White, 40), Plain("small")}},
        {"<b>left open", {Plain("left open", White, 20, true)}},
        {"<sprite=0> 1,500", {SpriteRun(0), Plain(" 1,500")}},
        {"You already have <sprite=0> {0} coins", {Plain("You already have "), SpriteRun(0), Plain(" {0} coins")}},
        {"<size=30><sprite=2></size>", {SpriteRun(2, 30)}},
        // style changes with no text between them leave no empty runs; equal styles merge
        {"<b></b>x<i></i>y", {Plain("xy")}},
        // malformed tags are text
        {"<color=nope>x</color>", {Plain("<color=nope>x</color>")}},
        {"</b>x", {Plain("</b>x")}},
        {"a<b", {Plain("a<b")}},
        {"1 < 2 <b>x</b>", {Plain("1 < 2 "), Plain("x", White, 20, true)}},
        {"<unknown>x", {Plain("<unknown>x")}},
        {"<size=abc>x", {Plain("<size=abc>x")}},
        {"<size=-4>x", {Plain("<size=-4>x")}},
        {"<sprite=-1>x<sprite=one>", {Plain("<sprite=-1>x<sprite=one>")}},
        {"<color=#12345>x", {Plain("<color=#12345>x")}},
        {"<>x", {Plain("<>x")}},
        {"<b>x</b></b>", {Plain("x", White, 20, true), Plain("</b>")}},
    };
    TextStyleDefaults defaults;
    // Must equal the default size in Plain and SpriteRun, or the cases without a size tag would
    // fail.
    defaults.fontSize = 20;
    for (const Case& c : cases) {
        const auto runs = ParseRichText(c.text, defaults);
        EXPECT_EQ(runs, c.expected) << "text: " << c.text << "\n got: " << Describe(runs)
                                    << "\nwant: " << Describe(c.expected);
    }
}

TEST(RichTextTest, LabelStyleIsTheDefaultAndItsAlphaAppliesToTagColours)
{
    TextStyleDefaults defaults;
    defaults.color = {0.2f, 0.4f, 0.6f, 0.5f};
    defaults.fontSize = 10;
    defaults.bold = true;
    // The named red has alpha 1, which the label's 0.5 multiplies to 0.5. The sprite takes the
    // same 0.5 but not the label's blue tint. Bold comes from the label without a tag.
    const auto runs = ParseRichText("a<color=red>b</color><sprite name=\"coin\">", defaults);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], Plain("a", defaults.color, 10, true));
    EXPECT_EQ(runs[1].color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(runs[2].spriteName, "coin");
    EXPECT_EQ(runs[2].color, (Color{1, 1, 1, 0.5f}));
}

TEST(RichTextTest, WithoutRichTextTagsAreText)
{
    TextStyleDefaults defaults;
    defaults.fontSize = 20;
    // With the last argument false the string comes back whole, as one run in the default style.
    EXPECT_EQ(ParseRichText("<b>x</b>", defaults, false), std::vector<TextRun>{Plain("<b>x</b>")});
}

TEST(RichTextTest, ParsesNamedAndHexColours)
{
    EXPECT_EQ(ParseColor("red"), Red);
    EXPECT_EQ(ParseColor("Grey"), ParseColor("gray"));
    EXPECT_EQ(ParseColor("cyan"), (Color{0, 1, 1, 1}));
    EXPECT_EQ(ParseColor("magenta"), (Color{1, 0, 1, 1}));
    EXPECT_EQ(ParseColor("yellow"), (Color{1, 1, 0, 1}));
    EXPECT_EQ(ParseColor("purple"), Color::FromBytes(0x80, 0x00, 0x80));
    // Six digits leave the colour opaque; two more set the alpha. Either case of hex digit is
    // read.
    EXPECT_EQ(ParseColor("#FF8000"), Color::FromBytes(0xff, 0x80, 0x00));
    EXPECT_EQ(ParseColor("#ff800040"), Color::FromBytes(0xff, 0x80, 0x00, 0x40));
    // A hex colour needs the # and exactly six or eight digits: four, nine, a non-hex digit or a
    // missing # give no colour. A name has to match as a whole, so "reddish" is not red.
    for (const char* bad : {"", "#", "#ff80", "#ff80zz", "#ff8000401", "reddish", "ff0000"})
        EXPECT_FALSE(ParseColor(bad)) << bad;
}
