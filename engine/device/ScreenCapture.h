#pragma once
// Pictures of the screen for the game (share images, blurred backdrops). The backend that draws
// frames provides them; without one (headless runs) there is nothing to capture. Main thread only.

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Texture;

class ScreenCapture final {
public:
    ScreenCapture() = delete;

    // Gives the last frame shown as an RGBA texture, or null when it has none.
    using Provider = std::function<std::shared_ptr<Texture>()>;

    // The last frame the backend showed (drawn after the previous frame's updates), as a new
    // texture the caller owns; null when no backend draws frames or none was shown yet.
    static std::shared_ptr<Texture> CaptureScreenshotAsTexture();

    // Writes the texture as a PNG file. The picture goes to a new file beside `path` that
    // replaces it only once every byte is written and the file closed, so a full disk never
    // leaves a cut-short picture behind (nor spoils an older one). Only a regular file or a new
    // name is written: anything else at `path` (a device, a FIFO, a link, a folder) is refused
    // and left as it is. Empty on success, else what went wrong.
    static std::string SaveAsPng(const Texture& texture, const std::string& path);

    // Why SaveAsPng would refuse `path` as it stands now ("/dev/full is a device, not a regular
    // file ..."); empty when it is a regular file or nothing is there yet.
    static std::string PngTargetProblem(const std::string& path);

    // Installed by a drawing backend; an empty provider removes it.
    static void SetProvider(Provider provider);
};

} // namespace engine
