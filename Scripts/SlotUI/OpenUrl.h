#pragma once
// A link button: opens the address it is given in the system browser or mail client.

#include "engine/core/Component.h"

#include <string>

class OpenUrl final : public engine::Behaviour {
public:
    void Openurl(const std::string& Urlname);
};
