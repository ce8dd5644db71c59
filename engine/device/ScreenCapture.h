#pragma once
// Pictures of the screen for the game (share images, blurred backdrops). The backend that draws
// frames provides them; without one (headless runs) there is nothing to capture. Main thread only.

#include <functional>
#include <memory>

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

    // Installed by a drawing backend; an empty provider removes it.
    static void SetProvider(Provider provider);
};

} // namespace engine
