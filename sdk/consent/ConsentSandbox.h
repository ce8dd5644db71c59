#pragma once
// The sandbox behind the consent service (Consent.h). Its "consent" section of sandbox.json
// (see SandboxSettings.h) says where the player is and what fails:
//
//     "consent": {
//       "region": "EEA",            // "EEA" (the default): consent is required and privacy
//                                   // options are offered; "Other": neither is
//       "updateDelay": 0.3,         // seconds before an update answers
//       "updateFailure": "No network",   // the update fails with this message
//       "formLoadFailure": "No form",    // loading the consent form fails with this message
//       "formShowFailure": "Cannot show",// showing a form fails with this message
//       "callbackThread": "worker"  // "worker" (the default): completions arrive on a worker
//                                   // thread, as from the real service; "main": in a frame
//     }
//
// A debug geography in the request overrides the region, as on the real service.
//
// The player's answer is kept in "sandbox_consent.json" of the data folder, so it survives a
// restart and goes with Reset. The forms are drawn over everything (even the purchase sheet)
// on a canvas kept across scene loads, headed by a plate saying it is a sandbox form.

#include "sdk/consent/Consent.h"

namespace engine {
class GameObject;
}

namespace sdk::consent {

class ConsentSandbox final {
public:
    ConsentSandbox() = delete;

    static constexpr const char* FormName = "Sandbox Consent Form";
    static constexpr const char* AnswerFileName = "sandbox_consent.json";
    static constexpr const char* SandboxMark = "SANDBOX CONSENT FORM - TEST ONLY";
    static constexpr const char* ConsentTitle = "Your privacy";
    static constexpr const char* OptionsTitle = "Privacy options";
    static constexpr const char* AgreeCaption = "Agree";
    static constexpr const char* DeclineCaption = "Decline";
    static constexpr double DefaultUpdateDelay = 0.3;
    static constexpr int FormSortingOrder = 32100;

    // The open form's root object, or null.
    static engine::GameObject* openForm();
    // Completions still to be delivered, worker threads still running included.
    static std::size_t pendingCallbacks();
    // Waits for the worker threads that delivered completions to finish.
    static void JoinWorkers();
};

} // namespace sdk::consent
