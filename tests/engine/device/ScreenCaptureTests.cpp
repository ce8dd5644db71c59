/*
 * Tests saving a texture as a PNG: the pixels are read back through libpng and compared, and
 * failures are checked for both their message and what they leave on disk. SaveAsPng returns an
 * empty string on success and otherwise the reason. A failed or refused save must leave the target
 * as it was, and no temp file may remain. A file size limit on the process stands in for a full
 * disk.
 */
#include "engine/device/ScreenCapture.h"

#include "engine/media/Texture.h"

#include "support/Files.h"

#include <gtest/gtest.h>

#include <png.h>

#include <csignal>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace engine;

namespace {

// Writes past a few hundred bytes fail with EFBIG while one lives, as they fail on a full disk.
class SmallFileLimit {
public:
    SmallFileLimit()
    {
        getrlimit(RLIMIT_FSIZE, &_saved);
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write fail with EFBIG, an error the code under test can report.
        _handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = _saved;
        // Only the soft limit is lowered. The hard one stays, so the destructor can raise the soft
        // limit again without root.
        small.rlim_cur = 300;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~SmallFileLimit()
    {
        // The limit goes before the handler: the other way round, a write in between could still
        // end the process.
        setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _handler);
    }

private:
    rlimit _saved{};
    void (*_handler)(int) = nullptr;
};

// A picture no encoder can squeeze under the limit above.
Texture Noise(int width, int height)
{
    Texture texture(width, height);
    // A fixed start gives the same picture on every run.
    std::uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Unsigned arithmetic wraps at 32 bits, which is well defined and wanted here. The
            // colour comes from the upper three bytes, as the low bits of such a generator repeat
            // soon. A 64 by 64 picture has 12288 colour bytes, far over the 300 allowed.
            state = state * 1664525u + 1013904223u;
            texture.SetPixel32(x, y, Color32{static_cast<std::uint8_t>(state >> 24), static_cast<std::uint8_t>(state >> 16),
                                             static_cast<std::uint8_t>(state >> 8), 255});
        }
    }
    return texture;
}

// Gives an empty vector on failure and then leaves width and height alone, so callers start them
// at 0.
std::vector<Color32> ReadPng(const std::filesystem::path& path, int& width, int& height)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return {};
    image.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE counts bytes and RGBA has four per pixel. libpng writes straight into the
    // vector, so Color32 must be four bytes in the order r, g, b, a.
    std::vector<Color32> pixels(PNG_IMAGE_SIZE(image) / 4);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
        return {};
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return pixels;
}

TEST(ScreenCaptureTest, SavesAPngThatReadsBackPixelForPixel)
{
    TempDir temp;
    // Unequal sides, so that a swapped width and height would show.
    const Texture texture = Noise(7, 5);
    const auto path = temp.path() / "shot.png";
    EXPECT_EQ(ScreenCapture::SaveAsPng(texture, path.string()), "");
    int width = 0, height = 0;
    const auto pixels = ReadPng(path, width, height);
    EXPECT_EQ(width, 7);
    EXPECT_EQ(height, 5);
    ASSERT_EQ(pixels.size(), texture.pixels().size());
    for (size_t i = 0; i < pixels.size(); ++i)
        ASSERT_EQ(pixels[i], texture.pixels()[i]) << "pixel " << i;
}

TEST(ScreenCaptureTest, APictureCutShortIsReportedAndLeavesTheOldOneWhole)
{
    TempDir temp;
    const auto path = temp.path() / "shot.png";
    ASSERT_EQ(ScreenCapture::SaveAsPng(Noise(4, 4), path.string()), "");
    const std::string before = ReadFile(path);

    std::string error;
    {
        // Only the save runs under the limit, which holds for the whole process. It is lifted
        // before the checks write any output.
        SmallFileLimit full;
        error = ScreenCapture::SaveAsPng(Noise(64, 64), path.string());
    }
    EXPECT_NE(error.find("cannot write " + path.string() + ": File too large"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(path), before);
    for (const auto& entry : std::filesystem::directory_iterator(temp.path()))
        EXPECT_EQ(entry.path().filename(), "shot.png") << "no temp file is left behind";

    EXPECT_NE(ScreenCapture::SaveAsPng(Noise(2, 2), (temp.path() / "no such folder" / "a.png").string()), "");
}

// Run as root, a screenshot to /dev/full once replaced the device node with a PNG and said it
// was saved. Only a regular file or a new name is written; anything else stays as it was.
TEST(ScreenCaptureTest, OnlyARegularFileOrANewOneIsWritten)
{
    TempDir temp;
    WriteFile(temp.path() / "theirs.png", "theirs");
    std::filesystem::create_symlink(temp.path() / "theirs.png", temp.path() / "link.png");
    std::filesystem::create_directory(temp.path() / "folder.png");
    ASSERT_EQ(::mkfifo((temp.path() / "fifo.png").c_str(), 0600), 0);
    // Fails without root, and the device case is then skipped.
    const bool device = ::mknod((temp.path() / "device.png").c_str(), S_IFCHR | 0600, ::makedev(1, 7)) == 0;
    struct Case {
        const char* name;
        const char* what;
    };
    const Case cases[] = {{"link.png", "a link"}, {"folder.png", "a folder"}, {"fifo.png", "a FIFO"}, {"device.png", "a device"}};
    for (const Case& c : cases) {
        if (std::string(c.name) == "device.png" && !device)
            continue; // creating a device node needs root
        SCOPED_TRACE(c.name);
        const auto path = (temp.path() / c.name).string();
        // Looks at the entry itself: following the link would report a regular file and hide that
        // the link had been replaced.
        const auto before = std::filesystem::symlink_status(path).type();
        const std::string expected = path + " is " + c.what + ", not a regular file";
        // rfind from position 0 matches only at the start, so the message may go on after the
        // expected words.
        EXPECT_EQ(ScreenCapture::PngTargetProblem(path).rfind(expected, 0), 0u) << ScreenCapture::PngTargetProblem(path);
        EXPECT_EQ(ScreenCapture::SaveAsPng(Noise(2, 2), path).rfind(expected, 0), 0u);
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), before);
    }
    // Shows that nothing was written through the link. It must come before the save below, which
    // replaces this file on purpose.
    EXPECT_EQ(ReadFile(temp.path() / "theirs.png"), "theirs");
    EXPECT_EQ(ScreenCapture::PngTargetProblem((temp.path() / "new.png").string()), "");
    EXPECT_EQ(ScreenCapture::PngTargetProblem((temp.path() / "theirs.png").string()), "");
    EXPECT_EQ(ScreenCapture::SaveAsPng(Noise(2, 2), (temp.path() / "theirs.png").string()), "");
    for (const auto& entry : std::filesystem::directory_iterator(temp.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << "no temp file is left behind";
}

} // namespace
