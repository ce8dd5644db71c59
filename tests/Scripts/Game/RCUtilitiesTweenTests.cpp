/*
 * Runs the label count and the frame animation through simulated frames, 60 to the second, and
 * looks at what the text or image shows on the way and at the end. Both helpers start a tween and
 * return at once, so nothing may be expected before frames are run. The checks wait some frames
 * longer than the tween lasts.
 */
#include "Scripts/Game/GameTestFixture.h"

#include "Game/RCUtilities.h"

#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using RCUtilitiesTweenTest = GameTest;

TEST_F(RCUtilitiesTweenTest, LabelActionCountsTheLabelUp)
{
    auto* label = engine::RectTransform::Create("Bank")->gameObject()->AddComponent<engine::Text>();
    RCUtilities::LabelAction(label, 0, 2500, 1.0f, true, true);
    Frames(30);
    EXPECT_TRUE(label->text().starts_with("<sprite=0> ")) << label->text();
    Frames(40);
    // After 30 + 40 = 70 frames the one-second count is over and rests on its exact target.
    EXPECT_EQ(label->text(), "<sprite=0> 2.50K");

    RCUtilities::LabelAction(label, 1234.6f, 0.5f, false, false);
    Frames(60);
    EXPECT_EQ(label->text(), "1235");

    // Without the short format, values round to whole numbers with halves away from zero, and -0.4
    // becomes "0" without a minus sign.
    const struct {
        float value;
        bool withCoin, format;
        const char* text;
    } texts[] = {
        {2.5f, false, false, "3"}, {-0.4f, false, false, "0"}, {-2.5f, false, false, "-3"},
        {1500, true, true, "<sprite=0> 1.50K"}, {7, true, false, "<sprite=0> 7"},
    };
    for (const auto& t : texts)
        EXPECT_EQ(RCUtilities::LabelText(t.value, t.withCoin, t.format), t.text) << t.value;

    // The label's object going away ends the count without touching it.
    RCUtilities::LabelAction(label, 10, 1.0f, false, false);
    engine::Object::Destroy(label->gameObject());
    Frames(5);
}

TEST_F(RCUtilitiesTweenTest, AnimateWithFramesStepsThroughTheFrames)
{
    auto texture = engine::Texture::Create(4, 4);
    RCAnimationData anim;
    for (int i = 0; i < 5; ++i) {
        anim.frames.push_back(engine::Sprite::Create(texture));
        anim.frames.back()->name("f" + std::to_string(i));
    }
    anim.duration = 1.0f;
    auto* image = engine::RectTransform::Create("Symbol")->gameObject()->AddComponent<engine::Image>();

    engine::Tween tween = RCUtilities::AnimateWithFrames(image, anim, 2.0f, false);
    Frames(1);
    EXPECT_EQ(image->sprite()->name(), "f0");
    Frames(59); // halfway through 2 s
    // The duration passed in, 2 seconds, rules over the animation's own 1 second: after 60 frames
    // the middle picture is up and not the last.
    EXPECT_EQ(image->sprite()->name(), "f2");
    Frames(70);
    EXPECT_FALSE(engine::Tween::IsTweening(tween.id()));
    EXPECT_EQ(image->sprite()->name(), "f4");

    RCUtilities::AnimateWithFrames(image, anim, 1.0f, true);
    Frames(2);
    EXPECT_EQ(image->sprite()->name(), "f3") << "reverse starts at the end";
    Frames(70);
    EXPECT_EQ(image->sprite()->name(), "f0");

    // No frames: nothing to show, nothing breaks.
    RCUtilities::AnimateWithFrames(image, RCAnimationData{{}, 0.5f, 0}, 1.0f, false);
    Frames(40);
    // The image keeps the picture that the reversed run ended on.
    EXPECT_EQ(image->sprite()->name(), "f0");
}

} // namespace
