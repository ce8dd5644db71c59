#include "content/ContentFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The tests run from the build tree, where the tables come from the source tree; a chosen
// folder wins over both it and an installed layout.
TEST(ContentFolderTest, TheEnvironmentChoosesTheFolderElseTheBuildReadsItsSourceTree)
{
    ::unsetenv("SLOTS_CONTENT_DIR");
    EXPECT_TRUE(std::filesystem::is_regular_file(content::MachineTablePath("CrownSlots")));

    ::setenv("SLOTS_CONTENT_DIR", "/opt/elsewhere/slots", 1);
    EXPECT_EQ(content::ContentFolder(), std::filesystem::path("/opt/elsewhere/slots"));
    EXPECT_EQ(content::MachineTablePath("LuckyFarm"), std::filesystem::path("/opt/elsewhere/slots/machines/LuckyFarm.json"));
    ::setenv("SLOTS_CONTENT_DIR", "", 1);
    EXPECT_NE(content::ContentFolder(), std::filesystem::path(""));
    ::unsetenv("SLOTS_CONTENT_DIR");
}

} // namespace
