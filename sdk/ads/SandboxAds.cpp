/*
 * Does the work that the simulated ad networks share: it draws banners and full-screen ads, reads
 * their delays and failures from the settings, and delivers callbacks on one worker thread in the
 * order they were posted. What is on screen is kept in one record and the failure counts in one
 * map. An engine reset first waits for the worker to run dry and then clears both. Only the
 * worker's queue is locked, so drawing, closing and asking for failures belong on a single thread.
 */
#include "sdk/ads/SandboxAds.h"
#include "sdk/ads/SandboxAdsDetail.h"

#include "sdk/SandboxSettings.h"

#include "uikit/Kit.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>

namespace sdk::ads {

namespace ui = uikit;
using engine::Color;

namespace detail {

namespace {

constexpr const char* Prefix = "[SandboxAds] ";
constexpr int BannerSortingOrder = 30000;
// Above the banner's order, so an open ad covers a banner that is still up.
constexpr int FullScreenSortingOrder = 31000;

// One thread that delivers callbacks in the order they were handed over.
class Worker {
public:
    // Callbacks still queued are run before the join returns, because Run leaves only once the
    // queue is empty. The flag is set under the lock so that the worker cannot miss it between
    // testing its condition and going to sleep.
    ~Worker()
    {
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        if (_thread.joinable())
            _thread.join();
    }

    // The first post starts the thread. Testing and starting under the lock keeps two posters from
    // both doing so; the new thread then blocks on the mutex until this one lets go.
    void Post(std::function<void()> callback)
    {
        {
            std::lock_guard lock(_mutex);
            if (!_thread.joinable())
                _thread = std::thread([this] { Run(); });
            _queue.push_back(std::move(callback));
        }
        _wake.notify_all();
    }

    // Waits until nothing is queued and nothing is running. Never call it from a delivered
    // callback: _busy stays true until that callback returns, so the wait could not end.
    void Flush()
    {
        std::unique_lock lock(_mutex);
        _idle.wait(lock, [this] { return _queue.empty() && !_busy; });
    }

private:
    void Run()
    {
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
            // The wait ends on a stop or on work, so an empty queue here means stop. With work
            // left, the loop goes on even after a stop.
            if (_queue.empty())
                return;
            auto callback = std::move(_queue.front());
            _queue.pop_front();
            // Set before unlocking, or Flush could see the emptied queue and return while the
            // callback is still running. The callback itself runs unlocked, so it may post more.
            _busy = true;
            lock.unlock();
            // An exception that left the thread's function would end the whole process, so it is
            // logged and the next callback still gets its turn.
            try {
                callback();
            } catch (const std::exception& e) {
                engine::Log::Error(std::string(Prefix) + "a callback threw: " + e.what());
            } catch (...) {
                engine::Log::Error(std::string(Prefix) + "a callback threw");
            }
            lock.lock();
            _busy = false;
            if (_queue.empty())
                _idle.notify_all();
        }
    }

