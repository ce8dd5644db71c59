#pragma once
// Which way the next loading screen takes the player: into a machine, or back to the lobby.

enum class RCLoadingState : int { In = 0, Out = 1 };
