// The window's kept place: the file reads back what was written, a damaged file is refused with
// its reason, and a place that no longer fits the displays is brought back onto one.

#include "engine/device/WindowPlacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

using engine::DesktopArea;
using engine::WindowPlacement;

TEST(WindowPlacementTest, TheFileKeepsThePlaceAndRefusesWhatItCanNotUse)
{
    // A negative x is valid, as a window may hang off the left or sit on a display there. The last
    // field is full screen, which is false when the file does not name it, as in the parse below.
    const WindowPlacement kept{-300, 40, 540, 960, true};
    EXPECT_EQ(engine::ParseWindowPlacement(engine::FormatWindowPlacement(kept)), kept);
    // Spaces, comments, CRLF and keys of a later version are fine.
    EXPECT_EQ(engine::ParseWindowPlacement("# window\r\n x = 10 \r\ny=20\nwidth=300\nheight=500\nmonitor=2\n"),
              (WindowPlacement{10, 20, 300, 500, false}));

    // Each text with the reason expected for it. Values must be plain whole numbers that fit an
    // int, so 1e3 and 99999999999 are refused, and a size must be above zero. The last literal is
    // split because E is a hex digit and would be read as part of the \x7f escape.
    const struct {
        const char* text;
        const char* problem;
    } bad[] = {
        {"", "no x"},
        {"x=1\ny=2\nwidth=300\n", "no height"},
        {"x=1\ny=2\nwidth=0\nheight=500\n", "width is not a usable value: '0'"},
        {"x=1\ny=2\nwidth=300\nheight=-5\n", "height is not a usable value: '-5'"},
        {"x=1e3\ny=2\nwidth=300\nheight=500\n", "x is not a usable value: '1e3'"},
        {"x=99999999999\ny=2\nwidth=300\nheight=500\n", "x is not a usable value: '99999999999'"},
        {"x=1\ny=2\nwidth=300\nheight=500\nfullscreen=yes\n", "fullscreen is not a usable value: 'yes'"},
        {"x=1\ny=2\nwidth 300\nheight=500\n", "line 3 is not key=value"},
        {"\x7f" "ELF\x02\x01", "line 1 is not key=value"},
    };
    for (const auto& c : bad) {
        std::string problem;
        EXPECT_EQ(engine::ParseWindowPlacement(c.text, &problem), std::nullopt) << c.text;
        EXPECT_EQ(problem, c.problem);
    }

    // Saved whole into a folder made for it, read back; a damaged file reads as none.
    const auto folder = std::filesystem::temp_directory_path() / ("slots-placement-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, as the first load expects
    // no file.
    std::filesystem::remove_all(folder);
    const auto file = folder / "Slots" / "window.ini";
    EXPECT_EQ(engine::LoadWindowPlacement(file), std::nullopt);
    ASSERT_TRUE(engine::SaveWindowPlacement(file, kept));
    EXPECT_EQ(engine::LoadWindowPlacement(file), kept);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1) << "no temporary left";
    // The stream is a temporary, closed at the end of this statement, so the load below sees the
    // cut text.
    std::ofstream(file) << "x=1\ny=";
    EXPECT_EQ(engine::LoadWindowPlacement(file), std::nullopt);
    std::filesystem::remove(file);
    std::filesystem::create_directory(file);
    EXPECT_EQ(engine::LoadWindowPlacement(file), std::nullopt) << "a folder in its place";
    EXPECT_FALSE(engine::SaveWindowPlacement(file, kept));
    std::filesystem::remove_all(folder);
}

TEST(WindowPlacementTest, APlaceThatNoLongerFitsIsBroughtBackOntoADisplay)
{
    // Two displays side by side, the second one smaller and lower.
    const std::vector<DesktopArea> displays{{0, 0, 1920, 1050}, {1920, 200, 1280, 800}};
    // The displays span x 0 to 1920 and 1920 to 3200, the second from y 200 to 1000. At x = 1800 a
    // 540 wide window has 120 on the first and 420 on the second, so it goes to the second and
    // takes its top and height. At x = -530 only 10 columns show, so it moves to -440, where 100
    // do; at -300, 240 show and it stays. Centring gives (1920 - 540) / 2 = 690 and (1050 - 960) /
    // 2 = 45.
    const struct {
        const char* what;
        WindowPlacement kept;
        WindowPlacement expected;
    } cases[] = {
        {"on the first display: kept", {100, 50, 540, 960}, {100, 50, 540, 960}},
        {"on the second: kept", {2000, 220, 400, 700}, {2000, 220, 400, 700}},
        {"full screen is kept too", {100, 50, 540, 960, true}, {100, 50, 540, 960, true}},
        {"taller than its display: shortened", {2000, 220, 450, 2000}, {2000, 220, 450, 800}},
        {"title bar above the top: moved down", {300, -200, 540, 960}, {300, 0, 540, 960}},
        {"hanging off the left but grabbable: kept", {-300, 100, 540, 960}, {-300, 100, 540, 960}},
        {"mostly on the second: fitted to it", {1800, 100, 540, 960}, {1800, 200, 540, 800}},
        {"all but a sliver off the left: moved back", {-530, 100, 540, 960}, {-440, 100, 540, 960}},
        {"off every display: centred on the first", {50000, 40000, 540, 960}, {690, 45, 540, 960}},
        {"smaller than the least: grown", {100, 50, 20, 30}, {100, 50, 180, 320}},
    };
    // 180 by 320 is the least size, which the last case grows to.
    for (const auto& c : cases)
        EXPECT_EQ(engine::FitWindowPlacement(c.kept, displays, 180, 320), c.expected) << c.what;
    // With no display there is nothing to fit to, so the result is no place at all and not the
    // kept one.
    EXPECT_EQ(engine::FitWindowPlacement({0, 0, 540, 960}, {}, 180, 320), std::nullopt);
}