    // Guards the queue, both flags and the start of the thread. _wake is for the worker, _idle for
    // Flush.
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _queue;
    bool _busy = false;
    bool _stop = false;
    std::thread _thread;
};

Worker& TheWorker()
{
    static Worker worker;
    return worker;
}

// How many operations of each kind have asked for their failure, by "network.field".
std::map<std::string, std::size_t>& FailureCounts()
{
    static std::map<std::string, std::size_t> counts;
    return counts;
}

void BadField(const std::string& field, const std::string& problem)
{
    engine::Log::Warning(std::string(Prefix) + SandboxSettings::FileName + ": ads." + field + ": " + problem +
                         "; using its default");
}

// A number of seconds from 0 to an hour, read from the network's section or else the shared one.
double ReadSeconds(const nlohmann::json& shared, const nlohmann::json& own, const char* network, const char* field,
                   double fallback)
{
    double value = fallback;
    auto read = [&](const nlohmann::json& section, const std::string& where) {
        const auto it = section.find(field);
        if (it == section.end())
            return;
        if (it->is_number() && it->get<double>() >= 0 && it->get<double>() <= 3600)
            value = it->get<double>();
        else
            BadField(where, "not a number of seconds from 0 to 3600");
    };
    // The shared value is read first and the network's own second, so the own one wins. A bad
    // value changes nothing: with 2 shared and -1 of its own, the network gets a warning and keeps
    // 2.
    read(shared, field);
    read(own, std::string(network) + "." + field);
    return value;
}

nlohmann::json NetworkSection(const nlohmann::json& shared, const char* network)
{
    const auto it = shared.find(network);
    if (it == shared.end())
        return nlohmann::json::object();
    if (!it->is_object()) {
        BadField(network, "not an object");
        return nlohmann::json::object();
    }
    return *it;
}

// Everything drawn, so that a reset or a close can find it again.
struct Drawn {
    engine::Ref<engine::GameObject> banner;
    bool bannerTop = false;
    std::string bannerNetwork;
    std::string bannerText;
    engine::Ref<engine::GameObject> fullScreen;
    std::string fullScreenText;
};

Drawn& Screen()
{
    static Drawn drawn;
    return drawn;
}

// The count of a rewarded video, on real time: a paused game still plays its ad.
class VideoClock final : public engine::Behaviour {
public:
    // Seconds still to watch. The close handler takes 0 as watched to the end.
    double remaining = 0;
    engine::Ref<engine::Text> count;
    engine::Ref<engine::Text> closeCaption;

protected:
    void Update() override
    {
        // Once the count has run out nothing more happens, so the caption change and the log line
        // below come once per video.
        if (remaining <= 0)
            return;
        remaining = std::max(0.0, remaining - engine::Time::unscaledDeltaTime());
        // Adding 0.999 before cutting off the fraction rounds up: 4.2 s left reads 5, and exactly
        // 5 also reads 5.
        if (auto* text = count.get())
            text->text(remaining > 0 ? "Reward in " + std::to_string(static_cast<int>(remaining + 0.999)) + " s"
                                     : "Reward earned");
        if (remaining <= 0) {
            if (auto* caption = closeCaption.get())
                caption->text("Close");
            engine::Log::Info("[SandboxAds] The video is over: closing it now earns the reward");
        }
    }
};

std::string KindName(FullScreenKind kind)
{
    switch (kind) {
    case FullScreenKind::Interstitial: return "interstitial";
    case FullScreenKind::Rewarded: return "rewarded video";
    case FullScreenKind::AppOpen: return "app-open ad";
    }
    return "ad";
}

// The same text is drawn on the ad and kept in the screen record, so the text queries report what
// the player sees.
std::string Mark(const std::string& network, const std::string& kind, bool personalised)
{
    return std::string(SandboxAds::TestAdMark) + " · " + network + " " + kind + " · " +
           (personalised ? SandboxAds::PersonalisedText : SandboxAds::NonPersonalisedText);
}

// Registered during static initialisation. The flush blocks the resetting thread until the
// callbacks have returned, so a callback must not wait for that thread. With the counts cleared, a
// list of failures starts again at its first entry.
const bool joined = engine::Engine::JoinReset([] {
    // Callbacks still on their way belong to the run that is ending.
    TheWorker().Flush();
    FailureCounts().clear();
    Screen() = Drawn{};
});

} // namespace

void Deliver(std::function<void()> callback)
{
    (void)joined;
    TheWorker().Post(std::move(callback));
}

NetworkSettings ReadNetworkSettings(const char* network)
{
    // Read once for all three fields, so they come from the same state of the file.
    const nlohmann::json shared = SandboxSettings::Section("ads");
    const nlohmann::json own = NetworkSection(shared, network);
    NetworkSettings s;
    s.initDelay = ReadSeconds(shared, own, network, "initDelay", SandboxAds::DefaultInitDelay);
    s.loadDelay = ReadSeconds(shared, own, network, "loadDelay", SandboxAds::DefaultLoadDelay);
    s.videoSeconds = ReadSeconds(shared, own, network, "videoSeconds", SandboxAds::DefaultVideoSeconds);
    return s;
}

std::string NextFailure(const char* network, const char* field)
{
    // Counted before the settings are looked at, so calls without a configured failure count too.
    // With ["NoFill"], the first call has index 0 and fails; the second has index 1, past the end,
    // and goes through. A list added to the file after two calls is therefore entered at its third
    // entry.
    const std::size_t index = FailureCounts()[std::string(network) + "." + field]++;
    // NetworkSection returns a copy, so `own` outlives the temporary section it was taken from.
    const nlohmann::json own = NetworkSection(SandboxSettings::Section("ads"), network);
    const auto it = own.find(field);
    if (it == own.end() || it->is_null())
        return {};
    const std::string where = std::string(network) + "." + field;
    if (it->is_string())
        return it->get<std::string>();
    if (it->is_array()) {
        if (index >= it->size())
            return {};
        const auto& entry = (*it)[index];
        if (entry.is_string())
            return entry.get<std::string>();
        // A null entry is a deliberate gap in the list: that one call goes through without a
        // warning.
        if (!entry.is_null())
            BadField(where, "entry " + std::to_string(index) + " is not a text");
        return {};
    }
    BadField(where, "neither a text nor a list of texts");
    return {};
}

bool OpenFullScreen(const std::string& network, FullScreenKind kind, bool personalised, double videoSeconds,
                    std::function<void(bool watchedToEnd)> closed)
{
    // One full-screen ad at a time. On false, `closed` is dropped without being called, so the
    // caller has to answer its listener itself.
    if (FullScreenOpen())
        return false;
    auto* canvas = ui::Canvas(SandboxAds::FullScreenName, {.sortingOrder = FullScreenSortingOrder});
    engine::GameObject* root = canvas->gameObject();
    engine::Object::DontDestroyOnLoad(root);

    const bool rewarded = kind == FullScreenKind::Rewarded;
    auto* modal = ui::Modal(canvas->transform(), "Ad", ui::Frame::Fill(ui::Insets::All(40)),
                            {.board = {.fill = {Color::FromBytes(28, 64, 120), Color::FromBytes(12, 22, 48)},
                                       .radius = 30,
                                       .outlineWidth = 8,
                                       .outlineColor = Color::FromBytes(255, 214, 0)},
                             .backdrop = Color(0, 0, 0, 0.92f),
                             .duration = 0.2f});
    engine::Transform* board = modal->board();
    const std::string text = Mark(network, KindName(kind), personalised);

    // The mark nobody can miss, at the top of the ad.
    ui::Panel(board, "MarkPlate", ui::Frame::At(ui::anchors::Top, {560, 130}, {0, -60}),
              {.fill = Color::FromBytes(255, 214, 0), .radius = 20});
    ui::Label(board, "Mark", ui::Frame::At(ui::anchors::Top, {540, 130}, {0, -60}), SandboxAds::TestAdMark,
              {.size = 84, .color = Color::FromBytes(20, 20, 20), .bold = true});
    ui::Label(board, "Label", ui::Frame::At(ui::anchors::Top, {940, 200}, {0, -230}), text,
              {.size = 46, .bold = true, .minSize = 26});
    ui::Panel(board, "Picture", ui::Frame::At(ui::anchors::Center, {760, 760}, {0, 40}),
              {.fill = {Color::FromBytes(250, 120, 60), Color::FromBytes(160, 40, 120)}, .radius = 60});
    ui::Label(board, "Pitch", ui::Frame::At(ui::anchors::Center, {700, 300}, {0, 40}),
              "Sandbox advertising:\nnothing is sold here", {.size = 48, .bold = true, .minSize = 28});

    // Held through a shared pointer so that all copies of the close handler empty the same
    // function; whichever runs first disarms the rest.
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(closed));
    auto* clock = rewarded ? root->AddComponent<VideoClock>() : nullptr;
    engine::Ref<VideoClock> clockRef(clock);
    const engine::Ref<engine::GameObject> rootRef(root);
    auto close = [shared, clockRef, rootRef, modal = engine::Ref<ui::ModalPanel>(modal)] {
        if (!*shared)
            return; // closed already
        // Without a clock, as for an interstitial, this is false. A rewarded video closed with 1.5
        // s left also gives false.
        const bool watched = clockRef && clockRef->remaining <= 0;
        // A moved-from std::function has no guaranteed state, so it is set to null explicitly; the
        // test at the top of the handler relies on that when the button is pressed again during
        // the closing.
        auto done = std::move(*shared);
        *shared = nullptr;
        if (auto* panel = modal.get()) {
            // The canvas is destroyed only when the panel reports that it has closed, not while it
            // is still closing.
            panel->onClosed.Subscribe(panel, [rootRef] {
                if (auto* object = rootRef.get())
                    engine::Object::Destroy(object);
            });
            panel->Close();
        } else if (auto* object = rootRef.get()) {
            engine::Object::Destroy(object);
        }
        // The record is cleared before `done` runs, so FullScreenOpen is already false and `done`
        // may open the next ad.
        Screen().fullScreen.reset();
        Screen().fullScreenText.clear();
        done(watched);
    };
    // CloseFullScreen finds this button by the path "Ad/Board/Close", so its name and the modal's
    // must match that path.
    auto* button = ui::Button(board, "Close", ui::Frame::At(ui::anchors::Bottom, {560, 140}, {0, 70}),
                              rewarded ? "Skip (no reward)" : "Close", close,
                              {.face = {.fill = {Color::FromBytes(240, 240, 244), Color::FromBytes(200, 202, 210)},
                                        .radius = 24},
                               .caption = {.size = 44, .color = Color::FromBytes(30, 30, 36), .bold = true}});
    if (clock) {
        clock->remaining = std::max(0.0, videoSeconds);
        clock->count = ui::Label(board, "Countdown", ui::Frame::At(ui::anchors::Bottom, {900, 110}, {0, 250}),
                                 "Reward in " + std::to_string(static_cast<int>(videoSeconds + 0.999)) + " s",
                                 {.size = 56, .color = Color::FromBytes(255, 214, 0), .bold = true});
        // Needs the kit's button to have a child named "Text" that carries the caption; nothing in
        // this chain tests for null.
        clock->closeCaption = button->transform()->Find("Text")->gameObject()->GetComponent<engine::Text>();
    }
    modal->Open();
    Screen().fullScreen = root;
    Screen().fullScreenText = text;
    return true;
}

