#pragma once
// Where the game's window stands on the desktop, kept across starts in a small text file:
//
//     x=120
//     y=80
//     width=540
//     height=960
//     fullscreen=0
//
// x, y, width and height are the window's place out of full screen, in desktop pixels from the
// top-left corner. A file that is missing, damaged or names a place off every display is no
// error: the window opens where it would have without one, or is moved back onto a display.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;
    bool fullscreen = false;

    bool operator==(const WindowPlacement&) const = default;
};

// A display's usable area in desktop pixels, (x, y) its top-left corner.
struct DesktopArea {
    int x = 0, y = 0, width = 0, height = 0;
};

// The text's placement, or nullopt with the reason in `problem` (when given). Unknown keys are
// left alone, so a later version's file still reads.
std::optional<WindowPlacement> ParseWindowPlacement(std::string_view text, std::string* problem = nullptr);
std::string FormatWindowPlacement(const WindowPlacement& placement);

// The file's placement; nullopt when there is none (quietly) or it can not be used (logged).
std::optional<WindowPlacement> LoadWindowPlacement(const std::filesystem::path& file);
// Written whole or not at all: a new file renamed over the old one, its folder made if need be.
// False, logged, when it could not be.
bool SaveWindowPlacement(const std::filesystem::path& file, const WindowPlacement& placement);

// The kept placement made safe for these displays: its size at least the minimum and at most
// the display it is mostly on; its place kept while the strip along its top (where it is
// grabbed) stays on that display, else moved just far enough back; centred on the first display
// when it is on none. Nullopt when there is no display.
std::optional<WindowPlacement> FitWindowPlacement(WindowPlacement kept, const std::vector<DesktopArea>& displays,
                                                  int minWidth, int minHeight);

} // namespace engine
