#include "SlotUI/OpenUrl.h"

#include "engine/device/Application.h"

void OpenUrl::Openurl(const std::string& Urlname)
{
    // The opener refuses, with a warning, anything but a well-formed web or mail link.
    engine::Application::OpenURL(Urlname);
}
