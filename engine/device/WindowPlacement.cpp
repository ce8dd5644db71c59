#include "engine/device/WindowPlacement.h"

#include "engine/core/Log.h"
#include "engine/device/UniqueFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>

namespace engine {

namespace {

// Far beyond any desktop, near enough that sums of them never overflow.
constexpr int Limit = 1'000'000;
// A file this long is not ours.
constexpr std::uintmax_t MaxFileSize = 4096;

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool ReadInt(std::string_view text, int low, int high, int& out)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return false;
    out = value;
    return true;
}

} // namespace

std::optional<WindowPlacement> ParseWindowPlacement(std::string_view text, std::string* problem)
{
    const auto fail = [problem](std::string why) -> std::optional<WindowPlacement> {
        if (problem)
            *problem = std::move(why);
        return std::nullopt;
    };
    WindowPlacement p;
    bool x = false, y = false, width = false, height = false;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            return fail("line " + std::to_string(lineNumber) + " is not key=value");
        const std::string_view key = Trim(line.substr(0, eq));
        const std::string_view value = Trim(line.substr(eq + 1));
        const auto bad = [&] { return fail(std::string(key) + " is not a usable value: '" + std::string(value) + "'"); };
        if (key == "x") {
            if (!(x = ReadInt(value, -Limit, Limit, p.x)))
                return bad();
        } else if (key == "y") {
            if (!(y = ReadInt(value, -Limit, Limit, p.y)))
                return bad();
        } else if (key == "width") {
            if (!(width = ReadInt(value, 1, Limit, p.width)))
                return bad();
        } else if (key == "height") {
            if (!(height = ReadInt(value, 1, Limit, p.height)))
                return bad();
        } else if (key == "fullscreen") {
            if (value == "1" || value == "true")
                p.fullscreen = true;
            else if (value == "0" || value == "false")
                p.fullscreen = false;
            else
                return bad();
        }
    }
    for (const auto& [seen, name] : {std::pair{x, "x"}, {y, "y"}, {width, "width"}, {height, "height"}})
        if (!seen)
            return fail(std::string("no ") + name);
    return p;
}

std::string FormatWindowPlacement(const WindowPlacement& p)
{
    return "x=" + std::to_string(p.x) + "\ny=" + std::to_string(p.y) + "\nwidth=" + std::to_string(p.width)
           + "\nheight=" + std::to_string(p.height) + "\nfullscreen=" + (p.fullscreen ? "1" : "0") + "\n";
}

std::optional<WindowPlacement> LoadWindowPlacement(const std::filesystem::path& file)
{
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status))
        return std::nullopt;
    std::string problem;
    if (!std::filesystem::is_regular_file(status)) {
        problem = "not a regular file";
    } else if (std::filesystem::file_size(file, error) > MaxFileSize) {
        problem = "too large";
    } else {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (!in && !in.eof())
            problem = "unreadable";
        else if (auto p = ParseWindowPlacement(text.str(), &problem))
            return p;
    }
    Log::Warning("The window's kept place in " + file.string() + " is not used (" + problem + "); it opens as on a first start");
    return std::nullopt;
}

bool SaveWindowPlacement(const std::filesystem::path& file, const WindowPlacement& placement)
{
    const auto fail = [&file](const std::string& why) {
        Log::Warning("Cannot keep the window's place in " + file.string() + ": " + why);
        return false;
    };
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    if (error)
        return fail(error.message());
    std::filesystem::path temp;
    const int fd = CreateUniqueFile((file.parent_path() / (file.filename().string() + ".tmp-")).string(), temp);
    if (fd < 0)
        return fail(std::strerror(errno));
    const std::string text = FormatWindowPlacement(placement);
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(temp.c_str(), file.c_str()) != 0)
        ok = false;
    if (!ok) {
        const std::string why = std::strerror(errno);
        std::filesystem::remove(temp, error);
        return fail(why);
    }
    return true;
}

std::optional<WindowPlacement> FitWindowPlacement(WindowPlacement kept, const std::vector<DesktopArea>& displays,
                                                  int minWidth, int minHeight)
{
    if (displays.empty())
        return std::nullopt;
    const auto overlap = [](int a0, int a1, int b0, int b1) { return std::max(0, std::min(a1, b1) - std::max(a0, b0)); };
    // The display it is mostly on.
    const DesktopArea* on = nullptr;
    long long best = 0;
    for (const DesktopArea& d : displays) {
        const long long area = static_cast<long long>(overlap(kept.x, kept.x + kept.width, d.x, d.x + d.width))
                               * overlap(kept.y, kept.y + kept.height, d.y, d.y + d.height);
        if (area > best) {
            best = area;
            on = &d;
        }
    }
    const DesktopArea& d = on ? *on : displays.front();
    WindowPlacement fit = kept;
    fit.width = std::max(std::min(kept.width, d.width), std::min(minWidth, d.width));
    fit.height = std::max(std::min(kept.height, d.height), std::min(minHeight, d.height));
    if (!on) {
        fit.x = d.x + (d.width - fit.width) / 2;
        fit.y = d.y + (d.height - fit.height) / 2;
        return fit;
    }
    // Enough of its top strip on the display to grab it: its top edge on it, and a part of its
    // width that a pointer can take.
    const int grip = std::min(100, fit.width);
    fit.x = std::clamp(fit.x, d.x - fit.width + grip, d.x + d.width - grip);
    fit.y = std::clamp(fit.y, d.y, d.y + d.height - std::min(40, fit.height));
    return fit;
}

} // namespace engine
