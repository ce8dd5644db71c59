/*
 * Saves a shared screenshot as a PNG, puts its text on the clipboard and tells the player how it
 * went. Share asks PicturesFolder where to save and FreshName what to call the picture, then fills
 * one ShareResult that feeds the log line, the toast and the completion. The picture comes first:
 * the clipboard is touched after the save has worked. The toast on screen is the one piece of
 * state kept between calls, so that a new message can replace the old one.
 */
#include "sdk/share/NativeShare.h"

#include "sdk/SandboxFiles.h"
#include "sdk/SandboxScheduler.h"

#include "uikit/Kit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Clipboard.h"
#include "engine/device/ScreenCapture.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

namespace sdk::share {

namespace {

namespace fs = std::filesystem;
namespace ui = uikit;
using engine::Color;

constexpr const char* Prefix = "[Sandbox Share] ";
constexpr int ToastSortingOrder = 32200;

// The error_code overload answers false for a missing or unreadable path, where the plain one
// could throw.
bool IsFolder(const fs::path& path)
{
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

// An unset, empty or relative variable is passed over. An empty path means that neither variable
// gave an absolute folder, and PicturesFolder then skips the file.
fs::path UserDirsFile()
{
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return fs::path(config) / "user-dirs.dirs";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return fs::path(home) / ".config" / "user-dirs.dirs";
    return {};
}

// A file name no picture has yet: the product name and the moment, numbered when taken.
fs::path FreshName(const fs::path& folder)
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H-%M-%S", &local);
    std::string product = engine::Application::productName();
    // A slash would split the name into folders. The cast matters where char is signed: the bytes
    // of accented letters would be negative there, count as below 0x20 and be replaced.
    for (char& c : product)
        if (c == '/' || c == '\0' || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    if (product.empty() || product == "." || product == "..")
        product = "Screenshot";
    const std::string base = product + " " + stamp;
    fs::path path = folder / (base + ".png");
    std::error_code error;
    // symlink_status looks at the link itself, so a dangling link also counts as taken. The second
    // picture within a second gets " (2)", the next " (3)"; the bound makes the loop end.
    for (int n = 2; fs::exists(fs::symlink_status(path, error)) && n < 1000; ++n)
        path = folder / (base + " (" + std::to_string(n) + ").png");
    return path;
}

engine::Ref<engine::GameObject>& Toast()
{
    static engine::Ref<engine::GameObject> toast;
    return toast;
}

// The sandbox's word to the player, at the bottom of the screen, for a few seconds.
void ShowToast(const std::string& message, bool failed)
{
    if (auto* old = Toast().get())
        engine::Object::Destroy(old);
    // Neither the canvas nor the plate takes the pointer, so the message does not swallow taps
    // meant for the game beneath.
    auto* canvas = ui::Canvas(NativeShare::ToastName, {.sortingOrder = ToastSortingOrder, .receivesPointer = false});
    engine::GameObject* root = canvas->gameObject();
    engine::Object::DontDestroyOnLoad(root);
    auto* plate = ui::Panel(canvas->transform(), "Plate", ui::Frame::At(ui::anchors::Bottom, {1000, 300}, {0, 220}),
                            {.fill = failed ? Color::FromBytes(120, 24, 24) : Color::FromBytes(24, 28, 40),
                             .radius = 30,
                             .outlineWidth = 4,
                             .outlineColor = Color::FromBytes(255, 214, 120)});
    plate->raycastTarget(false);
    ui::Label(plate->transform(), "Mark", ui::Frame::At(ui::anchors::Top, {960, 60}, {0, -14}), "SANDBOX SHARE",
              {.size = 30, .color = Color::FromBytes(255, 214, 120), .bold = true});
    ui::Label(plate->transform(), "Message", ui::Frame::Fill({.left = 30, .right = 30, .top = 70, .bottom = 20}),
              message, {.size = 34, .color = Color::white(), .minSize = 18});
    Toast() = root;
    // The timer holds its own toast and does not look at Toast(). With messages at 0 s and 3 s,
    // the timer at 4 s finds the first one gone and leaves the second up until 7 s.
    const engine::Ref<engine::GameObject> ref(root);
    SandboxScheduler::After(NativeShare::ToastSeconds, [ref] {
        if (auto* object = ref.get())
            engine::Object::Destroy(object);
    });
}

} // namespace

// Lines for other keys are skipped, but a malformed assignment rejects the whole text at once,
// even after a good one.
fs::path NativeShare::ParseUserDirs(const std::string& text, const std::string& home)
{
    std::istringstream lines(text);
    std::string line;
    fs::path found;
    while (std::getline(lines, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        // The key must be the first thing on the line, so a commented-out assignment does not
        // match. The npos test has to come first, because compare throws on a start past the end.
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0)
            continue;
        std::string value = line.substr(start + key.size());
        // getline removes the newline alone, so a file with CRLF endings still has a '\r' here,
        // which would hide the closing quote.
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
            value.pop_back();
        // The file's own format: a double-quoted path that starts with $HOME/ or /.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            return {};
        value = value.substr(1, value.size() - 2);
        // Escapes are not interpreted, so a value that has one is refused rather than read
        // wrongly.
        if (value.find('"') != std::string::npos || value.find('\\') != std::string::npos)
            return {};
        // The slash is part of the test: "$HOMEWORK/x" is not expanded and fails the absolute-path
        // check below. The 5 further down is the length of "$HOME".
        if (value == "$HOME" || value.starts_with("$HOME/")) {
            if (home.empty() || home[0] != '/')
                return {};
            value = home + value.substr(5);
        }
        if (value.empty() || value[0] != '/')
            return {};
        found = fs::path(value); // the last assignment wins, as in a shell
    }
    return found;
}

// The first two sources count only if their folder exists. The data folder is returned unchecked,
// which is why Share tests the result again.
fs::path NativeShare::PicturesFolder()
{
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && env[0] == '/' && IsFolder(env))
        return env;
    if (const fs::path file = UserDirsFile(); !file.empty()) {
        const ReadOutcome read = ReadSmallFile(file);
        const char* home = std::getenv("HOME");
        if (read.text) {
            const fs::path pictures = ParseUserDirs(*read.text, home ? home : "");
            // A pictures folder that is the home folder itself means the user has none.
            if (IsFolder(pictures) && !(home && fs::path(home) == pictures))
                return pictures;
        }
    }
    return engine::Application::persistentDataPath();
}

void NativeShare::Share(ShareRequest request, std::function<void(const ShareResult&)> onComplete)
{
    ShareResult result;
    // Empty means success so far; otherwise it holds the end of the sentence "Could not share:
    // ...".
    std::string problem;
    if (!request.screenshot) {
        problem = "there is no picture of the screen to save";
    } else {
        const fs::path folder = PicturesFolder();
        if (!IsFolder(folder)) {
            problem = "there is no folder for pictures";
        } else {
            const fs::path path = FreshName(folder);
            problem = engine::ScreenCapture::SaveAsPng(*request.screenshot, path.string());
            if (problem.empty())
                result.picture = path;
        }
    }

    if (!problem.empty()) {
        // Nothing else changes: the clipboard keeps what it had.
        result.message = "Could not share: " + problem + ".";
        engine::Log::Warning(std::string(Prefix) + result.message);
    } else {
        result.shared = true;
        // With no text there is nothing to copy: the clipboard is left alone and textCopied is
        // true. A failed copy leaves shared true, since the picture is saved.
        result.textCopied = request.text.empty() || engine::Clipboard::SetText(request.text);
        result.message = "Picture saved to " + result.picture.string() +
                         (request.text.empty() ? std::string(".")
                          : result.textCopied ? std::string(". The text is on the clipboard.")
                                              : std::string(". The text could not be put on the clipboard."));
        engine::Log::Info(std::string(Prefix) + result.message);
    }
    ShowToast(result.message, !result.shared);
    // Even a delay of 0 goes through the scheduler, to keep the completion out of this call. The
    // result is captured by value because the local is gone by then.
    if (onComplete)
        SandboxScheduler::After(0, [onComplete = std::move(onComplete), result] { onComplete(result); });
}

} // namespace sdk::share
