/*
 * Checks tweens that write UI properties: anchored position, size, group alpha and image colour.
 * Each test builds the element, starts tweens on one of its components and steps frames to look at
 * intermediate and final values. The later tests turn to ownership: a component tween counts as
 * belonging to its game object, yet it also depends on the component it writes.
 */
#include "engine/tween/Tween.h"

#include "TweenFixture.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

using UITweenTest = TweenTest;

} // namespace

TEST_F(UITweenTest, RectTweensMoveTheAnchoredPositionAndResizeExactlyToTheirTargets)
{
    RectTransform* rect = RectTransform::Create("panel");
    rect->anchoredPosition3D({10, 20, 5});
    rect->sizeDelta({0, 80});

    Tween::MoveAnchoredY(rect, -300.3f, 1.0f).SetEase(Ease::InOutSine);
    Tween::Size(rect, {640.7f, 80}, 0.5f);
    Frames(2);
    EXPECT_EQ(rect->sizeDelta(), Vector2(640.7f, 80));
    // InOutSine passes through exactly one half at half time, so y has covered half of the 320.3
    // units from 20 down to -300.3.
    EXPECT_NEAR(rect->anchoredPosition().y, 20 + (-320.3f) * 0.5f, 1e-3);
    Frames(2);
    EXPECT_EQ(rect->anchoredPosition3D(), Vector3(10, -300.3f, 5)); // x and depth untouched

    Tween::MoveAnchored(rect, {1, 2}, 1.0f);
    // The delay lasts as long as the first move, so the two do not compete for x. This one then
    // goes from 1 to -7 and ends at 1.5 s, on the sixth frame.
    Tween::MoveAnchoredX(rect, -7, 0.5f).SetDelay(1);
    Frames(6);
    EXPECT_EQ(rect->anchoredPosition3D(), Vector3(-7, 2, 5));
}

TEST_F(UITweenTest, CanvasGroupFadeRunsOnUnscaledTimeBehindAPausedGame)
{
    GameObject* panel = RectTransform::Create("panel")->gameObject();
    auto* group = panel->AddComponent<CanvasGroup>();
    group->alpha(0);
    Time::timeScale(0);
    bool done = false;
    Tween::Alpha(group, 1, 0.4f).SetIgnoreTimeScale(true).SetOnComplete([&] { done = true; });
    Frames(1, 0.2);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-6);
    Frames(1, 0.2);
    // Two steps of 0.2 have to reach a duration of 0.4f, which is slightly more than 0.4 in
    // double. The alpha must still be exactly 1 on this frame.
    EXPECT_EQ(group->alpha(), 1);
    EXPECT_TRUE(done);
}

TEST_F(UITweenTest, ImageColourAndAlphaTweens)
{
    auto* image = RectTransform::Create("glow")->gameObject()->AddComponent<Image>();
    image->color({0.2f, 0.4f, 0.6f, 0.0f});

    // Alpha leaves red, green and blue alone; ping-pong comes back to the start.
    Tween::Alpha(image, 0.5f, 1.0f).SetLoopPingPong(1);
    Frames(2);
    EXPECT_EQ(image->color(), Color(0.2f, 0.4f, 0.6f, 0.25f));
    Frames(6);
    EXPECT_EQ(image->color(), Color(0.2f, 0.4f, 0.6f, 0.0f));

    // The given start replaces the image's present colour, whose alpha is 0. Black and white both
    // have alpha 1, so the halfway colour is opaque; without the start it would be half
    // transparent.
    Tween::Color(image, Color::white(), 0.5f).SetFrom(Color::black());
    Frames(1);
    EXPECT_EQ(image->color(), Color(0.5f, 0.5f, 0.5f, 1));
    Frames(1);
    EXPECT_EQ(image->color(), Color::white());
}

TEST_F(UITweenTest, ComponentTweensBelongToTheirGameObjectAndStopWithTheComponent)
{
    RectTransform* rect = RectTransform::Create("panel");
    GameObject* panel = rect->gameObject();
    auto* group = panel->AddComponent<CanvasGroup>();

    // Owned by the game object: cancelling the object stops them.
    const int fade = Tween::Alpha(group, 0, 1.0f).id();
    const int slide = Tween::MoveAnchoredX(rect, 100, 1.0f).id();
    EXPECT_TRUE(Tween::IsTweening(panel));
    Tween::Cancel(panel);
    EXPECT_FALSE(Tween::IsTweening(fade));
    EXPECT_FALSE(Tween::IsTweening(slide));

    // Destroying the component alone stops its tweens and no other.
    bool fadeCompleted = false, slideCompleted = false;
    Tween::Alpha(group, 0, 1.0f).SetOnComplete([&] { fadeCompleted = true; });
    Tween::MoveAnchoredX(rect, 100, 1.0f).SetOnComplete([&] { slideCompleted = true; });
    // One frame puts both tweens under way before the group goes, so the fade is stopped in the
    // middle and not before its start.
    Frames(1);
    Object::Destroy(group);
    Frames(3);
    EXPECT_FALSE(fadeCompleted);
    EXPECT_TRUE(slideCompleted);
    EXPECT_EQ(rect->anchoredPosition().x, 100);
}

TEST_F(UITweenTest, AMoveKeepsGoingWhenAUIComponentSwapsInARectTransform)
{
    GameObject* go = GameObject::Create("go");
    bool completed = false;
    Tween::MoveLocal(go, {40, 0, 0}, 1.0f).SetOnComplete([&] { completed = true; });
    // The move is halfway when its transform is replaced. A tween that held on to the old
    // Transform would no longer reach the object's position, so the target has to be found through
    // the game object.
    Frames(2);
    go->AddComponent<CanvasGroup>(); // replaces the plain Transform
    ASSERT_NE(dynamic_cast<RectTransform*>(go->transform()), nullptr);
    Frames(2);
    EXPECT_TRUE(completed);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(40, 0, 0));
}

TEST_F(UITweenTest, ComponentTweenOfANullComponentIsAnError)
{
    EXPECT_THROW(Tween::Size(nullptr, {1, 1}, 1.0f), std::invalid_argument);
    // The cast picks the CanvasGroup overload, since Alpha also takes an Image.
    EXPECT_THROW(Tween::Alpha(static_cast<CanvasGroup*>(nullptr), 1, 1.0f), std::invalid_argument);
}
