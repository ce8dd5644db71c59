/*
 * Requests 60 frames per second once the manager's registration succeeds, and opens the Android
 * store link on request.
 */
#include "Game/RCGameManager.h"

#include "Game/Singleton.h"

#include "engine/core/Time.h"
#include "engine/device/Application.h"

void RCGameManager::Awake()
{
    if (!RegisterKeptInstance(instance, this))
        return;
    engine::Time::targetFrameRate(60);
}

void RCGameManager::Rate() { engine::Application::OpenURL(androidAppLink); }
