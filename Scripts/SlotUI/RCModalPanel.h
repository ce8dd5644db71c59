#pragma once
// A modal panel (the info panels and the settings panel). While one is open the game is paused:
// the time scale is 0 and the sounds are paused, until the last open panel closes. Its own
// fades and scale run on unscaled time, so it still animates. While open it is on the back
// stack: Escape closes the panel on top.
//
// Scene data: duration (seconds of the board scale), board (carries a canvas group); the
// panel's own object carries the dimming background image and a canvas group.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

#include <functional>

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
} // namespace engine

class RCModalPanel : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    float duration = 0.3f;
    engine::Ref<engine::GameObject> board;

    bool active() const { return _active; }
    void active(bool value);
    // Input on or off; the game paused (time scale 0, sounds paused) while any panel is on.
    void CanvasStatus(bool on);

    // Opens over a background dimmed to `alpha`.
    virtual void Appear(float alpha = 0.75f);
    // Scales the board away and fades out; `completion` runs when the background has faded.
    void Disappear(Action completion);
    // The close button: closes and unpauses the game.
    void OnClose();

    void Scale(engine::Ease ease);
    void AlphaBackground(float value);
    void AlphaBoard(float value);
    // Fades `image` to `value` in `time` seconds of real time; a fade-in starts from 0.
    int Alpha(engine::Image* image, float value, float time);

protected:
    void Awake() override;
    void OnDestroy() override;

    engine::Ref<engine::Image> _background;
    engine::Ref<engine::CanvasGroup> _canvas;
    int _scaleId = 0;
    int _alphaId = 0;
    int _alphaBoardId = 0;
    bool _active = false;

private:
    // On or off the back stack.
    void Track(bool open);
};
