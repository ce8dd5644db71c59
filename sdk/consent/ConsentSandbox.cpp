/*
 * Plays the consent service locally: settings decide the region, the delays and the failures, and
 * the player's answer is kept in a file. Completions go through Later, which waits on the
 * scheduler, runs any state change on the main thread, and only then calls back on a worker thread
 * or in that frame. An update has to succeed before a form can be loaded or privacy options shown,
 * as both are refused while the statuses are Unknown. Answering a form stores the choice, settles
 * the status and schedules the completion.
 */
#include "sdk/consent/ConsentSandbox.h"

#include "sdk/SandboxFiles.h"
#include "sdk/SandboxScheduler.h"
#include "sdk/SandboxSettings.h"
#include "sdk/consent/ConsentFormView.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include "engine/core/JsonReader.h"

#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace sdk::consent {

namespace {

using nlohmann::json;
constexpr const char* Prefix = "[Sandbox Consent] ";

enum class Region { EEA, Other };

struct Settings {
    Region region = Region::EEA;
    double updateDelay = ConsentSandbox::DefaultUpdateDelay;
    std::optional<std::string> updateFailure;
    std::optional<std::string> formLoadFailure;
    std::optional<std::string> formShowFailure;
    bool workerThread = true;
};

void Warn(const std::string& field, const std::string& problem)
{
    engine::Log::Warning(std::string(Prefix) + SandboxSettings::FileName + ": consent." + field + ": " + problem +
                         "; using its default");
}

// A missing or null field means no failure and is silent. An empty text or another type also means
// no failure, but is warned about.
std::optional<std::string> Message(const json& section, const char* field)
{
    const auto it = section.find(field);
    if (it == section.end() || it->is_null())
        return std::nullopt;
    if (it->is_string() && !it->get<std::string>().empty())
        return it->get<std::string>();
    Warn(field, "not a non-empty text");
    return std::nullopt;
}

// Starts from the defaults and overwrites only fields that hold a valid value, so one bad field
// costs a warning and leaves the others in force.
Settings ReadSettings()
{
    const json section = SandboxSettings::Section("consent");
    Settings s;
    if (const auto it = section.find("region"); it != section.end()) {
        if (it->is_string() && (*it == "EEA" || *it == "Other"))
            s.region = *it == "EEA" ? Region::EEA : Region::Other;
        else
            Warn("region", "not \"EEA\" or \"Other\"");
    }
    // Both ends are allowed: 0 and 3600 are taken, while -1, 3601 or "2" keep the default delay.
    if (const auto it = section.find("updateDelay"); it != section.end()) {
        if (it->is_number() && it->get<double>() >= 0 && it->get<double>() <= 3600)
            s.updateDelay = it->get<double>();
        else
            Warn("updateDelay", "not a number of seconds from 0 to 3600");
    }
    s.updateFailure = Message(section, "updateFailure");
    s.formLoadFailure = Message(section, "formLoadFailure");
    s.formShowFailure = Message(section, "formShowFailure");
    if (const auto it = section.find("callbackThread"); it != section.end()) {
        if (it->is_string() && (*it == "worker" || *it == "main"))
            s.workerThread = *it == "worker";
        else
            Warn("callbackThread", "not \"worker\" or \"main\"");
    }
    return s;
}

// What the service knows. Main thread only; worker threads only run completions.
struct State {
    ConsentStatus status = ConsentStatus::Unknown;
    PrivacyOptionsRequirementStatus options = PrivacyOptionsRequirementStatus::Unknown;
    std::optional<ConsentChoice> choice; // read from the answer file on first use
    engine::Ref<engine::GameObject> form;
    // Set at the click, while the form object still exists for its closing animation; openForm
    // uses it to stop counting that form as open.
    bool formAnswered = false;
    // Goes up in Later and down when the delay has passed, before the completion runs.
    std::size_t scheduled = 0; // completions waiting in the scheduler
};

State& Get()
{
    static State state;
    return state;
}

struct Worker {
    std::thread thread;
    // Shared with the thread itself, which sets it as its last step.
    std::shared_ptr<std::atomic<bool>> done;
};

struct Workers {
    std::mutex mutex;
    std::vector<Worker> threads;
    // Completions now on worker threads; atomic because workers lower it while the main thread
    // reads it.
    std::atomic<std::size_t> running{0};