bool FullScreenOpen() { return static_cast<bool>(Screen().fullScreen); }

void ShowBanner(const std::string& network, bool top, bool personalised)
{
    // Passing the network on record makes HideBanner's check succeed, so a banner goes whichever
    // network put it up. With none up, both names are empty and nothing is destroyed.
    HideBanner(Screen().bannerNetwork);
    auto* canvas = ui::Canvas(SandboxAds::BannerName, {.sortingOrder = BannerSortingOrder});
    engine::GameObject* root = canvas->gameObject();
    engine::Object::DontDestroyOnLoad(root);
    const auto anchors = top ? ui::anchors::TopStretch : ui::anchors::BottomStretch;
    auto* strip = ui::Panel(canvas->transform(), "Strip", ui::Frame::Stretch(anchors, {}, 150),
                            {.fill = {Color::FromBytes(255, 214, 0), Color::FromBytes(235, 170, 0)}, .radius = 0,
                             .outlineWidth = 4, .outlineColor = Color::FromBytes(20, 20, 20)});
    const std::string text = Mark(network, "banner", personalised);
    ui::Label(strip->transform(), "Label", ui::Frame::Fill(ui::Insets::Symmetric(30, 10)), text,
              {.size = 44, .color = Color::FromBytes(20, 20, 20), .bold = true, .minSize = 24});
    Screen().banner = root;
    Screen().bannerTop = top;
    Screen().bannerNetwork = network;
    Screen().bannerText = text;
}

