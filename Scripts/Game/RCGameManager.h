#pragma once
// The game manager: kept across scene loads; sets the frame rate and opens the store page.

#include "Game/Config.h"

#include "engine/core/Component.h"

#include <string>

class RCGameManager final : public engine::Behaviour {
public:
    static inline engine::Ref<RCGameManager> instance;

    std::string androidAppLink = Config::StoreLink();
    std::string iosAppLink = Config::iosAppLink;
    std::string supportEmail = Config::supportEmail;

    // Opens the store page; an action for a rate button.
    void Rate();

protected:
    void Awake() override;
};
