#pragma once
// The sandbox networks' shared parts: the callback worker, the settings and the drawn ads.

#include <functional>
#include <string>

namespace sdk::ads::detail {

// Runs `callback` on the sandbox's worker thread, after every callback handed over before it.
void Deliver(std::function<void()> callback);

// The "ads" section of sandbox.json for one network ("directNet", "mediationNet").
struct NetworkSettings {
    double initDelay = 0.5;
    double loadDelay = 1.0;
    double videoSeconds = 5.0;
};
NetworkSettings ReadNetworkSettings(const char* network);
// The failure the next operation of this kind ("initFailure", "bannerFailure", ...) is to end
// in, or empty to let it succeed. Each call counts as one operation of the kind.
std::string NextFailure(const char* network, const char* field);

enum class FullScreenKind { Interstitial, Rewarded, AppOpen };

// Opens the full-screen ad; `closed(watchedToEnd)` runs on the main thread when the player
// closes it (watchedToEnd: a rewarded video whose count ran out). False when one is open.
bool OpenFullScreen(const std::string& network, FullScreenKind kind, bool personalised, double videoSeconds,
                    std::function<void(bool watchedToEnd)> closed);
bool FullScreenOpen();

// Shows the network's banner strip (replacing the one shown), or removes it when it is that
// network's.
void ShowBanner(const std::string& network, bool top, bool personalised);
void HideBanner(const std::string& network);

} // namespace sdk::ads::detail
