/*
 * Runs tweens frame by frame and compares the values, completions and transforms they produce with
 * numbers worked out by hand. A typical test starts tweens, lets Frames pass time through the
 * engine, then reads a Probe or counters that its actions captured by reference. Timing, delays,
 * loops, time scale and frame rates come first, followed by ids, owners, actions that change the
 * running tweens, and the tweens that write transforms. The actions write into locals of the test,
 * so a Probe must stay where it is for as long as its tween can still run. Tests that go through
 * several cases either let each tween end or call Engine::Reset between cases.
 */
#include "engine/tween/Tween.h"

#include "TweenFixture.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <set>
#include <stdexcept>
#include <vector>

using namespace engine;

namespace {

// What a tween reported: every update value and the number of completions.
struct Probe {
    // One entry per update, in order, so its size also tells how many steps the tween took.
    std::vector<float> values;
    int completions = 0;

    // Both actions capture this, so the probe must not be moved or destroyed while the tween
    // lives. The same handle is returned so that more settings can be chained.
    ValueTween<float>& Watch(ValueTween<float>& tween)
    {
        return tween.SetOnUpdate([this](float v) { values.push_back(v); }).SetOnComplete([this] { ++completions; });
    }
    // Takes the temporaries that Tween::ValueUnowned returns. The named parameter is an lvalue, so
    // the call goes to the overload above, and the result is returned by value because the
    // temporary dies with the full expression. The copy still refers to the same running tween,
    // which is why id() and later settings work on it.
    ValueTween<float> Watch(ValueTween<float>&& tween) { return Watch(tween); }
};

} // namespace

// --- timing -------------------------------------------------------------------------------------

TEST_F(TweenTest, ReachesTheEndValueExactlyOnTheLastFrameAndCompletesOnce)
{
    Probe probe;
    const int id = probe.Watch(Tween::ValueUnowned(0.0f, 10.0f, 1.0f)).id();
    EXPECT_TRUE(Tween::IsTweening(id));

    Frames(3);
    // Each frame covers a quarter of the second, so the value grows by 10 × 0.25 = 2.5. All of
    // these are exact in binary, which allows EXPECT_EQ on floats.
    EXPECT_EQ(probe.values, (std::vector<float>{2.5f, 5.0f, 7.5f}));
    EXPECT_EQ(probe.completions, 0);

    Frames(1);
    EXPECT_EQ(probe.values.back(), 10.0f);
    EXPECT_EQ(probe.completions, 1);
    EXPECT_FALSE(Tween::IsTweening(id));

    // Three more frames prove that the ended tween reports nothing further: the count stays at the
    // four steps of its one second.
    Frames(3);
    EXPECT_EQ(probe.values.size(), 4u);
    EXPECT_EQ(probe.completions, 1);
}

// Adding 0.1 ten times in double gives 0.9999999999999999, so a bare comparison with the duration
// could need an eleventh frame. Each case names the frame on which the tween has to end in spite
// of such rounding.
TEST_F(TweenTest, FloatFrameTimesThatFallShortOfTheDurationStillEndOnTime)
{
    struct Case {
        float seconds;
        double dt;
        int frames;
    };
    for (const Case c : {Case{1.0f, 0.1, 10}, Case{0.5f, 1.0 / 60, 30}, Case{2.5f, 1.0 / 30, 75}, Case{0.7f, 0.07, 10}}) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at " << c.dt);
        // Each case starts from an engine without the tweens of the case before.
        Engine::Reset();
        Probe probe;
        probe.Watch(Tween::ValueUnowned(0.3f, 0.9f, c.seconds));
        Frames(c.frames - 1, c.dt);
        EXPECT_EQ(probe.completions, 0);
        // One frame before the end the value must still be short of the target, so ending early
        // fails as much as ending late.
        EXPECT_LT(probe.values.back(), 0.9f);
        Frames(1, c.dt);
        EXPECT_EQ(probe.completions, 1);
        // Compared without a tolerance: the last update has to give the end value itself, not an
        // interpolation that rounds close to it.
        EXPECT_EQ(probe.values.back(), 0.9f);
    }
}

