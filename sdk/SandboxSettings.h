#pragma once
// The one settings file of the sandbox services: "sandbox.json" in the app's data folder. QA
// and tests put it there to make the simulated platform services misbehave; without it every
// service behaves like a healthy one. It is read whenever a service starts an operation that
// it affects, so it can be changed while the game runs. A file that cannot be read or parsed,
// a section that is not an object and a field of the wrong kind are each reported with one
// warning naming the file and the field, and that part falls back to its default.
//
//     {
//       "purchasing": {
//         "initDelay": 1.0,             // seconds before the store answers an initialisation
//         "initThrows": 0,              // how many initialisation calls are refused at once
//                                       // (they throw), counted from the start of the run
//         "initFailures": ["AppNotKnown"],
//                                       // one failure per initialisation, in order, then
//                                       // success; a single name fails every one. Names:
//                                       // PurchasingUnavailable, NoProductsAvailable, AppNotKnown
//         "purchaseFailure": "PaymentDeclined",
//                                       // what Buy on the purchase sheet ends in instead of a
//                                       // purchase: PurchasingUnavailable, ExistingPurchasePending,
//                                       // ProductUnavailable, SignatureInvalid, UserCancelled,
//                                       // PaymentDeclined, DuplicateTransaction, Unknown
//         "unavailableProducts": ["coins_huge"],
//                                       // listed by the store but not for sale
//         "restoreDelay": 0.5,          // seconds before a restore answers
//         "restoreFailure": "No connection"
//                                       // every restore fails with this error text
//       },
//       "consent": {
//         "region": "EEA",              // "EEA" (the default): the player must be asked and
//                                       // privacy options are offered; "Other": neither
//         "updateDelay": 0.3,           // seconds before a consent update or form load answers
//         "updateFailure": "No network",     // the consent-information update fails so
//         "formLoadFailure": "No form",      // loading the consent form fails so
//         "formShowFailure": "Cannot show",  // showing a consent or options form fails so
//         "callbackThread": "worker"    // "worker" (the default, as the real service):
//                                       // completions arrive on a worker thread; "main": in a frame
//       },
//       "ads": {
//         "initDelay": 0.5,             // seconds before an ad network's initialisation answers
//         "loadDelay": 1.0,             // seconds before a load answers
//         "videoSeconds": 5,            // how long a rewarded video runs before it counts as watched
//                                       // (each of the three may also be set per network)
//         "directNet": {                // failures: a name fails every call, a list one call
//                                       // per entry, in order, then lets them through
//           "initFailure": "InternalError",   // Unknown, InternalError, InvalidArgument,
//                                             // AdBlockerDetected
//           "bannerFailure": "NoFill",        // loads: Unknown, InitializeFailed, InternalError,
//           "interstitialFailure": ["NoFill"],//   InvalidArgument, NoFill, Timeout
//           "rewardedFailure": "Timeout",
//           "showFailure": "NotReady"         // shows: NotReady, VideoPlayerError, NoConnection, ...
//         },
//         "mediationNet": {             // failures are the error message the load ends in
//           "bannerFailure": "No fill",
//           "interstitialFailure": "No fill",
//           "rewardedFailure": "Network Error",
//           "appOpenFailure": ["No fill"]
//         }
//       }
//     }

#include <nlohmann/json.hpp>

#include <string_view>

namespace sdk {

class SandboxSettings {
public:
    SandboxSettings() = delete;
    static constexpr const char* FileName = "sandbox.json";

    // The named section as an object; an empty object when the file is missing or bad.
    static nlohmann::json Section(std::string_view name);
    // The same for the file's text; `source` names it in the warnings.
    static nlohmann::json SectionOf(std::string_view text, std::string_view name, std::string_view source);
};

} // namespace sdk