    // A run that ends without a reset still waits for its completions to return.
    ~Workers()
    {
        for (Worker& w : threads)
            if (w.thread.joinable())
                w.thread.join();
    }
};

Workers& Threads()
{
    static Workers workers;
    return workers;
}

// --- the answer on disk ----------------------------------------------------------------------

ConsentChoice ReadChoice()
{
    const ReadOutcome read = ReadSmallFile(DataFile(ConsentSandbox::AnswerFileName));
    if (read.missing)
        return ConsentChoice::None;
    // The file is there but could not be read. The player counts as unanswered, which at worst
    // means asking once more.
    if (!read.text) {
        engine::Log::Warning(std::string(Prefix) + read.error + "; the player will be asked again");
        return ConsentChoice::None;
    }
    json root;
    try {
        root = engine::ParseJson(*read.text);
    } catch (const engine::JsonError&) {
        // Reported below as holding no answer.
    }
    // A file that failed to parse leaves `root` null, so it ends at the same warning as an object
    // with no "choice" or an unknown one.
    const auto it = root.is_object() ? root.find("choice") : root.end();
    if (it != root.end() && *it == "Agreed")
        return ConsentChoice::Agreed;
    if (it != root.end() && *it == "Declined")
        return ConsentChoice::Declined;
    engine::Log::Warning(std::string(Prefix) + ConsentSandbox::AnswerFileName +
                         " holds no answer; the player will be asked again");
    return ConsentChoice::None;
}

// Reads the file once and then answers from memory, so None is remembered too and does not cause
// another read.
ConsentChoice Choice()
{
    State& s = Get();
    if (!s.choice)
        s.choice = ReadChoice();
    return *s.choice;
}

void StoreChoice(ConsentChoice choice)
{
    Get().choice = choice;
    const auto path = DataFile(ConsentSandbox::AnswerFileName);
    if (choice == ConsentChoice::None) {
        // With the error code, removing a file that was never written does not throw.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        return;
    }
    // Kept in memory even when the disk refuses it: this run honours the answer.
    const std::string error = WriteFileDurably(path, json{{"choice", ChoiceName(choice)}}.dump() + "\n");
    if (!error.empty())
        engine::Log::Warning(std::string(Prefix) + "the answer could not be kept: " + error);
}

// --- delivering completions --------------------------------------------------------------------

void JoinAll()
{
    // The list is taken out under the lock and joined outside it, so the mutex is not held during
    // the wait. This blocks the calling thread, so a completion must not itself wait for that
    // thread.
    std::vector<Worker> threads;
    {
        std::lock_guard lock(Threads().mutex);
        threads.swap(Threads().threads);
    }
    for (Worker& w : threads)
        w.thread.join();
}

// Runs `completion` later: after `delay` seconds the sandbox decides (`decide`, main thread),
// then the completion runs on a worker thread or in that frame, as the settings say.
void Later(double delay, std::function<void()> decide, std::function<void()> completion)
{
    // Counted from the request on, so pendingCallbacks covers the whole delay.
    ++Get().scheduled;
    SandboxScheduler::After(delay, [decide = std::move(decide), completion = std::move(completion)] {
        --Get().scheduled;
        if (decide)
            decide();
        if (!completion)
            return;
        // The thread is chosen when the delay has passed, not when the operation was asked for.
        if (!ReadSettings().workerThread) {
            completion();
            return;
        }
        Workers& w = Threads();
        std::lock_guard lock(w.mutex);
        // Threads that have returned are joined as new ones start, so a long run keeps few.
        std::erase_if(w.threads, [](Worker& old) {
            // Joining a thread that still runs would hold up the main thread, and erasing one
            // unjoined would end the program, since std::thread terminates when destroyed while
            // joinable.
            if (!old.done->load())
                return false;
            old.thread.join();
            return true;
        });
        // Raised before the thread starts, so the count cannot drop below zero when a completion
        // returns quickly.
        ++w.running;
        auto done = std::make_shared<std::atomic<bool>>(false);
        // `done` is set after the completion has returned, so a later join hardly waits. Capturing
        // `w` by reference works because Workers is static and joins its threads before its
        // members go.
        w.threads.push_back({std::thread([completion, done, &w] {
                                 completion();
                                 --w.running;
                                 done->store(true);
                             }),
                             done});
    });
}

// Codes used here: 1 for a failed update, 2 for loading a form, 3 for showing one, 4 for showing
// the same form twice, 5 for privacy options before an update.
FormError Error(int code, std::string message) { return FormError{code, std::move(message)}; }

// Asks the options status rather than the consent status, because the latter moves from Required
// to Obtained after an answer while this one stays Required.
bool Required() { return Get().options == PrivacyOptionsRequirementStatus::Required; }

// Opens a form; the completion follows the player's answer.
void ShowForm(const detail::FormText& text, ErrorCallback onDismissed)
{
    State& s = Get();
    const Settings settings = ReadSettings();
    // Refusals go through Later with no delay, so even they never call back inside the call that
    // asked.
    if (settings.formShowFailure) {
        Later(0, nullptr, [onDismissed, message = *settings.formShowFailure] { onDismissed(Error(3, message)); });
        return;
    }
    if (ConsentSandbox::openForm()) {
        Later(0, nullptr, [onDismissed] { onDismissed(Error(3, "another consent form is already showing")); });
        return;
    }
    // Cleared before the new form opens. The previous one may still be closing, but its own
    // handler holds its root and destroys it, so replacing `form` does not leave it behind.
    s.formAnswered = false;
    // The choice and the status are settled before the completion is scheduled, so a caller that
    // then asks CanRequestAds sees the new answer. Where consent is not required the status stays
    // NotRequired and only the choice changes. Closing uses `st.form`, which is set by then
    // because a click comes after OpenConsentForm has returned.
    s.form = detail::OpenConsentForm(text, [onDismissed](bool agreed) {
        State& st = Get();
        st.formAnswered = true;
        StoreChoice(agreed ? ConsentChoice::Agreed : ConsentChoice::Declined);
        if (Required())
            st.status = ConsentStatus::Obtained;
        detail::CloseConsentForm(st.form.get());
        Later(0, nullptr, [onDismissed] { onDismissed(std::nullopt); });
    });
}

detail::FormText ConsentText()
{
    return {ConsentSandbox::ConsentTitle,
            "This game and its ad partners would like to use your device's advertising identifier to show "
            "ads chosen for you.\n\nAgree, and ads may be personalised. Decline, and you still see ads, "
            "but not personalised ones.\n\nYou can change your answer at any time under Settings, "
            "Privacy options."};
}

detail::FormText OptionsText()
{
    // Picks the sentence for the present state. With no answer yet, a player in a region without
    // required consent reads that ads are personalised unless declined; elsewhere the same None
    // reads as not answered yet.
    const ConsentChoice choice = Choice();
    if (!Required()) {
        // No consent is owed here: ads are personalised until the player declines.
        const std::string now = choice == ConsentChoice::Declined ? "You declined personalised ads."
                                                                  : "Ads are personalised unless you decline.";
        return {ConsentSandbox::OptionsTitle,
                now + "\n\nAds in this game may be chosen for you with your device's advertising identifier. "
                      "Decline, and you still see ads, but not personalised ones. Agree, and they may be "
                      "personalised again."};
    }
    const std::string now = choice == ConsentChoice::Agreed     ? "You agreed to personalised ads."
                            : choice == ConsentChoice::Declined ? "You declined personalised ads."
                                                                : "You have not answered yet.";
    return {ConsentSandbox::OptionsTitle,
            now + "\n\nAgree, and ads may be personalised with your device's advertising identifier. "
                  "Decline, and you still see ads, but not personalised ones."};
}

class SandboxConsentForm final : public ConsentForm {
public:
    void Show(ErrorCallback onDismissed) override
    {
        // Calling an empty std::function throws, so a missing callback becomes one that does
        // nothing.
        if (!onDismissed)
            onDismissed = [](std::optional<FormError>) { };
        if (_shown) {
            Later(0, nullptr, [onDismissed] { onDismissed(Error(4, "this consent form was already shown")); });
            return;
        }
        // Set before the attempt, so a form whose showing failed is used up as well and a new one
        // has to be loaded.
        _shown = true;
        ShowForm(ConsentText(), std::move(onDismissed));
    }

private:
    bool _shown = false;
};

// Registered for its side effect; the variable is not read. Workers are joined first so that no
// completion is still running when the state is cleared. The answer file stays, and the next
// Choice reads it again.
[[maybe_unused]] const bool consentResets = engine::Engine::JoinReset([] {
    JoinAll();
    Get() = State{};
});

} // namespace

