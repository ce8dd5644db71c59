/*
 * Checks the limits the screen values are held to and the way a reported device model can be
 * replaced. The safe area is cut to the current screen size when it is read, so size and area may
 * be set in either order. The state is static and is reset around the screen tests.
 */
#include "engine/device/Screen.h"
#include "engine/device/SystemInfo.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::Reset(); }
    void TearDown() override { Screen::Reset(); }
};

} // namespace

TEST_F(ScreenTest, SafeAreaIsTheWholeScreenUntilSetAndStaysInsideIt)
{
    Screen::width(1080);
    Screen::height(2400);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 2400));

    Screen::safeArea(Rect(0, 100, 1080, 2200));
    EXPECT_EQ(Screen::safeArea(), Rect(0, 100, 1080, 2200));

    // A smaller window before the backend reports a new area: cut to the screen.
    Screen::width(800);
    // The area still runs from y 100 to 2300; cut at 1200 it is 1100 high, and its width drops
    // from 1080 to 800.
    Screen::height(1200);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 100, 800, 1100));
    // Across, -50 to 50 becomes 0 to 50. Upwards, 2000 to 2100 lies wholly outside, so it
    // collapses to height 0 at the edge, 1200, and never goes negative.
    Screen::safeArea(Rect(-50, 2000, 100, 100));
    EXPECT_EQ(Screen::safeArea(), Rect(0, 1200, 50, 0));

    Screen::ClearSafeArea();
    EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 800, 1200));
}

TEST_F(ScreenTest, SizeNeverDropsToZero)
{
    Screen::width(0);
    Screen::height(-3);
    Screen::dpi(0);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
    EXPECT_GT(Screen::dpi(), 0);
}

TEST(SystemInfoTest, DescribesTheMachineAndCanPoseAsAnother)
{
    SystemInfo::Reset();
    EXPECT_FALSE(SystemInfo::deviceModel().empty());
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test.
    EXPECT_EQ(SystemInfo::operatingSystem().rfind("Linux ", 0), 0u) << SystemInfo::operatingSystem();
    SystemInfo::deviceModel("iPad Pro");
    EXPECT_EQ(SystemInfo::deviceModel(), "iPad Pro");
    SystemInfo::Reset();
    EXPECT_NE(SystemInfo::deviceModel(), "iPad Pro");
}
