// The lobby, its rewards and the loading screens, played on the real scenes with a clock the
// test drives: every reward is checked in the coins it pays and in what the next start shows.

#include "Scripts/Game/GameTestFixture.h"

#include "content/scenes/Bootstrap.h"
#include "content/scenes/Lobby.h"

#include "Game/RCGameSettings.h"
#include "Game/RCGameStore.h"
#include "Game/RCSceneManager.h"
#include "Game/RCTimerManager.h"
#include "Game/RCUtilities.h"
#include "Lobby/RCBonusWheel.h"
#include "Lobby/RCGameLobby.h"
#include "Lobby/RCLFLoading.h"
#include "Lobby/RCLobbyDailyReward.h"
#include "Lobby/RCLobbyPresent.h"
#include "Lobby/RCLobbyWheel.h"
#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCSettingsPanel.h"
#include "SlotUI/RCSettingsPanelSmall.h"
#include "SlotUI/RCTopPanel.h"

#include "uikit/BackStack.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/device/Input.h"
#include "engine/media/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include "engine/device/PlayerPrefs.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

namespace {

// Plays the lobby and its loading screens by clicking objects found by path, then checks labels,
// scene names and the saved settings. Boot registers the scenes and runs the bootstrap until the
// lobby is active; Restart resets the engine first, so whatever a test finds afterwards was read
// back from the data folder. Two kinds of time are kept apart: Frames plays animations and waits,
// while Advance moves the clock behind rewards and countdowns, backwards for a negative value.
// Install days count from the first Boot on a data folder, so tests that need a later day go Boot,
// Advance, Restart. The wheel's geometry and turn arithmetic are checked separately from what it
// pays.
constexpr double Day = 86400;

class LobbyTest : public GameTest {
protected:
    // Starts the game (or starts it again on the same data folder): bootstrap, then the lobby.
    void Boot()
    {
        // Registration is part of each boot because Restart has reset the engine just before.
        content::RegisterGameScenes();
        // A machine in its simplest form: its top bar's lobby button is all these tests press.
        engine::SceneManager::AddScene("CrownSlots", [](engine::Scene&) {
            // Added after the game's own scenes. The loading test looks up the object "Machine",
            // which this builder creates, so this is the scene that has to open under the name.
            engine::GameObject::Create("Machine")->AddComponent<RCRCTopPanel>();
        });
        engine::SceneManager::LoadScene(content::BootstrapScene);
        Frames(3);
        // A fatal assertion ends only this helper, not the test that called it, and it needs a
        // function returning void.
        ASSERT_EQ(ActiveScene(), content::GameLobbyScene);
    }
    // A new process on the same data folder.
    void Restart()
    {
        // The reset has to come before Boot. Objects and components fetched earlier belong to the
        // old run, so tests look them up again by path afterwards.
        engine::Engine::Reset();
        Boot();
    }

    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }
    // A missing object records a failure and yields null, so the caller still has to cope with
    // null. The compile-time branch is there because a GameObject is returned as itself, while any
    // other T is looked up as a component on it.
    template <typename T = engine::GameObject> static T* Get(const std::string& path)
    {
        engine::GameObject* o = engine::GameObject::Find(path);
        EXPECT_TRUE(o) << path;
        if constexpr (std::is_same_v<T, engine::GameObject>)
            return o;
        else
            return o ? o->GetComponent<T>() : nullptr;
    }
    // The path must lead to an object with a Text component, since the result is used without a
    // null check.
    static std::string TextOf(const std::string& path) { return Get<engine::Text>(path)->text(); }
    // A click through the event system, at the middle of the object on screen.
    static void Click(const std::string& path)
    {
        auto* o = Get(path);
        ASSERT_TRUE(o);
        // Corners 0 and 2 are taken as a diagonal, so their average is the centre: (100, 40) and
        // (300, 100) give a click at (200, 70).
        const auto c = engine::RectTransform::Of(o)->GetWorldCorners();
        engine::EventSystem::current()->SimulateClick({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
    }
    static float Coins() { return RCGameSettings::instance->coins(); }

    static RCLobbyWheel* WheelButton() { return Get<RCLobbyWheel>("Canvas/Rewards/WheelButton"); }
    static bool WheelAvailable()
    {
        auto* button = Get<engine::Button>("Canvas/Rewards/WheelButton");
        return WheelButton()->enable() && button->interactable() &&
               Get<engine::Image>("Canvas/Rewards/WheelButton/SpinIt")->enabled() &&
               !engine::GameObject::Find("Canvas/Rewards/WheelButton/TimerBoard");
    }
    static RCBonusWheel* Wheel() { return Get<RCBonusWheel>("WheelCanvas/BonusWheel"); }
    static int MarkedDay(const std::string& row, int count)
    {
        int marked = -1;
        for (int i = 0; i < count; ++i)
            if (Get<engine::Toggle>(row + "/Day" + std::to_string(i + 1))->isOn()) {
                EXPECT_EQ(marked, -1) << "one day marked";
                marked = i;
            }
        return marked;
    }
    static constexpr const char* MenuPath = "Canvas/Top/Menu";
    // A press and release through Input inside one frame, as a fast trackpad tap arrives.
    void QuickTap(engine::Vector2 at)
    {
        engine::Input::BeginFrame();
        engine::Input::OnPointerMove(at.x, at.y);
        engine::Input::OnPointerButton(0, true);
        engine::Input::OnPointerButton(0, false);
        Frames(1);
        engine::Input::BeginFrame();
        Frames(20); // the menu's scale tween
    }
    static engine::GameObject* Gift() { return engine::GameObject::Find("Canvas/Rewards/Present/Spot/Gift"); }
    // An object's box on screen (any rotation), as min and max corners.
    static std::pair<engine::Vector2, engine::Vector2> ScreenBox(engine::GameObject* o)
    {
        const auto c = engine::RectTransform::Of(o)->GetWorldCorners();
        engine::Vector2 lo{c[0].x, c[0].y}, hi = lo;
        for (const auto& p : c) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        return {lo, hi};
    }
    static bool Overlap(engine::GameObject* a, engine::GameObject* b)
    {
        const auto [alo, ahi] = ScreenBox(a);
        const auto [blo, bhi] = ScreenBox(b);
        return alo.x < bhi.x && blo.x < ahi.x && alo.y < bhi.y && blo.y < ahi.y;
    }
    static bool Shown(const std::string& path)
    {
        engine::GameObject* o = engine::GameObject::Find(path);
        return o && o->activeInHierarchy();
    }

    // Opens the wheel, spins it and waits for the prize alert to have counted up.
    float SpinTheWheel()
    {
        Click("Canvas/Rewards/WheelButton");
        // Forty frames, about two thirds of a second, let the panel open before its Spin button is
        // clicked.
        Frames(40);
        Click("WheelCanvas/BonusWheel/Content/Spin");
        // Checked before any frame passes, so a click that missed the button shows up here and not
        // as a missing alert eight seconds later.
        EXPECT_TRUE(Wheel()->spinning());
        Frames(6 * 60);
        Frames(2 * 60); // the alert opens and counts its prize
        auto* alert = Get<RCLobbyWheelAlert>("AlertCanvas/WheelAlert");
        EXPECT_TRUE(alert->active());
        // Nothing has been paid at this point. The caller has to press Collect, which lets it
        // compare the coins before and after.
        return alert->reward();
    }
};

TEST_F(LobbyTest, FirstStartOffersTheWheelAtFactorOneTheGiftAndTheFirstDailyReward)
{
    Boot();
    EXPECT_TRUE(WheelAvailable());
    Click("Canvas/Rewards/WheelButton");
    Frames(40);
    EXPECT_EQ(Wheel()->multiplier(), 1);
    EXPECT_EQ(MarkedDay("WheelCanvas/BonusWheel/Content/Days", 7), 0);
    EXPECT_TRUE(Gift()) << "a box is waiting";
    EXPECT_EQ(MarkedDay("Canvas/Bottom/Days", 7), 0);
    EXPECT_TRUE(Get<engine::Button>("Canvas/Bottom/Collect")->interactable());
    EXPECT_EQ(TextOf("Canvas/Bottom/Days/Day3/Reward"), "<sprite=0> 3.50K");
    EXPECT_EQ(TextOf("Canvas/Top/Bank/Text"), "2.50K");
}

TEST_F(LobbyTest, ASpinPaysPrizeTimesTheDayFactorAndLocksTheWheelForADayAcrossARestart)
{
    Boot();
    Advance(5 * Day + 60);
    Restart();
    const float before = Coins();
    const float shown = SpinTheWheel();
    EXPECT_EQ(Wheel()->multiplier(), 6) << "install day 5 of 7 marks";
    EXPECT_EQ(MarkedDay("WheelCanvas/BonusWheel/Content/Days", 7), 5);
    EXPECT_FLOAT_EQ(shown, Wheel()->reward() * 6);
    EXPECT_EQ(TextOf("AlertCanvas/WheelAlert/BoardHolder/Board/Reward"), "<sprite=0> " + std::to_string(int(shown)));
    // Where the wheel stopped is the prize paid.
    const float angle = std::fmod(-Wheel()->wheel->localEulerAngles().z, 360.0f);
    const int under = static_cast<int>(std::lround((360.0f - angle) / RCBonusWheel::SegmentAngle)) % 14;
    EXPECT_FLOAT_EQ(RCBonusWheel::Prizes[under], Wheel()->reward());

    Click("AlertCanvas/WheelAlert/BoardHolder/Board/Layout/Collect");
    Click("AlertCanvas/WheelAlert/BoardHolder/Board/Layout/Collect");
    EXPECT_FLOAT_EQ(Coins(), before + shown) << "paid once";
    Frames(60);
    EXPECT_FALSE(Get<RCBonusWheelAnimation>("WheelCanvas/BonusWheel")->active());
    EXPECT_FALSE(WheelAvailable());
    // Locked from the moment the wheel started turning, a day less the fraction of a second that
    // carries the prize.
    EXPECT_EQ(TextOf("Canvas/Rewards/WheelButton/TimerBoard/TimerLabel"), "23:59:59");

    Advance(3600);
    Restart();
    EXPECT_FALSE(WheelAvailable()) << "still locked in the next run";
    EXPECT_EQ(TextOf("Canvas/Rewards/WheelButton/TimerBoard/TimerLabel"), "22:59:59");
    EXPECT_FLOAT_EQ(Coins(), before + shown);
    Advance(23 * 3600);
    Frames(2);
    EXPECT_TRUE(WheelAvailable()) << "a day after collecting";
    Frames(1);
    EXPECT_FALSE(RCGameSettings::instance->data.timers.Contains("wheel")) << "the stopped timer is gone";
}

TEST_F(LobbyTest, TheDayFactorFollowsTheInstallDays)
{
    struct Case {
        double days;
        int factor;
        int mark;
    };
    // Day 7 starts the cycle again; a clock set before the install counts as the first day,
    // not as a factor of zero or less that would pay nothing.
    for (const Case c : {Case{5, 6, 5}, Case{7, 1, 0}, Case{13, 7, 6}, Case{-3, 1, 0}}) {
        // The factor is the install day modulo 7, plus one: 5 gives 6, 7 gives 1 and 13 gives 7.
        // The mark is the same value without the one.
        SCOPED_TRACE(c.days);
        Boot();
        Advance(c.days * Day + 60);
        Restart();
        Click("Canvas/Rewards/WheelButton");
        Frames(40);
        EXPECT_EQ(Wheel()->multiplier(), c.factor);
        EXPECT_EQ(MarkedDay("WheelCanvas/BonusWheel/Content/Days", 7), c.mark);
        // Puts the clock back where this case began, so the shifts do not add up over the loop.
        Advance(-c.days * Day - 60);
        engine::Engine::Reset();
        // Without the settings file the next Boot is a new install, and its day count starts at
        // zero again.
        std::filesystem::remove(dataDir / RCGameSettings::FileName);
    }
}

// Rewards are timed on the latest time the game has seen, which a clock set back or forth does
// not move: setting the clock back and forth (in the game or between runs) unlocks nothing, and
// each reward comes once per period of time really passed.
TEST_F(LobbyTest, ClockTricksUnlockNoRewardEarlyAndPayNoneTwice)
{
    struct Trick {
        const char* what;
        std::function<void()> play;
    };
    const Trick tricks[] = {
        {"back a day and forward again, restarting in between",
         [this] {
             SetClockBy(-Day);
             Restart();
             SetClockBy(Day);
             Restart();
         }},
        {"back a day and forward again while the game runs",
         [this] {
             SetClockBy(-Day);
             Frames(2);
             SetClockBy(Day);
             Frames(2);
         }},
        {"back three years, then a restart", [this] {
             SetClockBy(-3 * 365 * Day);
             Restart();
         }},
        {"ahead a day while the game runs", [this] {
             SetClockBy(Day);
             Frames(2);
         }},
    };
    for (const Trick& trick : tricks) {
        SCOPED_TRACE(trick.what);
        Boot();
        Advance(5 * Day + 60);
        Restart();
        SpinTheWheel();
        Click("AlertCanvas/WheelAlert/BoardHolder/Board/Layout/Collect");
        Frames(70);
        Click("Canvas/Rewards/Present/Spot/Gift");
        Click("Canvas/Bottom/Collect");
        Frames(20); // the opened box fades away
        const float paid = Coins();

        trick.play();
        Frames(2);
        EXPECT_FALSE(WheelAvailable());
        EXPECT_FALSE(Gift());
        EXPECT_FALSE(Get<engine::Button>("Canvas/Bottom/Collect")->interactable());
        Click("Canvas/Bottom/Collect");
        EXPECT_FLOAT_EQ(Coins(), paid) << "nothing is paid again";

        // The gift after half an hour really passed, the wheel and the daily reward after a day.
        Advance(30 * 60 + 1);
        Frames(2);
        EXPECT_TRUE(Gift());
        EXPECT_FALSE(WheelAvailable());
        Advance(Day);
        Restart();
        EXPECT_TRUE(WheelAvailable());
        EXPECT_TRUE(Get<engine::Button>("Canvas/Bottom/Collect")->interactable());

        engine::Engine::Reset();
        std::filesystem::remove(dataDir / RCGameSettings::FileName);
    }
}

// A clock that was ahead and is put right again locks no reward for longer than its period: the
// game's time goes on from the latest it saw, the machine's up time counting, and across a
// reboot the device clock's forward moves.
TEST_F(LobbyTest, AClockAheadAtTheFirstStartLocksNoRewardForLongerThanItsPeriod)
{
    for (const bool reboot : {false, true}) {
        SCOPED_TRACE(reboot ? "with a reboot" : "on the same boot");
        SetClockBy(3 * 365 * Day);
        Boot();
        SpinTheWheel();
        Click("AlertCanvas/WheelAlert/BoardHolder/Board/Layout/Collect");
        Frames(70);
        Click("Canvas/Bottom/Collect");
        SetClockBy(-3 * 365 * Day);
        if (reboot)
            Reboot();
        Restart();
        EXPECT_FALSE(WheelAvailable());
        EXPECT_FALSE(Get<engine::Button>("Canvas/Bottom/Collect")->interactable());
        Advance(Day);
        Restart();
        EXPECT_TRUE(WheelAvailable()) << "a day later, not three years";
        EXPECT_TRUE(Get<engine::Button>("Canvas/Bottom/Collect")->interactable());

        engine::Engine::Reset();
        std::filesystem::remove(dataDir / RCGameSettings::FileName);
        std::filesystem::remove(dataDir / engine::PlayerPrefs::FileName);
    }
}

// The prize is drawn and the wheel locked as it starts turning; quitting before collecting (while
// it turns, or with the prize alert open) wins no second turn, and the prize is paid, once, at
// the next start.
TEST_F(LobbyTest, TheWheelsPrizeIsFixedAsItStartsTurningAndAQuitBeforeCollectingPaysItAtTheNextStart)
{
    for (const int framesBeforeQuitting : {30, 8 * 60}) {
        SCOPED_TRACE(framesBeforeQuitting);
        Boot();
        Advance(2 * Day + 60);
        Restart();
        const float before = Coins();
        Click("Canvas/Rewards/WheelButton");
        Frames(40);
        Click("WheelCanvas/BonusWheel/Content/Spin");
        Frames(2);
        const float prize = Wheel()->reward() * 3;
        const RCTimerData* lock = RCGameSettings::instance->data.timers.Find("wheel");
        ASSERT_TRUE(lock) << "locked as it turns";
        EXPECT_EQ(lock->startDate, now);
        Frames(framesBeforeQuitting);
        EXPECT_FLOAT_EQ(Coins(), before);

        Restart();
        EXPECT_FLOAT_EQ(Coins(), before + prize) << "paid at the next start";
        EXPECT_FALSE(WheelAvailable()) << "no second turn";
        Restart();
        EXPECT_FLOAT_EQ(Coins(), before + prize) << "once";
        Advance(Day);
        Restart();
        EXPECT_TRUE(WheelAvailable());
        EXPECT_FLOAT_EQ(Coins(), before + prize);

        engine::Engine::Reset();
        std::filesystem::remove(dataDir / RCGameSettings::FileName);
    }
    // Collected as usual, nothing more comes at the next start.
    Boot();
    const float before = Coins();
    const float shown = SpinTheWheel();
    Click("AlertCanvas/WheelAlert/BoardHolder/Board/Layout/Collect");
    Frames(60);
    Restart();
    EXPECT_FLOAT_EQ(Coins(), before + shown);
}

TEST_F(LobbyTest, TheWheelArtPutsSegmentIUnderThePointerAtIStepsOfTheTurn)
{
    Boot();
    Click("Canvas/Rewards/WheelButton");
    Frames(40);
    auto* wheel = Wheel()->wheel.get();
    const auto pointer = Get("WheelCanvas/BonusWheel/Content/Pointer")->transform()->position();
    const auto centre = wheel->position();
    for (int i = 0; i < RCBonusWheel::SegmentCount; ++i) {
        // After any number of whole turns.
        wheel->localEulerAngles({0, 0, i * RCBonusWheel::SegmentAngle - 5 * 360.0f});
        // The nearest segment is found from the positions on screen, so the art is tested
        // independently of the arithmetic that picks the prize.
        int nearest = -1;
        float best = std::numeric_limits<float>::max();
        for (int s = 0; s < RCBonusWheel::SegmentCount; ++s) {
            const auto p = Get("WheelCanvas/BonusWheel/Content/Wheel/Segment" + std::to_string(s) + "/Prize")->transform()->position();
            // The direction from the centre, compared with the pointer's.
            const float a = std::atan2(p.x - centre.x, p.y - centre.y), b = std::atan2(pointer.x - centre.x, pointer.y - centre.y);
            // The remainder folds the difference into plus or minus half a turn. Directions 3.1
            // and -3.1 are 6.2 apart as numbers but only 0.08 apart on the circle.
            const float d = std::abs(std::remainder(a - b, 2 * 3.14159265f));
            if (d < best)
                best = d, nearest = s;
        }
        EXPECT_EQ(nearest, i);
        EXPECT_EQ(TextOf("WheelCanvas/BonusWheel/Content/Wheel/Segment" + std::to_string(nearest) + "/Prize"),
                  RCUtilities::FormatNumber(RCBonusWheel::Prizes[i]));
    }
}

TEST_F(LobbyTest, NoPrizeLabelReadsUpsideDownWhereverTheWheelStands)
{
    Boot();
    Click("Canvas/Rewards/WheelButton");
    Frames(40);
    auto* wheel = Wheel()->wheel.get();
    const auto centre = wheel->position();
    // Every landing angle, and angles between them as the wheel turns.
    for (float angle = -5 * 360.0f; angle < -4 * 360.0f; angle += RCBonusWheel::SegmentAngle / 3) {
        wheel->localEulerAngles({0, 0, angle});
        Frames(1);
        for (int s = 0; s < RCBonusWheel::SegmentCount; ++s) {
            auto* label = Get("WheelCanvas/BonusWheel/Content/Wheel/Segment" + std::to_string(s) + "/Prize");
            const auto c = engine::RectTransform::Of(label)->GetWorldCorners();
            const engine::Vector2 line{c[3].x - c[0].x, c[3].y - c[0].y};
            const float length = std::hypot(line.x, line.y);
            // A line that runs right to left is upside down; straight up or down reads.
            EXPECT_GE(line.x, -0.05f * length) << "segment " << s << " at " << angle;
            // Still along its segment's radius.
            const auto p = label->transform()->position();
            const engine::Vector2 radial{p.x - centre.x, p.y - centre.y};
            EXPECT_NEAR(std::abs(line.x * radial.x + line.y * radial.y), length * std::hypot(radial.x, radial.y),
                        0.01f * length * std::hypot(radial.x, radial.y))
                << "segment " << s << " at " << angle;
        }
    }
}

TEST_F(LobbyTest, TheWheelsPrizeStaysInSightWhereItLandedWhileItsAlertIsOpen)
{
    Boot();
    EXPECT_FALSE(Shown("WheelCanvas/BonusWheel/Content/Landed")) << "nothing marked before a turn";
    SpinTheWheel();
    const int landed = Wheel()->landedIndex();
    ASSERT_GE(landed, 0);
    EXPECT_EQ(RCBonusWheel::Prizes[static_cast<std::size_t>(landed)], Wheel()->reward());
    EXPECT_TRUE(Shown("WheelCanvas/BonusWheel/Content/Landed"));
    const std::string prize = "WheelCanvas/BonusWheel/Content/Wheel/Segment" + std::to_string(landed) + "/Prize";
    EXPECT_EQ(TextOf(prize), RCUtilities::FormatNumber(Wheel()->reward()));
    // The label under the pointer, clear of everything the alert puts on screen.
    auto* label = Get(prize);
    const auto pointer = Get("WheelCanvas/BonusWheel/Content/Pointer")->transform()->position();
    EXPECT_NEAR(label->transform()->position().x, pointer.x, 1.0f);
    for (const char* part : {"AlertCanvas/WheelAlert/Ribbon", "AlertCanvas/WheelAlert/TitleHolder",
                             "AlertCanvas/WheelAlert/BoardHolder/Board"})
        EXPECT_FALSE(Overlap(label, Get(part))) << part;
    EXPECT_FALSE(Get("AlertCanvas/WheelAlert")->GetComponent<engine::Image>()) << "nothing dims the wheel";

    Click("AlertCanvas/WheelAlert/BoardHolder/Board/Layout/Collect");
    Frames(60);
    Advance(Day);
    Frames(2);
    Click("Canvas/Rewards/WheelButton");
    Frames(40);
    EXPECT_FALSE(Shown("WheelCanvas/BonusWheel/Content/Landed")) << "a new opening marks nothing";
    EXPECT_EQ(Wheel()->landedIndex(), -1);
}

TEST_F(LobbyTest, ATurnEndsOnTheDrawnSegment)
{
    for (const float start : {0.0f, -1774.3f, 33.0f})
        for (int i : {0, 6, 13}) {
            // TurnAmount gives the turn to add to the current angle, not the final angle. The
            // starts cover a fresh wheel, one that has already turned almost five times, and one
            // turned the other way.
            const float end = start + RCBonusWheel::TurnAmount(5, i, start);
            // remainder gives a signed distance to the nearest whole turn, so an end a hair below
            // a multiple of 360 still counts as close to 0.
            EXPECT_NEAR(std::remainder(end - i * RCBonusWheel::SegmentAngle, 360.0f), 0, 1e-3) << start << " " << i;
            EXPECT_LT(end - start, -4 * 360.0f) << "about five turns clockwise, however far it turned before";
            EXPECT_GT(end - start, -6 * 360.0f);
        }
}

TEST_F(LobbyTest, ThePresentPaysOnceAcrossVisitsAndIsReadyAfterItsHalfHour)
{
    Boot();
    ASSERT_TRUE(Gift());
    Frames(70); // it has jumped in
    const float before = Coins();
    Click("Canvas/Rewards/Present/Spot/Gift");
    Click("Canvas/Rewards/Present/Spot/Gift");
    // The payment comes with the start of the countdown, not inside the click, so a couple of
    // frames have to run first.
    Frames(2);
    EXPECT_FLOAT_EQ(Coins(), before + 2500) << "paid once, as the countdown starts";
    Frames(20);
    EXPECT_FALSE(Gift()) << "the opened box is gone";
    EXPECT_EQ(TextOf("Canvas/Rewards/Present/BarTrack/Timer"), "30:00");

    // Leaving and coming back during the countdown pays nothing more.
    engine::SceneManager::LoadScene(content::GameLobbyScene);
    // The lobby is built anew here without a restart, so the present has to pick up the running
    // countdown instead of starting over.
    Frames(3);
    EXPECT_FLOAT_EQ(Coins(), before + 2500);
    EXPECT_FALSE(Gift());
    Advance(20 * 60);
    Frames(1);
    EXPECT_EQ(TextOf("Canvas/Rewards/Present/BarTrack/Timer"), "10:00");
    // Twenty of the thirty minutes have passed, so the bar is two thirds full: it fills up while
    // the label counts down.
    EXPECT_NEAR(Get<engine::Image>("Canvas/Rewards/Present/BarTrack/Bar")->fillAmount(), 2.0f / 3, 0.01f);

    // Closed with ten minutes left, opened again eleven minutes later: a present is ready.
    Restart();
    EXPECT_FALSE(Gift());
    // Twenty minutes before closing and eleven after make 31, past the half hour, though the game
    // was not running for the last part.
    Advance(11 * 60);
    Restart();
    EXPECT_TRUE(Gift());
    EXPECT_EQ(TextOf("Canvas/Rewards/Present/BarTrack/Timer"), "");
    EXPECT_FLOAT_EQ(Coins(), before + 2500);
}

TEST_F(LobbyTest, TheGiftSaysCollectWhenReadyAndShowsWhatItPaid)
{
    Boot();
    Frames(70); // it has jumped in
    ASSERT_TRUE(Gift());
    for (const char* part : {"Canvas/Rewards/Present/Caption", "Canvas/Rewards/Present/BarTrack"})
        EXPECT_FALSE(Overlap(Gift(), Get(part))) << "the box is clear of " << part;
    EXPECT_TRUE(Shown("Canvas/Rewards/Present/BarTrack/Ready"));
    EXPECT_EQ(TextOf("Canvas/Rewards/Present/BarTrack/Ready"), "COLLECT!");
    EXPECT_FALSE(Shown("Canvas/Rewards/Present/Paid"));

    // A tap on the plate beside the box opens it too.
    const float before = Coins();
    Click("Canvas/Rewards/Present/Caption");
    Frames(2);
    EXPECT_FLOAT_EQ(Coins(), before + 2500);
    EXPECT_FALSE(Shown("Canvas/Rewards/Present/BarTrack/Ready")) << "counting down now";
    EXPECT_TRUE(Shown("Canvas/Rewards/Present/Paid"));
    EXPECT_EQ(TextOf("Canvas/Rewards/Present/Paid"), "+2.50K");
    Frames(3 * 60);
    EXPECT_FALSE(Shown("Canvas/Rewards/Present/Paid")) << "it rose and faded";
    Click("Canvas/Rewards/Present/Caption");
    Frames(2);
    EXPECT_FLOAT_EQ(Coins(), before + 2500) << "no box, nothing to open";

    // Ready again after the half hour, and again when the lobby is opened during the countdown.
    Advance(31 * 60);
    Frames(2);
    EXPECT_TRUE(Shown("Canvas/Rewards/Present/BarTrack/Ready"));
    Click("Canvas/Rewards/Present/Caption");
    Frames(2);
    Restart();
    EXPECT_FALSE(Shown("Canvas/Rewards/Present/BarTrack/Ready"));
    EXPECT_FALSE(Shown("Canvas/Rewards/Present/Paid")) << "a visit during the countdown pays nothing and shows nothing";
}

TEST_F(LobbyTest, APresentDisabledAndEnabledAgainDuringItsCountdownStillFinishesIt)
{
    Boot();
    Frames(70);
    Click("Canvas/Rewards/Present/Spot/Gift");
    Frames(20);
    const auto paid = Coins();
    auto* present = engine::GameObject::Find("Canvas/Rewards/Present");
    ASSERT_TRUE(present);
    present->SetActive(false);
    Frames(2);
    present->SetActive(true);
    Frames(2);
    Advance(31 * 60);
    Frames(3);
    EXPECT_TRUE(Gift()) << "the countdown ended in a new box";
    EXPECT_EQ(TextOf("Canvas/Rewards/Present/BarTrack/Timer"), "");
    EXPECT_EQ(Coins(), paid) << "nothing paid until it is opened";
}

TEST_F(LobbyTest, TheDailyRewardPaysTodaysTileOncePerInstallDay)
{
    Boot();
    Advance(9 * Day + 60);
    Restart();
    // Day 9 modulo 7 is 2, the tile named Day3.
    EXPECT_EQ(MarkedDay("Canvas/Bottom/Days", 7), 2) << "install day 9 of 7 tiles";
    const float before = Coins();
    Click("Canvas/Bottom/Collect");
    Click("Canvas/Bottom/Collect");
    EXPECT_FLOAT_EQ(Coins(), before + 3500) << "the third tile, once";
    EXPECT_FALSE(Get<engine::Button>("Canvas/Bottom/Collect")->interactable());
    Get<RCLobbyDailyReward>("Canvas/Bottom")->OnCollect();
    EXPECT_FLOAT_EQ(Coins(), before + 3500) << "also when the button is bypassed";

    // The clock now stands a minute short of install day 10. The 120 seconds added further down
    // carry it a minute past, so the two checks sit on either side of the boundary.
    Advance(Day - 120);
    Restart();
    EXPECT_FALSE(Get<engine::Button>("Canvas/Bottom/Collect")->interactable()) << "same install day, next run";
    // Once today's tile is collected no tile is marked until the next install day.
    EXPECT_EQ(MarkedDay("Canvas/Bottom/Days", 7), -1);
    Advance(120);
    Restart();
    EXPECT_TRUE(Get<engine::Button>("Canvas/Bottom/Collect")->interactable()) << "day 10";
    EXPECT_EQ(MarkedDay("Canvas/Bottom/Days", 7), 3);
}

TEST_F(LobbyTest, TheClaimedDayIsTickedAndTheButtonCountsDownToTheNextReward)
{
    const std::string caption = "Canvas/Bottom/Collect/Text";
    auto ticked = [] {
        int at = -1;
        for (int i = 0; i < 7; ++i)
            if (Shown("Canvas/Bottom/Days/Day" + std::to_string(i + 1) + "/Claimed"))
                at = at == -1 ? i : -2;
        return at;
    };
    Boot();
    EXPECT_EQ(ticked(), -1);
    // 13:05:12 before install day 10 begins.
    Advance(9 * Day + 10 * 3600 + 54 * 60 + 48);
    Restart();
    EXPECT_EQ(TextOf(caption), "COLLECT");
    Click("Canvas/Bottom/Collect");
    EXPECT_EQ(ticked(), 2) << "the third tile, and only it";
    EXPECT_EQ(TextOf(caption), "Next in 13:05:12");
    Advance(1.5);
    Frames(1);
    EXPECT_EQ(TextOf(caption), "Next in 13:05:11") << "live, rounded up";

    Restart();
    EXPECT_EQ(ticked(), 2) << "the next run of the same day";
    EXPECT_EQ(TextOf(caption), "Next in 13:05:11");
    EXPECT_FALSE(Get<engine::Button>("Canvas/Bottom/Collect")->interactable());

    Advance(RCLobbyDailyReward::SecondsToNextReward() - 0.25);
    Frames(1);
    EXPECT_EQ(TextOf(caption), "Next in 00:00:01");
    EXPECT_FALSE(Get<engine::Button>("Canvas/Bottom/Collect")->interactable());
    // The moment comes with the lobby open: day 10 is offered there and then.
    Advance(0.5);
    Frames(1);
    EXPECT_TRUE(Get<engine::Button>("Canvas/Bottom/Collect")->interactable());
    EXPECT_EQ(TextOf(caption), "COLLECT");
    EXPECT_EQ(MarkedDay("Canvas/Bottom/Days", 7), 3);
    EXPECT_EQ(ticked(), -1);
    const float before = Coins();
    Click("Canvas/Bottom/Collect");
    EXPECT_FLOAT_EQ(Coins(), before + 5000);
    EXPECT_EQ(ticked(), 3);
    EXPECT_EQ(TextOf(caption), "Next in 24:00:00");
}

TEST_F(LobbyTest, ACollectionWithTheClockSetAheadLocksTheRewardUntilTomorrowOnly)
{
    Boot();
    Advance(400 * Day);
    Restart();
    Click("Canvas/Bottom/Collect");
    // The clock is now on install day 2 while the saved collection says day 400. Waiting for the
    // clock to pass the saved day would lock the reward for more than a year.
    Advance(-398 * Day);
    Restart();
    EXPECT_FALSE(Get<engine::Button>("Canvas/Bottom/Collect")->interactable()) << "counted as collected today";
    Advance(Day);
    Restart();
    EXPECT_TRUE(Get<engine::Button>("Canvas/Bottom/Collect")->interactable()) << "tomorrow, not in 400 days";
}

TEST_F(LobbyTest, AMachineIsReachedAndLeftThroughItsLoadingScreenEachWaitingASecond)
{
    Boot();
    Click("Canvas/Themes/Content/RubyCrown");
    Frames(1);
    EXPECT_EQ(ActiveScene(), content::CrownLoadingScene);
    EXPECT_EQ(RCGameSettings::instance->selectedTheme(), content::CrownLoadingScene);
    EXPECT_EQ(RCLFLoading::state, RCLoadingState::In);
    Frames(57);
    EXPECT_FALSE(RCSceneManager::instance->loading()) << "waits a second first";
    Frames(5);
    EXPECT_TRUE(RCSceneManager::instance->loading());
    Frames(30);
    EXPECT_EQ(ActiveScene(), "CrownSlots");

    Get<RCRCTopPanel>("Machine")->OnLobby(content::CrownLoadingScene);
    Frames(1);
    EXPECT_EQ(ActiveScene(), content::CrownLoadingScene);
    EXPECT_EQ(RCLFLoading::state, RCLoadingState::Out);
    // The way home moves its bar from the start, on real time: a paused game does not freeze it
    // at 0.0% (the lobby button's interstitial shows over this screen).
    engine::Time::timeScale(0);
    auto* bar = Get<RCLFProgressBar>("Canvas/Progress");
    float last = bar->value();
    for (int i = 0; i < 3; ++i) {
        Frames(19);
        EXPECT_GT(bar->value(), last) << "the bar moves during the wait";
        last = bar->value();
    }
    EXPECT_NE(bar->text->text(), "0.0%");
    engine::Time::timeScale(1);
    EXPECT_FALSE(RCSceneManager::instance->loading());
    Frames(40);
    ASSERT_EQ(ActiveScene(), content::GameLobbyScene);
    Frames(30);
    EXPECT_EQ(ActiveScene(), content::GameLobbyScene) << "the restored tile does not launch";
    EXPECT_TRUE(Get<engine::Toggle>("Canvas/Themes/Content/RubyCrown")->isOn());
    EXPECT_FALSE(Get<engine::Toggle>("Canvas/Themes/Content/LuckyFarm")->isOn());

    // Tapping the selected tile plays it.
    Click("Canvas/Themes/Content/RubyCrown");
    Frames(1);
    EXPECT_EQ(ActiveScene(), content::CrownLoadingScene);
}

// The machine's art is drawn on other threads while its loading screen shows: the wait lasts
// until it is done, however long that takes, and the bar moves with it meanwhile.
TEST_F(LobbyTest, TheLoadingScreenWaitsForTheMachinesArtAndItsBarFollowsIt)
{
    Boot();
    Click("Canvas/Themes/Content/RubyCrown");
    Frames(1);
    ASSERT_EQ(ActiveScene(), content::CrownLoadingScene);
    auto* screen = Get<RCRCLoading>("Loading");
    ASSERT_TRUE(screen->preparing) << "the way in draws the machine's art";
    EXPECT_EQ(screen->preparing(), 1.0f) << "all drawn by the end of the frame";
    float drawn = 0;
    screen->preparing = [&drawn] { return drawn; };
    auto* bar = Get<RCLFProgressBar>("Canvas/Progress");
    const float waitShare = RCLFLoading::WaitSeconds / (RCLFLoading::WaitSeconds + RCLFLoading::FillSeconds);
    Frames(90);
    EXPECT_FALSE(RCSceneManager::instance->loading()) << "past the second, the art is not drawn yet";
    EXPECT_EQ(bar->value(), 0.0f);
    drawn = 0.5f;
    Frames(1);
    EXPECT_NEAR(bar->value(), waitShare * 0.5f, 1e-4f) << "the bar follows the art drawn";
    EXPECT_FALSE(RCSceneManager::instance->loading());
    drawn = 1;
    Frames(1);
    EXPECT_TRUE(RCSceneManager::instance->loading());
    Frames(5);
    EXPECT_GT(bar->value(), waitShare) << "then fills on with the load";
    Frames(40);
    EXPECT_EQ(ActiveScene(), "CrownSlots");
}

TEST_F(LobbyTest, AMachineNotInTheGameYetLeadsBackToTheLobby)
{
    Boot();
    // A build that has the lobby but not the machine yet.
    engine::SceneManager::ClearScenes();
    // Only the lobby's scenes are put back, after Boot has already opened the lobby, so the
    // loading screen finds no machine to go to.
    content::RegisterLobbyScenes();
    Click("Canvas/Themes/Content/LuckyFarm/Play");
    Frames(1);
    EXPECT_EQ(ActiveScene(), content::LuckyFarmLoadingScene);
    // Covers the one-second wait and leaves time for the way back.
    Frames(100);
    EXPECT_EQ(ActiveScene(), content::GameLobbyScene);
    EXPECT_EQ(RCGameSettings::instance->selectedTheme(), content::LuckyFarmLoadingScene);
}

TEST_F(LobbyTest, TheProgressBarClampsAndSlidesInFromTheLeft)
{
    Boot();
    Click("Canvas/Themes/Content/RubyCrown");
    Frames(2);
    auto* bar = Get<RCLFProgressBar>("Canvas/Progress");
    const float width = bar->bar->rect().width;
    // With a width of zero each expected position below would be 0 and the loop would prove
    // nothing.
    ASSERT_GT(width, 0);
    struct Case {
        float value;
        const char* text;
        float x;
    };
    // The bar sits at -width times the part still missing: 0.45 leaves 0.55 of the width off to
    // the left. NaN needs its own case because comparisons with it are false, so an ordinary clamp
    // lets it through.
    for (const Case c : {Case{1.5f, "100.0%", 0}, Case{-1, "0.0%", -width}, Case{0.45f, "45.0%", -width * 0.55f},
                         Case{std::numeric_limits<float>::quiet_NaN(), "0.0%", -width}}) {
        bar->SetValue(c.value);
        EXPECT_EQ(bar->text->text(), c.text);
        EXPECT_NEAR(bar->bar->localPosition().x, c.x, 0.01f);
    }
}

// A tap whose press and release fall in one frame, anywhere on the menu button, opens the menu;
// one on nothing closes it (the menu's "is there something under the tap" box used to sit on the
// button's right edge, so a quick tap on its left half opened and closed the menu at once).
TEST_F(LobbyTest, AQuickTapAnywhereOnTheMenuButtonOpensTheMenuAndATapOnNothingClosesIt)
{
    Boot();
    auto* menu = Get<RCSettingsPanelSmall>("Canvas/MiniSettings");
    const auto c = engine::RectTransform::Of(Get(MenuPath))->GetWorldCorners();
    const float y = (c[0].y + c[2].y) / 2;
    for (const float x : {c[0].x + 6, (c[0].x + c[2].x) / 2, c[2].x - 6}) {
        SCOPED_TRACE(x);
        QuickTap({x, y});
        EXPECT_TRUE(menu->show());
        EXPECT_TRUE(Get<engine::Toggle>(MenuPath)->isOn());
        QuickTap({x, y});
        EXPECT_FALSE(menu->show());
    }
    QuickTap({(c[0].x + c[2].x) / 2, y});
    ASSERT_TRUE(menu->show());
    // Inside the drop-down it stays; on the lobby's empty ground it goes.
    const auto m = engine::RectTransform::Of(menu->gameObject())->GetWorldCorners();
    QuickTap({m[0].x + 10, m[0].y + 10});
    EXPECT_TRUE(menu->show());
    QuickTap({5, c[0].y - 20});
    EXPECT_FALSE(menu->show());
    EXPECT_FALSE(Get<engine::Toggle>(MenuPath)->isOn());
}

// The settings panel, opened from the menu: each switch a tick in its box with its label beside
// it, showing and saving the stored setting (turbo in the preferences); the volume's value
// beside its caption; "Restore purchases" saying what the store answered.
TEST_F(LobbyTest, TheSettingsPanelShowsItsSettingsAndWhatARestoreCameTo)
{
    Boot();
    RCGameSettings::instance->turbo(true);
    RCGameSettings::instance->music(false);
    Frames(200); // the store's initialisation
    Click(MenuPath);
    Frames(10);
    Click("Canvas/MiniSettings/SettingsButton");
    Frames(20);
    auto* panel = engine::Object::FindObjectOfType<RCSettingsPanel>();
    ASSERT_TRUE(panel && panel->active());
    const std::string content = "SettingsCanvas/Settings/Board/Content/";
    struct Switch {
        const char* row;
        bool on;
    };
    for (const Switch s : {Switch{"Sound", true}, Switch{"Music", false}, Switch{"Turbo", true}}) {
        SCOPED_TRACE(s.row);
        const std::string toggle = content + "Effects/" + s.row + "/Toggle";
        EXPECT_EQ(Get<engine::Toggle>(toggle)->isOn(), s.on);
        auto* tick = Get<engine::Image>(toggle + "/Background/Checkmark");
        ASSERT_TRUE(tick && tick->sprite());
        EXPECT_EQ(tick->sprite()->name(), "Tick");
        EXPECT_EQ(Get<engine::Text>(toggle + "/Label")->alignment(), engine::TextAnchor::MiddleLeft)
            << "the label starts beside its box";
    }
    Click(content + "Effects/Turbo/Toggle");
    EXPECT_FALSE(RCGameSettings::instance->turbo());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(RCGameSettings::TurboKey, -1), 0);

    EXPECT_EQ(TextOf(content + "Volume/Value"), "100%");
    Get<engine::Slider>(content + "Volume/Slider")->value(0.4f);
    EXPECT_EQ(TextOf(content + "Volume/Value"), "40%");
    EXPECT_FLOAT_EQ(RCGameSettings::instance->volume(), 0.4f);

    const std::string status = "SettingsCanvas/Settings/Board/RestoreStatus";
    EXPECT_EQ(TextOf(status), "");
    Click("SettingsCanvas/Settings/Board/Restore");
    EXPECT_EQ(TextOf(status), "Restoring purchases...");
    Frames(40);
    EXPECT_EQ(TextOf(status), "Nothing to restore: every purchase was delivered.");
    WriteFile(dataDir / "sandbox.json", R"({"consent": {"region": "Other"}, "purchasing": {"restoreFailure": "No connection"}})");
    Click("SettingsCanvas/Settings/Board/Restore");
    Frames(40);
    EXPECT_EQ(TextOf(status), "Could not restore purchases (No connection). Try again later.");
}

// The balance pill opens the coin store, and Escape closes it as it closes the other panels.
TEST_F(LobbyTest, TheBalanceOpensTheCoinStoreAndEscapeClosesIt)
{
    Boot();
    EXPECT_EQ(TextOf("Canvas/Top/Bank/Plus/Text"), "+");
    Click("Canvas/Top/Bank");
    Frames(30);
    auto* store = Get<RCGameStore>("StoreCanvas/Store");
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->active());
    EXPECT_TRUE(uikit::BackStack::IsTop(store));
    engine::Input::BeginFrame();
    engine::Input::OnKeyEvent(engine::KeyCode::Escape, true);
    Frames(1);
    engine::Input::BeginFrame();
    Frames(60);
    EXPECT_FALSE(store->active());
    EXPECT_FALSE(uikit::BackStack::anyOpen());
    EXPECT_EQ(ActiveScene(), content::GameLobbyScene) << "Escape in the lobby with nothing open stays";
}

