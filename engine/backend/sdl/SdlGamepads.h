#pragma once
// The game controllers SDL knows (its game-controller layer maps each model's buttons to one
// layout), fed to Input. Controllers plugged in before the start arrive as "added" events too,
// so hot-plugging and the first scan are one path. Main thread only.

#include <map>

struct _SDL_GameController;
union SDL_Event;

namespace engine {

class SdlGamepads final {
public:
    // Starts SDL's game-controller subsystem when `scan` (a window); without it (no joystick
    // support here, or offscreen) no controller is found, yet events handed in still count.
    explicit SdlGamepads(bool scan);
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // True when the event was a controller's.
    bool Handle(const SDL_Event& event);
    int count() const { return static_cast<int>(_open.size()); }

private:
    bool _started = false;
    std::map<int, _SDL_GameController*> _open; // by joystick instance id
};

} // namespace engine
