#pragma once
// An image of the Ruby Crown screen that shows another sprite while free games run.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class Image;
class Sprite;
} // namespace engine

class RCReels;

class RCRCFreeGameInterface : public engine::Behaviour {
public:
    std::shared_ptr<engine::Sprite> freeGameSprite;
    engine::Ref<RCReels> reels;

    virtual void FreeGameValueChanged(bool value);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<engine::Sprite> _gamePlaySprite;
    engine::Ref<engine::Image> _image;
};
