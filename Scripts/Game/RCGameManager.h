#pragma once
// The game manager: kept across scene loads; sets the frame rate, opens the store page and
// holds the expanding-wild switch.

#include "Game/Config.h"

#include "engine/core/Component.h"

#include <string>

class RCGameManager final : public engine::Behaviour {
public:
    static inline engine::Ref<RCGameManager> instance;

    bool expandWild = false;
    std::string androidAppLink = Config::StoreLink();
    std::string iosAppLink = Config::iosAppLink;
    std::string supportEmail = Config::supportEmail;

    // Opens the store page; an action for a rate button.
    void Rate();

protected:
    void Awake() override;
};
