#pragma once
// The lobby: the machine tiles, the bonus wheel button and the scene data of its list and
// bottom bar. A tile's toggle launches its machine through the machine's loading screen; the
// tile of the machine played last is selected again when the lobby opens, without launching it.
//
// Scene data: wheel, themesContent (the parent of the tiles). A tile: data, image, playButton,
// imageOffset, and a toggle on the tile's object.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class Sprite;
class Transform;
} // namespace engine

class RCBonusWheel;

// What the lobby knows of one machine.
struct RCGameBackData {
    std::string sceneName; // the machine's loading scene
    std::shared_ptr<engine::Sprite> sprite;
    std::int32_t experience = 0; // not read by the game
};

class RCGameBack final : public engine::Behaviour {
public:
    std::shared_ptr<const RCGameBackData> data;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Button> playButton;
    float imageOffset = 0;

protected:
    // Shows the tile's picture at its pixel size, `imageOffset` up from the middle.
    void Start() override;
};

// The lobby's list of machines; scene data only.
class RCLobbyScrollView final : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<const RCGameBackData>> scenes;
    engine::Ref<engine::GameObject> sceneBoard;
    engine::Ref<engine::GameObject> comingSoon;
};

// The lobby's bottom bar; scene data only.
class RCLobbyBottom final : public engine::Behaviour { };

class RCGameLobby final : public engine::Behaviour {
public:
    engine::Ref<RCBonusWheel> wheel;
    engine::Ref<engine::Transform> themesContent;

    // A tile's toggle: launches the tile's machine while the toggle is on.
    void OnPlay(engine::GameObject* sender);
    // The wheel button.
    void OnWheel();
    // A machine that is not available yet.
    void OnComingSoon();

    bool onload() const { return _onload; }

protected:
    void Start() override;

private:
    bool _onload = true;
};
