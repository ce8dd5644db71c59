// The fonts labels are measured and drawn with: DejaVu's metrics, emoji from the colour font,
// widths that scale with the size, and drawn lines exactly as large as measured.

#include "engine/core/Log.h"
#include "engine/media/FontLocator.h"
#include "engine/media/FontSet.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace engine;

const char* const Cherry = "\xF0\x9F\x8D\x92";

int Inked(const FontSet::LineImage& line)
{
    return static_cast<int>(std::count_if(line.pixels.begin(), line.pixels.end(), [](Color32 c) { return c.a > 128; }));
}

TEST(FontSetTest, MeasuresWithDejaVuAndTheEmojiFont)
{
    FontSet& f = FontSet::Shared();
    ASSERT_TRUE(f.hasLetters()) << FontLocator::Path(FontFace::Regular);
    // Proportional letters; bold wider; widths linear in the size (unhinted advances).
    EXPECT_GT(f.Width("WWWW", "", 20, false, false), 2 * f.Width("iiii", "", 20, false, false));
    EXPECT_GT(f.Width("WWWW", "", 20, true, false), f.Width("WWWW", "", 20, false, false));
    EXPECT_FLOAT_EQ(f.Width("Spin & win", "", 37, false, false), 37 * f.Width("Spin & win", "", 1, false, false));
    EXPECT_NEAR(f.LineHeight("", 20, false, false), 20 * 2384.0f / 2048, 1e-3f); // DejaVu's line is 1.16 em
    // An emoji is its strike advance, scaled; a selector after it draws nothing.
    EXPECT_NEAR(f.Width(Cherry, "", 40, false, false), 40 * 136.0f / 109, 0.5f);
    EXPECT_FLOAT_EQ(f.Width(std::string(Cherry) + "\xEF\xB8\x8F", "", 40, false, false), f.Width(Cherry, "", 40, false, false));
    EXPECT_EQ(f.Width("", "", 20, false, false), 0);
    EXPECT_EQ(f.Width("abc", "", 0, false, false), 0);
    // Malformed UTF-8 is measured (as replacement characters), never thrown at a label.
    EXPECT_GT(f.Width("a\xC3", "", 20, false, false), f.Width("a", "", 20, false, false));
}

TEST(FontSetTest, AFontThatCanNotBeOpenedFallsBackToDejaVuOnce)
{
    Log::SetEcho(false);
    int warnings = 0;
    const auto token = Log::messageReceived().Subscribe([&](const std::string&, const std::string&, LogType) { ++warnings; });
    FontSet f;
    for (const char* path : {"/no/such/font.ttf", "/tmp", "/dev/null"}) {
        EXPECT_FLOAT_EQ(f.Width("abc", path, 20, false, false), f.Width("abc", "", 20, false, false)) << path;
        EXPECT_FLOAT_EQ(f.Width("abc", path, 20, false, false), f.Width("abc", "", 20, false, false)) << path;
    }
    Log::messageReceived().Unsubscribe(token);
    Log::SetEcho(true);
    EXPECT_EQ(warnings, 3);
}

TEST(FontSetTest, DrawnLinesHaveTheMeasuredSizeAndInk)
{
    FontSet& f = FontSet::Shared();
    // Letters, emoji among letters, symbols DejaVu has, a keycap, a joined family emoji.
    for (const std::string& line : {std::string("IIII"), "Win " + std::string(Cherry) + " x2", std::string("\xE2\x98\x85 \xE2\x99\xA5"),
                                   std::string("1\xEF\xB8\x8F\xE2\x83\xA3"),
                                   std::string("\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7")}) {
        for (float size : {13.5f, 48.0f}) {
            const auto image = f.Render(line, "", size, false, false, {0, 0, 0, 255});
            EXPECT_EQ(image.width, static_cast<int>(std::ceil(f.Width(line, "", size, false, false) - 1e-3f))) << line;
            EXPECT_EQ(image.height, static_cast<int>(std::ceil(f.LineHeight("", size, false, false) - 1e-3f))) << line;
            EXPECT_GT(Inked(image), 0) << line << " at " << size;
        }
    }
    // Ink only where the letters are: thin strokes leave most of the line clear.
    const auto bars = f.Render("IIII", "", 48, false, false, {0, 0, 0, 255});
    EXPECT_LT(Inked(bars), bars.width * bars.height / 2);
    EXPECT_EQ(bars.pixels.front().a, 0);
    // Letters take the ink's colour; emoji keep theirs unless tinted.
    const auto red = f.Render("H", "", 40, false, false, {255, 0, 0, 255});
    EXPECT_TRUE(std::all_of(red.pixels.begin(), red.pixels.end(),
                            [](Color32 c) { return c.a == 0 || (c.r >= 250 && c.g <= 5 && c.b <= 5); }));
    const auto cherry = f.Render(Cherry, "", 40, false, false, {0, 0, 255, 255});
    EXPECT_TRUE(std::any_of(cherry.pixels.begin(), cherry.pixels.end(), [](Color32 c) { return c.a > 200 && c.r > 150; }));
    const auto tinted = f.Render(Cherry, "", 40, false, false, {0, 0, 255, 255}, true);
    EXPECT_FALSE(std::any_of(tinted.pixels.begin(), tinted.pixels.end(), [](Color32 c) { return c.a > 0 && c.r > 0; }));
    // Bold letters are heavier.
    EXPECT_GT(Inked(f.Render("MMMM", "", 30, true, false, {0, 0, 0, 255})), Inked(f.Render("MMMM", "", 30, false, false, {0, 0, 0, 255})));
    EXPECT_TRUE(f.Render("", "", 30, false, false, {0, 0, 0, 255}).pixels.empty());
}

TEST(FontSetTest, LabelsMeasureWithTheFontsUnlessATestSetsAnother)
{
    Text::SetMeasurer(nullptr);
    EXPECT_FLOAT_EQ(Text::measurer().Width("Spin", "", 20, false, false), FontSet::Shared().Width("Spin", "", 20, false, false));
}

} // namespace
