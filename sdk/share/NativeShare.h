#pragma once
// The phone's share sheet: share a screenshot with a title and a text. Main thread only; the
// completion runs later, on the main thread, never inside the call.
//
// This platform has no share sheet, so the sandbox does what a desktop player can use: it saves
// the screenshot as a PNG in the player's pictures folder (the XDG pictures folder from the
// environment or user-dirs.dirs, else the app's data folder), puts the text on the clipboard,
// and tells the player on screen where the picture went. A failure (no folder, a full disk, no
// picture) is said on screen too and changes nothing else.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Texture;
}

namespace sdk::share {

struct ShareRequest {
    std::shared_ptr<engine::Texture> screenshot; // may be null: nothing to save
    std::string title;
    std::string text;
};

struct ShareResult {
    bool shared = false;
    std::filesystem::path picture; // where the picture was saved, when it was
    bool textCopied = false;
    std::string message;           // what the player was told
};

class NativeShare final {
public:
    NativeShare() = delete;

    static constexpr const char* ToastName = "Sandbox Share Message";
    static constexpr double ToastSeconds = 4.0;

    static void Share(ShareRequest request, std::function<void(const ShareResult&)> onComplete = {});

    // The folder a shared picture goes to: $XDG_PICTURES_DIR, else XDG_PICTURES_DIR of
    // $XDG_CONFIG_HOME/user-dirs.dirs (or ~/.config/user-dirs.dirs), else the data folder.
    static std::filesystem::path PicturesFolder();
    // Reads XDG_PICTURES_DIR from user-dirs.dirs text ("$HOME/Pictures" with $HOME expanded);
    // empty when it is missing, relative or malformed.
    static std::filesystem::path ParseUserDirs(const std::string& text, const std::string& home);
};

} // namespace sdk::share
