#pragma once
// What the ad managers share about the SDKs they talk to.

#include <functional>

namespace GameAdsSystem {

// SDK callbacks arrive on the SDK's own threads. This hands `job` to the main-thread job queue
// (GameMainThread); with no live queue, a call on the main thread runs at once and one from
// another thread is dropped (logged), since nothing else may touch game state there.
void RunOnMainThread(std::function<void()> job);

// Whether the next ad may be asked for as a personalised one: the privacy configuration says
// so once this run's consent flow has ended with the player's yes (or with consent not
// required). No answer yet, a no, a failed flow or no privacy configuration at all: a
// non-personalised ad. Main thread only.
bool PersonalisedAdsAllowed();

} // namespace GameAdsSystem
