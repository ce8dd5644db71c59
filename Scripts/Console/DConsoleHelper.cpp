/*
 * Forwards each message to DConsole when the caller's flag is set; with the flag clear a call does
 * nothing at all.
 */
#include "Console/DConsoleHelper.h"

#include "Console/DConsole.h"

void DConsoleHelper::LogDebug(std::string_view message, bool debugMode)
{
    if (debugMode)
        DConsole::Log(message);
}

void DConsoleHelper::LogWarningDebug(std::string_view message, bool debugMode)
{
    if (debugMode)
        DConsole::LogWarning(message);
}

void DConsoleHelper::LogErrorDebug(std::string_view message, bool debugMode)
{
    if (debugMode)
        DConsole::LogError(message);
}