// A controller's Start opens the drop-down menu; Start again, B or Escape close it.
TEST_F(LobbyTest, StartOpensTheMenuAndStartBOrEscapeCloseIt)
{
    Boot();
    auto* menu = Get<RCSettingsPanelSmall>("Canvas/MiniSettings");
    const auto press = [this](auto feed) {
        engine::Input::BeginFrame();
        feed(true);
        Frames(1);
        engine::Input::BeginFrame();
        feed(false);
        Frames(1);
    };
    const auto pad = [](engine::GamepadButton b) { return [b](bool down) { engine::Input::OnGamepadButton(0, b, down); }; };
    const auto escape = [](bool down) { engine::Input::OnKeyEvent(engine::KeyCode::Escape, down); };
    const std::function<void(bool)> closers[] = {pad(engine::GamepadButton::Start), pad(engine::GamepadButton::B), escape};
    for (const auto& close : closers) {
        press(pad(engine::GamepadButton::Start));
        EXPECT_TRUE(menu->show());
        EXPECT_TRUE(uikit::BackStack::IsTop(engine::Object::FindObjectOfType<RCMenuToggle>()));
        press(close);
        EXPECT_FALSE(menu->show());
        EXPECT_FALSE(uikit::BackStack::anyOpen());
    }
    EXPECT_EQ(ActiveScene(), content::GameLobbyScene);
}

} // namespace
