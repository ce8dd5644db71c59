/*
 * Finds the font files on disk the first time a path is asked for and answers later calls from
 * that table.
 */
#include "engine/media/FontLocator.h"

#include <array>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

struct Candidates {
    const char* file;
    std::array<const char*, 3> folders; // Debian's first
};

// Rows stand in the order of FontFace, whose value is the index: Emoji is 4 and has to be the
// fifth row.
constexpr std::array<Candidates, 5> Faces{{
    {"DejaVuSans.ttf", {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF"}},
    {"DejaVuSans-Bold.ttf", {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF"}},
    {"DejaVuSans-Oblique.ttf", {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF"}},
    {"DejaVuSans-BoldOblique.ttf", {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF"}},
    {"NotoColorEmoji.ttf", {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/noto", "/usr/share/fonts/google-noto-emoji"}},
}};

std::string Locate(const Candidates& c)
{
    for (const char* folder : c.folders) {
        std::error_code error;
        std::string path = std::string(folder) + "/" + c.file;
        // With an error code a folder that can not be read does not throw; it counts as lacking
        // the file and the next is tried.
        if (std::filesystem::is_regular_file(path, error))
            return path;
    }
    return std::string(c.folders[0]) + "/" + c.file;
}

} // namespace

const std::string& FontLocator::Path(FontFace face)
{
    // Filled once, so a font installed later goes unnoticed until restart, and returned references
    // stay valid.
    static const std::array<std::string, 5> paths = [] {
        std::array<std::string, 5> p;
        for (std::size_t i = 0; i < p.size(); ++i)
            p[i] = Locate(Faces[i]);
        return p;
    }();
    return paths[static_cast<std::size_t>(face)];
}

const std::string& FontLocator::Path(bool bold, bool italic)
{
    return Path(bold ? (italic ? FontFace::BoldItalic : FontFace::Bold) : (italic ? FontFace::Italic : FontFace::Regular));
}

} // namespace engine