const char* StatusName(ConsentStatus status)
{
    switch (status) {
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::Obtained: return "Obtained";
    case ConsentStatus::Unknown: break;
    }
    return "Unknown";
}

const char* StatusName(PrivacyOptionsRequirementStatus status)
{
    switch (status) {
    case PrivacyOptionsRequirementStatus::NotRequired: return "NotRequired";
    case PrivacyOptionsRequirementStatus::Required: return "Required";
    case PrivacyOptionsRequirementStatus::Unknown: break;
    }
    return "Unknown";
}

// "Agreed" and "Declined" are also what StoreChoice writes and ReadChoice compares with, so
// changing a spelling here makes kept answers unreadable.
const char* ChoiceName(ConsentChoice choice)
{
    switch (choice) {
    case ConsentChoice::Agreed: return "Agreed";
    case ConsentChoice::Declined: return "Declined";
    case ConsentChoice::None: break;
    }
    return "None";
}

void ConsentInformation::Update(const ConsentRequestParameters& parameters, ErrorCallback onComplete)
{
    if (!onComplete)
        onComplete = [](std::optional<FormError>) { };
    const Settings settings = ReadSettings();
    // A failed update leaves the statuses as they were, so an earlier success in this run still
    // counts.
    if (settings.updateFailure) {
        Later(settings.updateDelay, nullptr, [onComplete, message = *settings.updateFailure] {
            onComplete(Error(1, message));
        });
        return;
    }
    // A debug geography overrides the region from the settings: region "EEA" with NotEEA gives
    // false, while Disabled keeps true.
    bool required = settings.region == Region::EEA;
    if (parameters.consentDebugSettings) {
        const DebugGeography geography = parameters.consentDebugSettings->debugGeography;
        if (geography != DebugGeography::Disabled)
            required = geography == DebugGeography::EEA;
    }
    Later(
        settings.updateDelay,
        [required] {
            // Runs on the main thread before the completion. For example, a required region with a
            // kept "Declined" gives Obtained, since declining is an answer too; with no kept
            // answer it gives Required.
            State& s = Get();
            s.options = required ? PrivacyOptionsRequirementStatus::Required : PrivacyOptionsRequirementStatus::NotRequired;
            if (!required)
                s.status = ConsentStatus::NotRequired;
            else
                s.status = Choice() == ConsentChoice::None ? ConsentStatus::Required : ConsentStatus::Obtained;
        },
        [onComplete] { onComplete(std::nullopt); });
}