void HideBanner(const std::string& network)
{
    // A network can take down only its own banner; a late hide from one whose banner has been
    // replaced does nothing.
    if (network != Screen().bannerNetwork)
        return;
    if (auto* banner = Screen().banner.get())
        engine::Object::Destroy(banner);
    Screen().banner.reset();
    Screen().bannerText.clear();
    // Cleared last, because `network` may refer to this very string, as it does when ShowBanner
    // calls.
    Screen().bannerNetwork.clear();
}

} // namespace detail

void SandboxAds::Flush() { detail::TheWorker().Flush(); }

bool SandboxAds::bannerShown() { return static_cast<bool>(detail::Screen().banner); }
// HideBanner leaves bannerTop as it was, so it means something only while a banner is shown.
bool SandboxAds::bannerAtTop() { return bannerShown() && detail::Screen().bannerTop; }
std::string SandboxAds::bannerText() { return bannerShown() ? detail::Screen().bannerText : std::string(); }

bool SandboxAds::fullScreenOpen() { return detail::FullScreenOpen(); }
std::string SandboxAds::fullScreenText()
{
    return fullScreenOpen() ? detail::Screen().fullScreenText : std::string();
}

// Gives 0 for a finished video, for an ad without a video and for no ad at all; fullScreenOpen
// tells the last case apart.
double SandboxAds::videoSecondsLeft()
{
    auto* root = detail::Screen().fullScreen.get();
    auto* clock = root ? root->GetComponent<detail::VideoClock>() : nullptr;
    return clock ? clock->remaining : 0;
}

// Raises the button's own click, so the ad closes just as if the player had pressed it, with the
// same decision about the reward.
void SandboxAds::CloseFullScreen()
{
    auto* root = detail::Screen().fullScreen.get();
    if (!root)
        return;
    if (engine::Transform* close = root->transform()->Find("Ad/Board/Close"))
        if (auto* button = close->gameObject()->GetComponent<engine::Button>())
            button->onClick.Raise();
}

} // namespace sdk::ads