// OutBack runs past its target and comes back, so the position is off the target until the last of
// the three frames. That frame must then write the exact vector, although neither the components
// nor the frame time are exact in binary.
TEST_F(TweenTest, PropertyTweensLandExactlyOnTheTarget)
{
    GameObject* go = GameObject::Create("go");
    go->transform()->localPosition({0.1f, 0.2f, 0.3f});
    Tween::MoveLocal(go, {0.7f, -0.9f, 1.3f}, 0.3f).SetEase(Ease::OutBack);
    Frames(2, 0.1);
    EXPECT_NE(go->transform()->localPosition(), Vector3(0.7f, -0.9f, 1.3f));
    Frames(1, 0.1);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(0.7f, -0.9f, 1.3f));
}

// NaN is in the list because each ordered comparison with it is false, so a check such as seconds
// <= 0 would let it through. In all three cases the first step reports the end value 2 once and
// completes, without passing through the start value.
TEST_F(TweenTest, ZeroAndInvalidDurationsFinishOnTheFirstStep)
{
    for (float seconds : {0.0f, -1.0f, NAN}) {
        Probe probe;
        probe.Watch(Tween::ValueUnowned(1.0f, 2.0f, seconds));
        Frames(1);
        EXPECT_EQ(probe.values, std::vector<float>{2.0f});
        EXPECT_EQ(probe.completions, 1);
    }
}

TEST_F(TweenTest, EaseShapesTheReportedValue)
{
    Probe probe;
    probe.Watch(Tween::ValueUnowned(0.0f, 1.0f, 1.0f).SetEase(Ease::InOutSine));
    Frames(1);
    // A quarter of the way in, the sine ease gives (1 - cos(π/4)) / 2 = (1 - 0.7071068) / 2 =
    // 0.1464466.
    EXPECT_NEAR(probe.values[0], 0.1464466f, 1e-6);
}

// The delayed call is due on the first frame and starts its tween while the tweens are being
// stepped. The new tween must not be stepped in that same pass, and it owes nothing for the frame
// it was born in: its first value is 0.25, not 0.5.
TEST_F(TweenTest, StartedDuringTheFrameStepsInThatFrameButStartedByATweenWaitsForTheNext)
{
    GameObject* go = GameObject::Create("go");
    std::vector<float> second;
    Tween::DelayedCallUnowned(0.25f, [&] {
        Tween::Value(go, 0.0f, 1.0f, 1.0f).SetOnUpdate([&](float v) { second.push_back(v); });
    });
    Frames(1);
    EXPECT_TRUE(second.empty());
    Frames(1);
    EXPECT_EQ(second, std::vector<float>{0.25f});
}

// --- delays -------------------------------------------------------------------------------------

TEST_F(TweenTest, DelayHoldsTheStartAndHandsTheRestOfTheFrameToTheTween)
{
    Probe probe;
    probe.Watch(Tween::ValueUnowned(0.0f, 1.0f, 1.0f).SetDelay(0.3f));
    // At 0.25 s the delay of 0.3 s still holds. The second frame reaches 0.5 s, which leaves 0.2 s
    // for the tween, so its first value is 0.2 and not a full frame's 0.25.
    Frames(1);
    EXPECT_TRUE(probe.values.empty());
    Frames(1);
    ASSERT_EQ(probe.values.size(), 1u);
    EXPECT_NEAR(probe.values[0], 0.2f, 1e-6);
    // At 1.25 s the tween has run 0.95 s and is not done. The next frame takes it to 1.2 s, past
    // its duration.
    Frames(3);
    EXPECT_EQ(probe.completions, 0);
    Frames(1);
    EXPECT_EQ(probe.completions, 1);
}

// Both objects are moved during the delay. The tween of a takes its start from y = 6 when the
// delay ends and reaches 6 + 4 × 0.25 = 7. The tween of b was given -10 and reaches -10 + 20 ×
// 0.25 = -5, whatever the object's position was. The x and z set in the meantime stay, since the
// tween writes y alone.
TEST_F(TweenTest, PropertyTweenReadsItsStartWhenTheDelayEndsUnlessGivenOne)
{
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    Tween::MoveLocalY(a, 10.0f, 1.0f).SetDelay(0.5f);
    Tween::MoveLocalY(b, 10.0f, 1.0f).SetDelay(0.5f).SetFrom(-10.0f);
    Frames(1);
    a->transform()->localPosition({3, 6, 1});
    b->transform()->localPosition({3, 6, 1});
    Frames(2); // 0.25 s into the move
    EXPECT_EQ(a->transform()->localPosition(), Vector3(3, 7, 1));
    EXPECT_EQ(b->transform()->localPosition(), Vector3(3, -5, 1));
}