ConsentStatus ConsentInformation::consentStatus() { return Get().status; }

PrivacyOptionsRequirementStatus ConsentInformation::privacyOptionsRequirementStatus() { return Get().options; }

ConsentChoice ConsentInformation::consentChoice() { return Choice(); }

// Says whether ads may be requested, not whether they may be personalised: after Declined it is
// still true, and consentChoice tells the two apart.
bool ConsentInformation::CanRequestAds()
{
    const ConsentStatus status = Get().status;
    return status == ConsentStatus::NotRequired || status == ConsentStatus::Obtained;
}

void ConsentInformation::Reset()
{
    State& s = Get();
    s.status = ConsentStatus::Unknown;
    s.options = PrivacyOptionsRequirementStatus::Unknown;
    // Also sets the remembered choice to None, so the next question is answered from memory
    // without reading the file.
    StoreChoice(ConsentChoice::None);
}

void ConsentForm::Load(LoadCallback onComplete)
{
    if (!onComplete)
        onComplete = [](std::shared_ptr<ConsentForm>, std::optional<FormError>) { };
    const Settings settings = ReadSettings();
    // Checked before the status, so a configured failure is what the caller gets even when no
    // update has run.
    if (settings.formLoadFailure) {
        Later(settings.updateDelay, nullptr, [onComplete, message = *settings.formLoadFailure] {
            onComplete(nullptr, Error(2, message));
        });
        return;
    }
    // Only Unknown is refused; a form can also be loaded when consent is NotRequired or already
    // Obtained.
    if (Get().status == ConsentStatus::Unknown) {
        Later(0, nullptr, [onComplete] {
            onComplete(nullptr, Error(2, "consent information must be updated before a form is loaded"));
        });
        return;
    }
    Later(settings.updateDelay, nullptr, [onComplete] { onComplete(std::make_shared<SandboxConsentForm>(), std::nullopt); });
}

void ConsentForm::ShowPrivacyOptionsForm(ErrorCallback onDismissed)
{
    if (!onDismissed)
        onDismissed = [](std::optional<FormError>) { };
    // Offered everywhere once the service knows where the player is.
    if (Get().options == PrivacyOptionsRequirementStatus::Unknown) {
        Later(0, nullptr, [onDismissed] {
            onDismissed(Error(5, "consent information must be updated before privacy options are shown"));
        });
        return;
    }
    ShowForm(OptionsText(), std::move(onDismissed));
}

// Null when no form was opened, when it has been answered, or when its object is gone. ShowForm
// relies on this to allow a new form while the last one is still closing.
engine::GameObject* ConsentSandbox::openForm()
{
    const State& s = Get();
    return s.formAnswered ? nullptr : s.form.get();
}

// Adds completions still waiting for their delay to those running on workers. A completion run on
// the main thread leaves the count as soon as its delay has passed.
std::size_t ConsentSandbox::pendingCallbacks() { return Get().scheduled + Threads().running.load(); }

// Waits only for threads already started; completions still in the scheduler are not hurried or
// dropped.
void ConsentSandbox::JoinWorkers() { JoinAll(); }

} // namespace sdk::consent
