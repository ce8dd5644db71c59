#pragma once
// The sandbox behind both ad networks (DirectNet.h, MediationNet.h): what they have in common.
//
// - Answers come later. Initialisations and loads complete after a delay of real time (the
//   "ads" section of sandbox.json sets them, SandboxSettings.h); a failure written there makes
//   a load fail instead: a string fails every one, a list fails one load per entry, in order,
//   then lets them through.
// - Callbacks come the way the real SDKs send them: on a worker thread of the sandbox, never on
//   the main thread and never inside the call that asked. The game moves them to its main
//   thread itself.
// - What the player sees is drawn over the game on canvases of their own, kept across scene
//   loads, and marked as a test ad with the network, the kind of ad and whether it was asked
//   for as a personalised one: a banner strip at the top or the bottom; a full-screen
//   interstitial or app-open ad with a close button; a rewarded video that counts down and can
//   be closed early (skipped) or, once the count has run out, closed as watched to the end.
//
// Main thread only, except Flush.

#include <string>

namespace sdk::ads {

class SandboxAds {
public:
    SandboxAds() = delete;

    static constexpr double DefaultInitDelay = 0.5;
    static constexpr double DefaultLoadDelay = 1.0;
    static constexpr double DefaultVideoSeconds = 5.0;

    // Canvas names of the banner strip and of the full-screen ad; under the full-screen one,
    // "Ad/Board/Close" closes it and "Ad/Board/Label" says what it is.
    static constexpr const char* BannerName = "SandboxBanner";
    static constexpr const char* FullScreenName = "SandboxAd";
    static constexpr const char* TestAdMark = "TEST AD";
    static constexpr const char* PersonalisedText = "personalised";
    static constexpr const char* NonPersonalisedText = "non-personalised";

    // Waits until every callback handed to the worker has been delivered. For tests, which
    // step the clock by hand and want to know what has arrived.
    static void Flush();

    // The banner strip: shown, at the top, and its text.
    static bool bannerShown();
    static bool bannerAtTop();
    static std::string bannerText();

    // The open full-screen ad and its text (empty when none is open).
    static bool fullScreenOpen();
    static std::string fullScreenText();
    // Seconds the open rewarded video still runs; 0 once it has run out or for other ads.
    static double videoSecondsLeft();
    // Presses its close button.
    static void CloseFullScreen();
};

} // namespace sdk::ads