// The call is due on the fourth frame. Its id counts as tweening while it waits and stops counting
// once it has run; four further frames show that it does not repeat.
TEST_F(TweenTest, DelayedCallRunsOnceWhenItsTimeHasCome)
{
    int calls = 0;
    const int id = Tween::DelayedCallUnowned(1.0f, [&] { ++calls; }).id();
    Frames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(Tween::IsTweening(id));
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(Tween::IsTweening(id));
    Frames(4);
    EXPECT_EQ(calls, 1);
}

// --- loops --------------------------------------------------------------------------------------

TEST_F(TweenTest, RepeatCountsPassesAndPingPongCountsRoundTrips)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*loop)(ValueTween<float>&);
        std::vector<float> values; // at dt 0.25 of a 1 s tween from 0 to 1
    };
    const std::vector<float> once{0.25f, 0.5f, 0.75f, 1};
    // Where one pass meets the next, at 1 s, the frame reports the new pass's start, 0, and not
    // the old one's end. The final pass has no successor and ends on 1.
    const std::vector<float> twice{0.25f, 0.5f, 0.75f, 0, 0.25f, 0.5f, 0.75f, 1};
    // A round trip reports the turning point, 1, at 1 s and ends back at 0, so the tween finishes
    // where it began.
    const std::vector<float> thereAndBack{0.25f, 0.5f, 0.75f, 1, 0.75f, 0.5f, 0.25f, 0};
    std::vector<float> twoRoundTrips = thereAndBack;
    twoRoundTrips.insert(twoRoundTrips.end(), thereAndBack.begin(), thereAndBack.end());
    // Counts 0 and 1 mean the same: one pass for a repeat, one round trip for a ping-pong. From 2
    // on, the count is the number of passes or round trips.
    const Case cases[] = {
        {"no loop", [](ValueTween<float>&) {}, once},
        {"repeat 0", [](ValueTween<float>& t) { t.SetRepeat(0); }, once},
        {"repeat 1", [](ValueTween<float>& t) { t.SetRepeat(1); }, once},
        {"repeat 2", [](ValueTween<float>& t) { t.SetRepeat(2); }, twice},
        {"ping-pong 0", [](ValueTween<float>& t) { t.SetLoopPingPong(0); }, thereAndBack},
        {"ping-pong 1", [](ValueTween<float>& t) { t.SetLoopPingPong(1); }, thereAndBack},
        {"ping-pong 2", [](ValueTween<float>& t) { t.SetLoopPingPong(2); }, twoRoundTrips},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        Probe probe;
        // The copied handle refers to the tween already being watched, so the loop can be set on
        // it afterwards, before the first frame.
        auto tween = probe.Watch(Tween::ValueUnowned(0.0f, 1.0f, 1.0f));
        c.loop(tween);
        // No completion may come before the last frame, so the passes in between must not count as
        // completions.
        Frames(static_cast<int>(c.values.size()) - 1);
        EXPECT_EQ(probe.completions, 0);
        Frames(1);
        EXPECT_EQ(probe.completions, 1);
        Frames(8);
        EXPECT_EQ(probe.values, c.values);
        EXPECT_EQ(probe.completions, 1);
    }
}

// A count of -1 and SetLoopPingPong without an argument both loop without end. The 401 frames last
// 100.25 s, which is 100 whole passes of 1 s or 50 round trips of 2 s plus one frame, so both
// tweens are at 0.25 on the way out with no drift.
TEST_F(TweenTest, NegativeCountsLoopForeverAndNeverComplete)
{
    Probe repeat, pingPong;
    const int a = repeat.Watch(Tween::ValueUnowned(0.0f, 1.0f, 1.0f).SetRepeat(-1)).id();
    const int b = pingPong.Watch(Tween::ValueUnowned(0.0f, 1.0f, 1.0f).SetLoopPingPong()).id();
    Frames(401);
    EXPECT_TRUE(Tween::IsTweening(a));
    EXPECT_TRUE(Tween::IsTweening(b));
    EXPECT_EQ(repeat.completions + pingPong.completions, 0);
    EXPECT_EQ(repeat.values.back(), 0.25f);
    EXPECT_EQ(pingPong.values.back(), 0.25f);
    EXPECT_EQ(pingPong.values[399], 0.0f); // 100 s in: back at the start
}

TEST_F(TweenTest, LoopsCarryTheOvershootOfAFrameIntoTheNextPass)
{
    Probe probe;
    probe.Watch(Tween::ValueUnowned(0.0f, 10.0f, 1.0f).SetLoopPingPong(1));
    Frames(7, 0.3); // 0.3 .. 2.1 s: the last frame overshoots the round trip's end
    // At 1.2 s the way back has already used 0.2 s, giving 8 rather than the turning point's 10.
    // At 2.1 s the round trip is over and the value is held at the end, 0.
    const std::vector<float> expected{3, 6, 9, 8, 5, 2, 0};
    ASSERT_EQ(probe.values.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(probe.values[i], expected[i], 1e-4) << i;
    EXPECT_EQ(probe.completions, 1);

    // One long frame can cover several passes of a long loop and keeps its phase.
    Probe longFrame;
    longFrame.Watch(Tween::ValueUnowned(0.0f, 10.0f, 1.0f).SetLoopPingPong(-1));
    Frames(1, 5.5);
    // A round trip takes 2 s, so 5.5 s leaves a phase of 1.5 s: halfway back, at 5. Another 0.25 s
    // brings it to 10 × (2 - 1.75) = 2.5.
    EXPECT_NEAR(longFrame.values.back(), 5.0f, 1e-4);
    Frames(1, 0.25);
    EXPECT_NEAR(longFrame.values.back(), 2.5f, 1e-4);
}

// The way back follows the same curve in reverse instead of easing afresh from the far end. At
// 1.25 s the value is OutCubic(0.75) = 1 - 0.25³ = 0.984; a fresh ease from 1 to 0 would already
// be down at 0.42.
TEST_F(TweenTest, TheWayBackOfAPingPongMirrorsTheEase)
{
    Probe probe;
    probe.Watch(Tween::ValueUnowned(0.0f, 1.0f, 1.0f).SetEase(Ease::OutCubic).SetLoopPingPong(1));
    Frames(8);
    EXPECT_FLOAT_EQ(probe.values[4], probe.values[2]); // 1.25 s mirrors 0.75 s
    EXPECT_FLOAT_EQ(probe.values[6], probe.values[0]);
    EXPECT_FLOAT_EQ(probe.values[2], Ease::Evaluate(Ease::OutCubic, 0.75f));
}

// --- time scale ---------------------------------------------------------------------------------

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused)
{
    Time::timeScale(0);
    Probe scaled, unscaled;
    scaled.Watch(Tween::ValueUnowned(0.0f, 1.0f, 1.0f));
    unscaled.Watch(Tween::ValueUnowned(0.0f, 1.0f, 1.0f).SetIgnoreTimeScale(true));
    int delayedCalls = 0;
    Tween::DelayedCallUnowned(0.5f, [&] { ++delayedCalls; }).SetIgnoreTimeScale(true);
    Tween::DelayedCallUnowned(0.5f, [&] { ++delayedCalls; });

    Frames(4);
    EXPECT_EQ(unscaled.values, (std::vector<float>{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(unscaled.completions, 1);
    EXPECT_EQ(delayedCalls, 1);
    // The scaled tween started at its beginning and stays there.
    EXPECT_EQ(scaled.values, std::vector<float>{0});

    // At double speed one frame is worth 0.5 s. That takes the scaled tween from 0 to 0.5 and is
    // just enough for the scaled call, which raises the count to 2.
    Time::timeScale(2);
    Frames(1);
    EXPECT_EQ(scaled.values.back(), 0.5f);
    EXPECT_EQ(delayedCalls, 2);
}

// --- ids and cancelling ------------------------------------------------------------------------

TEST_F(TweenTest, IdsAreUniqueAndNeverZero)
{
    // Value tweens and delayed calls draw their ids from the same range. The frame after every
    // tenth round lasts longer than the 0.1 s tweens, so they end while ids are still being handed
    // out; an id used again after its tween ended would leave the set short of 200.
    std::set<int> ids;
    for (int i = 0; i < 100; ++i) {
        ids.insert(Tween::ValueUnowned(0.0f, 1.0f, 0.1f).id());
        ids.insert(Tween::DelayedCallUnowned(0.1f, [] {}).id());
        if (i % 10 == 0)
            Frames(1);
    }
    EXPECT_EQ(ids.size(), 200u);
    EXPECT_FALSE(ids.contains(0));
    // A default handle refers to no tween and has id 0, so no started tween may be given that id.
    EXPECT_EQ(Tween().id(), 0);
}

TEST_F(TweenTest, CancelByIdStopsThatTweenOnlyAndIgnoresUnknownIds)
{
    Probe cancelled, kept;
    const int id = cancelled.Watch(Tween::ValueUnowned(0.0f, 1.0f, 1.0f)).id();
    kept.Watch(Tween::ValueUnowned(0.0f, 1.0f, 1.0f));
    Frames(1);
    Tween::Cancel(id);
    EXPECT_FALSE(Tween::IsTweening(id));
    // Cancelling the same id twice, id 0 or an id that was not handed out must leave the other
    // tween running to its completion.
    Tween::Cancel(id);
    Tween::Cancel(0);
    Tween::Cancel(123456);
    Frames(4);
    EXPECT_EQ(cancelled.values.size(), 1u);
    EXPECT_EQ(cancelled.completions, 0);
    EXPECT_EQ(kept.completions, 1);
    // A handle of an ended tween changes nothing.
    Tween(id).SetOnComplete([] { FAIL(); }).SetDelay(1);
    Frames(1);
}

// The owner's transform tween, value tween and delayed call all go with one Cancel. No frame has
// run before it, so the scale of a is still one, and four frames later b's tween completes
// undisturbed.
TEST_F(TweenTest, CancelByObjectStopsEveryTweenItOwnsAndNoOther)
{
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    int aActions = 0, bActions = 0;
    Tween::Scale(a, {2, 2, 2}, 1.0f).SetOnComplete([&] { ++aActions; });
    Tween::Value(a, 0.0f, 1.0f, 1.0f).SetOnUpdate([&](float) { ++aActions; });
    Tween::DelayedCall(a, 0.5f, [&] { ++aActions; });
    Tween::MoveLocal(b, {1, 0, 0}, 1.0f).SetOnComplete([&] { ++bActions; });
    EXPECT_TRUE(Tween::IsTweening(a));

    Tween::Cancel(a);
    EXPECT_FALSE(Tween::IsTweening(a));
    EXPECT_TRUE(Tween::IsTweening(b));
    Frames(4);
    EXPECT_EQ(aActions, 0);
    EXPECT_EQ(a->transform()->localScale(), Vector3::one());
    EXPECT_EQ(bActions, 1);
    // The cast selects the overload that takes an object. A null owner has to be accepted without
    // an effect.
    Tween::Cancel(static_cast<GameObject*>(nullptr));
}

// The five paused frames last longer than the whole tween, yet it stays alive and reports nothing.
// After Resume it goes on from 0.25, so the pause does not count as elapsed time.
TEST_F(TweenTest, PausedTweenKeepsItsPlace)
{
    Probe probe;
    const int id = probe.Watch(Tween::ValueUnowned(0.0f, 1.0f, 1.0f)).id();
    Frames(1);
    Tween::Pause(id);
    Frames(5);
    EXPECT_TRUE(Tween::IsTweening(id));
    EXPECT_EQ(probe.values.size(), 1u);
    Tween::Resume(id);
    Frames(3);
    EXPECT_EQ(probe.values, (std::vector<float>{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(probe.completions, 1);
}

// A tween given a frame rate steps once per tick of a clock all such tweens share, by the time
// since its last step, and tells the frame loop when its next tick comes; pausing owes nothing.
TEST_F(TweenTest, AFrameRateStepsOnSharedTicksAndKeepsTime)
{
    // At rate 2 the ticks are half a second apart. The slow tween steps on its first frame and
    // then at 0.5 s and 1 s, each time by all the time since its last step, so at 1 s it has the
    // same 0.5 as the tween that steps every frame. The late one starts after 0.5 s and joins the
    // same ticks instead of counting its own half seconds.
    Probe slow, every, late;
    const int slowId = slow.Watch(Tween::ValueUnowned(0.0f, 1.0f, 2.0f)).SetFrameRate(2).id();
    const int everyId = every.Watch(Tween::ValueUnowned(0.0f, 1.0f, 2.0f)).id();
    Frames(2); // 0.25 s, 0.5 s: a new tick each
    late.Watch(Tween::ValueUnowned(0.0f, 1.0f, 1.0f)).SetFrameRate(2);
    Frames(2); // 0.75 s: the late one's first step; 1 s: both on the new tick
    EXPECT_EQ(slow.values, (std::vector<float>{0.125f, 0.25f, 0.5f}));
    EXPECT_EQ(every.values, (std::vector<float>{0.125f, 0.25f, 0.375f, 0.5f}));
    EXPECT_EQ(late.values, (std::vector<float>{0.25f, 0.5f}));

    // The tween without a frame rate would need the very next frame and hide the wait for the
    // tick. Without it the next change is the tick at 1.5 s, 0.5 s away, and after one frame 0.25
    // s away.
    Tween::Cancel(everyId);
    EXPECT_DOUBLE_EQ(Engine::SecondsToNextChange(), 0.5);
    Frames(1);
    EXPECT_DOUBLE_EQ(Engine::SecondsToNextChange(), 0.25);
    EXPECT_EQ(slow.values.size(), 3u);
    Frames(1); // 1.5 s
    EXPECT_EQ(slow.values.back(), 0.75f);
    EXPECT_EQ(late.values.back(), 1.0f);
    EXPECT_EQ(late.completions, 1);

    Tween::Pause(slowId);
    Frames(4);
    Tween::Resume(slowId);
    Frames(1); // 2.75 s, a tick later
    // The tween was paused at 0.75. One frame after Resume adds 0.25 s of its 2 s, giving 0.875;
    // the paused second is not made up.
    EXPECT_EQ(slow.values.back(), 0.875f);
}

// --- owners -------------------------------------------------------------------------------------

TEST_F(TweenTest, NoActionRunsOnceTheOwnerIsAskedToBeDestroyed)
{
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    int actions = 0;
    const int moving = Tween::MoveLocal(child, {5, 0, 0}, 1.0f).SetOnUpdate([&](Vector3) { ++actions; }).id();
    const int waiting = Tween::DelayedCall(child, 1.0f, [&] { ++actions; }).id();
    Frames(1);
    ASSERT_EQ(actions, 1);

    // IsTweening must turn false at once, although the object itself lives until the frame ends.
    // The owner here is the child, so the check has to take in a parent's pending destruction too.
    Object::Destroy(parent); // the child goes with it, at the frame's end
    EXPECT_FALSE(Tween::IsTweening(moving));
    EXPECT_FALSE(Tween::IsTweening(waiting));
    EXPECT_FALSE(Tween::IsTweening(child));
    Frames(5);
    EXPECT_EQ(actions, 1);
}

TEST_F(TweenTest, AnOwnerDestroyedByAnActionGetsNoMoreActionsThatFrame)
{
    GameObject* victim = GameObject::Create("victim");
    int victimActions = 0;
    // Started before the victim's tween and due on the same frame, so it runs first. The victim's
    // update and completion would both be due later in that pass and must be dropped.
    Tween::DelayedCallUnowned(0.25f, [&] { Object::Destroy(victim); });
    Tween::Value(victim, 0.0f, 1.0f, 0.25f)
        .SetOnUpdate([&](float) { ++victimActions; })
        .SetOnComplete([&] { ++victimActions; });
    // Its own update destroys it on the last step: the completion is dropped.
    GameObject* self = GameObject::Create("self");
    int selfCompletions = 0;
    Tween::Value(self, 0.0f, 1.0f, 0.25f)
        .SetOnUpdate([&](float) { Object::Destroy(self); })
        .SetOnComplete([&] { ++selfCompletions; });
    Frames(2);
    EXPECT_EQ(victimActions, 0);
    EXPECT_EQ(selfCompletions, 0);
}

// The first call still runs after an unrelated object is destroyed. The second is pending when the
// engine is reset: its id stops tweening at once and its call does not come, so the count stays at
// 1.
TEST_F(TweenTest, OwnerlessTweensOutliveEveryObjectButNotAReset)
{
    GameObject* go = GameObject::Create("go");
    int calls = 0;
    Tween::DelayedCallUnowned(0.5f, [&] { ++calls; });
    Object::Destroy(go);
    Frames(2);
    EXPECT_EQ(calls, 1);

    const int id = Tween::DelayedCallUnowned(0.5f, [&] { ++calls; }).id();
    Engine::Reset();
    EXPECT_FALSE(Tween::IsTweening(id));
    Frames(4);
    EXPECT_EQ(calls, 1);
}

// A null owner throws instead of quietly starting a tween without one; callers who want that have
// to use the Unowned functions. The frames at the end go past the call's 0.25 s, so a tween
// registered before the exception would show up in the count.
TEST_F(TweenTest, ATweenWithoutAnOwnerIsAnErrorUnlessItSaysUnowned)
{
    EXPECT_THROW(Tween::Move(nullptr, {1, 1, 1}, 1.0f), std::invalid_argument);
    EXPECT_THROW(Tween::RotateZ(nullptr, 90, 1.0f), std::invalid_argument);
    EXPECT_THROW(Tween::Value(nullptr, 0.0f, 1.0f, 1.0f), std::invalid_argument);
    EXPECT_THROW(Tween::Value(nullptr, Color(), Color(), 1.0f), std::invalid_argument);
    int calls = 0;
    EXPECT_THROW(Tween::DelayedCall(nullptr, 0.25f, [&] { ++calls; }), std::invalid_argument);
    Frames(2);
    EXPECT_EQ(calls, 0) << "nothing was started";
}

// --- actions that change the tweens while they run --------------------------------------------

TEST_F(TweenTest, AnUpdateThatCancelsItsOwnTweenEndsItWithoutCompletion)
{
    Probe probe;
    // Declared ahead of the chain so that the update can capture it by reference. The id is filled
    // in before the first frame runs the action.
    int id = 0;
    id = Tween::ValueUnowned(0.0f, 1.0f, 1.0f)
             .SetOnUpdate([&](float v) {
                 probe.values.push_back(v);
                 Tween::Cancel(id);
             })
             .SetOnComplete([&] { ++probe.completions; })
             .id();
    Frames(4);
    EXPECT_EQ(probe.values.size(), 1u);
    EXPECT_EQ(probe.completions, 0);
}

TEST_F(TweenTest, ActionsMayCancelOtherTweensAndStartManyNewOnes)
{
    GameObject* go = GameObject::Create("go");
    Probe later;
    int laterId = 0;
    std::vector<int> started;
    int startedUpdates = 0;
    // The first tween cancels the one after it and starts a crowd (growing the list it walks).
    Tween::Value(go, 0.0f, 1.0f, 0.25f).SetOnComplete([&] {
        // laterId is read when the action runs, by which time the tween below has been started.
        // That tween would have its first step later in the same pass and must not get it.
        Tween::Cancel(laterId);
        for (int i = 0; i < 200; ++i)
            started.push_back(Tween::Value(go, 0.0f, 1.0f, 1.0f).SetOnUpdate([&](float) { ++startedUpdates; }).id());
        // A new tween counts as running at once, although its first step comes with the next
        // frame.
        EXPECT_TRUE(Tween::IsTweening(started.back()));
    });
    laterId = later.Watch(Tween::Value(go, 0.0f, 1.0f, 1.0f)).id();
    Frames(1);
    EXPECT_TRUE(later.values.empty());
    EXPECT_EQ(startedUpdates, 0);
    Frames(1);
    EXPECT_EQ(startedUpdates, 200);

    // Cancelling the owner from inside one of its own actions ends them all, the caller included.
    Tween::Value(go, 0.0f, 1.0f, 1.0f).SetOnUpdate([&](float) { Tween::Cancel(go); });
    Frames(1);
    EXPECT_FALSE(Tween::IsTweening(go));
    Frames(1);
    // The crowd comes before the cancelling tween, so each of the 200 has one more update before
    // the owner's tweens are ended. The frame after that adds none.
    EXPECT_EQ(startedUpdates, 200 + 200);
}

// The function starts its own successor, so it captures pulse by reference and has to outlive the
// tweens. The first completion and the second each start another pulse and the third stops: three
// in all. SetFrom is needed because the scale is already 2 after the first pulse, and a tween from
// 2 to 2 would show no movement.
TEST_F(TweenTest, ACompletionMayRestartItsOwnKindOfTween)
{
    GameObject* go = GameObject::Create("go");
    int restarts = 0;
    std::function<void()> pulse = [&] {
        if (++restarts < 3)
            Tween::Scale(go, {2, 2, 2}, 0.25f).SetFrom(Vector3::one()).SetOnComplete(pulse);
    };
    Tween::Scale(go, {2, 2, 2}, 0.25f).SetOnComplete(pulse);
    Frames(10);
    EXPECT_EQ(restarts, 3);
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2));
}

// The reset comes in the middle of the pass over the tweens. The second call is due on that very
// frame and the value tween would step in it, but both are gone by then.
TEST_F(TweenTest, AResetFromInsideAnActionDropsEverythingSafely)
{
    int after = 0;
    Tween::DelayedCallUnowned(0.25f, [] { Engine::Reset(); });
    Tween::DelayedCallUnowned(0.25f, [&] { ++after; });
    Tween::ValueUnowned(0.0f, 1.0f, 1.0f).SetOnUpdate([&](float) { ++after; });
    Frames(3);
    EXPECT_EQ(after, 0);
}

TEST_F(TweenTest, AThrowingActionIsLoggedAndOnlyItsTweenDropped)
{
    // The log is shared by the whole process, so the echo setting is put back as it was found, and
    // the subscription ends before the counter it captures goes out of scope.
    const bool echo = Log::echo();
    Log::SetEcho(false);
    int exceptions = 0;
    const EventToken token = Log::messageReceived().Subscribe([&](const std::string&, const std::string&, LogType type) {
        exceptions += type == LogType::Exception;
    });
    int thrower = 0;
    Probe other;
    Tween::ValueUnowned(0.0f, 1.0f, 1.0f).SetOnUpdate([&](float) {
        ++thrower;
        throw std::runtime_error("boom");
    });
    other.Watch(Tween::ValueUnowned(0.0f, 1.0f, 1.0f));
    Frames(4);
    Log::messageReceived().Unsubscribe(token);
    Log::SetEcho(echo);
    // Four frames ran but the action threw once and was not called again. The tween started after
    // it still completes on time, so the exception did not cut the pass short.
    EXPECT_EQ(thrower, 1);
    EXPECT_EQ(exceptions, 1);
    EXPECT_EQ(other.completions, 1);
}

// --- transform tweens --------------------------------------------------------------------------

TEST_F(TweenTest, TransformTweensWriteTheirOwnPropertyOnly)
{
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->localPosition({100, 0, 0});
    parent->transform()->localScale({2, 2, 2});
    GameObject* go = GameObject::Create("go", parent->transform());
    Transform* t = go->transform();
    t->localPosition({1, 2, 3});
    t->localScale({1, 1, 1});
    t->localEulerAngles({10, 20, 30});

    Tween::Move(go, {110, 10, 0}, 1.0f); // world space: local (5, 5, 0)
    Frames(4);
    EXPECT_NEAR(t->localPosition().x, 5, 1e-4);
    EXPECT_NEAR(t->localPosition().y, 5, 1e-4);

    // Three tweens run on one transform at the same time. Each must write just its own component:
    // the x move leaves y at 5, and the y scale leaves x and z at 1.
    Tween::MoveLocalX(go, -1, 1.0f);
    Tween::ScaleY(go, 3, 1.0f);
    Tween::RotateZ(go, -1770, 1.0f); // no wrapping: several whole turns
    Frames(2);
    // Halfway from 30 to -1770 is 30 - 900 = -870. Taking the shortest way round would give a
    // different angle.
    EXPECT_NEAR(t->localEulerAngles().z, -870, 1e-3);
    Frames(2);
    EXPECT_NEAR(t->localPosition().x, -1, 1e-6);
    EXPECT_NEAR(t->localPosition().y, 5, 1e-4);
    EXPECT_EQ(t->localScale(), Vector3(1, 3, 1));
    EXPECT_EQ(t->localEulerAngles(), Vector3(10, 20, -1770));

    Tween::Rotate(go, {0, 0, 0}, 1.0f);
    Tween::ScaleX(go, 0, 1.0f);
    Tween::MoveLocalY(go, 0, 1.0f);
    Frames(4);
    EXPECT_EQ(t->localEulerAngles(), Vector3(0, 0, 0));
    EXPECT_EQ(t->localScale(), Vector3(0, 3, 1));
    EXPECT_NEAR(t->localPosition().x, -1, 1e-6);
    EXPECT_EQ(t->localPosition().y, 0);
}

TEST_F(TweenTest, TypedValueTweensInterpolateEveryComponent)
{
    Vector2 v2;
    Vector3 v3;
    Color c;
    Tween::ValueUnowned(Vector2(0, 10), Vector2(4, 20), 1.0f).SetOnUpdate([&](Vector2 v) { v2 = v; });
    Tween::ValueUnowned(Vector3(0, 0, 0), Vector3(4, 8, -4), 1.0f).SetOnUpdate([&](Vector3 v) { v3 = v; });
    Tween::ValueUnowned(Color(1, 0, 0, 0), Color(0, 1, 0, 1), 1.0f).SetOnUpdate([&](Color v) { c = v; });
    Frames(1);
    // A quarter of the way in: 0 + 4 × 0.25 = 1 and 10 + 10 × 0.25 = 12.5. The colour's alpha is
    // interpolated like its other channels.
    EXPECT_EQ(v2, Vector2(1, 12.5f));
    EXPECT_EQ(v3, Vector3(1, 2, -1));
    EXPECT_EQ(c, Color(0.75f, 0.25f, 0, 0.25f));
}
