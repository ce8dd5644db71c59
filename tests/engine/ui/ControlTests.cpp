/*
 * Tests toggles in a group and a slider, both through their setters and through simulated pointer
 * input. The fixtures lay the controls out at fixed screen positions, so a pointer coordinate
 * translates directly into a toggle index or a slider value. Change callbacks append to a list
 * that the tests clear before the step they study, which lets them check the order of the reports
 * and their absence as well as the final state.
 */
#include "UITestSupport.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace ui_test;

namespace {

// Three grouped toggles, each 100 wide and 200 apart, so they cover x from 100 to 200, 300 to 400
// and 500 to 600. None is switched on by the set-up itself.
class ToggleTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        events = MakeEventSystem();
        canvas = MakeCanvas();
        group = GameObject::Create("Group", canvas->transform())->AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            Image* image = MakeImage("Toggle" + std::to_string(i), canvas->transform(), {100.0f + 200 * i, 100}, {100, 100});
            auto* t = image->gameObject()->AddComponent<Toggle>();
            Image* check = MakeImage("Check", image->transform(), {0, 0}, {10, 10});
            // Keeps the check mark from taking the click that is meant for the toggle's own image.
            check->raycastTarget(false);
            t->graphic(check);
            // Without a transition the check mark's alpha changes at once, so tests can read it
            // right after a click with no frames in between.
            t->toggleTransition(Toggle::ToggleTransition::None);
            t->group(group);
            // Subscribed before the first frame, so the log also catches the group switching on
            // its first toggle.
            t->onValueChanged += [this, i](bool on) { log.push_back(std::to_string(i) + (on ? " on" : " off")); };
            toggles.push_back(t);
        }
        Frames(1); // the group makes its state valid when it starts
    }

    // Hits the middle of toggle i: index 1 gives x = 350, between 300 and 400.
    void Click(int i) { events->SimulateClick({150.0f + 200 * i, 150}); }
    std::vector<bool> States() const
    {
        std::vector<bool> s;
        for (Toggle* t : toggles)
            s.push_back(t->isOn());
        return s;
    }

    EventSystem* events = nullptr;
    Canvas* canvas = nullptr;
    ToggleGroup* group = nullptr;
    std::vector<Toggle*> toggles;
    std::vector<std::string> log;
};

using Log_ = std::vector<std::string>;

} // namespace

TEST_F(ToggleTest, TurningOneOnTurnsTheOthersOffAndTheLastOneStaysOn)
{
    EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(log, Log_{"0 on"});

    log.clear();
    Click(1);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    // The order counts: the old toggle reports off before the new one reports on, so a listener
    // does not see two switched on in between.
    EXPECT_EQ(log, (Log_{"0 off", "1 on"}));
    EXPECT_EQ(toggles[0]->graphic()->tintColor().a, 0);
    EXPECT_EQ(toggles[1]->graphic()->tintColor().a, 1);

    // Clicking the one that is on keeps it on and reports it again (a tile launches again).
    log.clear();
    Click(1);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(log, Log_{"1 on"});

    group->allowSwitchOff(true);
    log.clear();
    Click(1);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(log, Log_{"1 off"});
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleTest, WithoutNotifyAndNotInteractable)
{
    log.clear();
    // The silent setter still enforces the group's rule: toggle 0 goes off as well, and that side
    // effect is not reported either.
    toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(toggles[2]->graphic()->tintColor().a, 1);

    toggles[0]->interactable(false);
    // A click on a disabled toggle changes neither that toggle nor the one that is on.
    Click(0);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{toggles[2]});

    toggles[1]->group(nullptr); // outside the group it simply flips
    Click(1);
    Click(1);
    EXPECT_EQ(log, (Log_{"1 on", "1 off"}));
    EXPECT_TRUE(toggles[2]->isOn());
}

namespace {

class SliderTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        events = MakeEventSystem();
        Canvas* canvas = MakeCanvas();
        // A 200-wide slider from x = 100; fill and handle areas cover it.
        Image* background = MakeImage("Slider", canvas->transform(), {100, 100}, {200, 20});
        slider = background->gameObject()->AddComponent<Slider>();
        RectTransform* fillArea = RectTransform::Create("Fill Area", background->transform());
        fillArea->Stretch();
        fill = RectTransform::Create("Fill", fillArea);
        fill->Stretch();
        RectTransform* handleArea = RectTransform::Create("Handle Slide Area", background->transform());
        handleArea->Stretch();
        handle = MakeRect("Handle", handleArea, {}, {20, 20});
        handle->gameObject()->AddComponent<Image>();
        slider->fillRect(fill);
        slider->handleRect(handle);
        // Added last, so nothing the wiring above may do to the value ends up in the list.
        slider->onValueChanged += [this](float v) { changes.push_back(v); };
    }

    // Averages two opposite corners, which gives the centre whatever anchors the slider has set on
    // the handle.
    float HandleCentreX() const
    {
        const auto c = handle->GetWorldCorners();
        return (c[0].x + c[2].x) / 2;
    }

    EventSystem* events = nullptr;
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> changes;
};

} // namespace

TEST_F(SliderTest, ValueIsClampedRoundedAndReportedOnlyWhenItChanges)
{
    slider->minValue(0);
    slider->maxValue(10);
    struct Case {
        float set;
        bool whole;
        float value, normalized;
    };
    const Case cases[] = {
        {2.5f, false, 2.5f, 0.25f}, {15, false, 10, 1}, {-3, false, 0, 0}, {2.4f, true, 2, 0.2f}, {2.6f, true, 3, 0.3f},
    };
    // The cases share one slider, and whole numbers are switched before the value is set, so
    // rounding applies to the new value: 2.4 becomes 2 and 2.6 becomes 3.
    for (const Case& c : cases) {
        slider->wholeNumbers(c.whole);
        slider->value(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.value) << c.set;
        EXPECT_FLOAT_EQ(slider->normalizedValue(), c.normalized) << c.set;
    }
    slider->wholeNumbers(false);
    changes.clear();
    slider->value(3); // unchanged
    slider->normalizedValue(0.5f);
    slider->SetValueWithoutNotify(7);
    slider->maxValue(5); // clamps the value, and says so
    // The first 5 comes from the normalized 0.5 of a range of 10, the second from the new maximum
    // pulling 7 down. Setting the same 3 and the silent 7 leave no entry.
    EXPECT_EQ(changes, (std::vector<float>{5, 5}));
    EXPECT_FLOAT_EQ(slider->value(), 5);

    slider->minValue(5);
    // With minimum and maximum both 5 the fraction would be 0 / 0, so the result is fixed at 0.
    EXPECT_EQ(slider->normalizedValue(), 0); // an empty range
}

TEST_F(SliderTest, FillAndHandleFollowTheValueAndThePointerSetsIt)
{
    slider->value(0.25f);
    EXPECT_EQ(fill->anchorMax().x, 0.25f);
    EXPECT_EQ(fill->anchorMin().x, 0);
    // The track starts at 100 and is 200 wide, so 0.25 puts the centre at 150. From right to left
    // the same value lies at 100 + 0.75 * 200 = 250.
    EXPECT_NEAR(HandleCentreX(), 150, 1e-3f);
    slider->direction(Slider::Direction::RightToLeft);
    EXPECT_EQ(fill->anchorMin().x, 0.75f);
    EXPECT_NEAR(HandleCentreX(), 250, 1e-3f);
    slider->direction(Slider::Direction::LeftToRight);

    // Pressing the track jumps there; dragging follows and stops at the ends.
    changes.clear();
    // The handle covers 140 to 160 at this point, so the press lands on the bare track and gives
    // (250 - 100) / 200 = 0.75.
    events->PointerDown({250, 110});
    EXPECT_FLOAT_EQ(slider->value(), 0.75f);
    events->PointerMove({200, 110});
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    events->PointerMove({900, 110});
    EXPECT_FLOAT_EQ(slider->value(), 1);
    events->PointerUp({900, 110});
    // Releasing the pointer adds no entry, since the value has not changed since the last move.
    EXPECT_EQ(changes, (std::vector<float>{0.75f, 0.5f, 1}));

    // Grabbing the handle off-centre does not make it jump.
    slider->value(0.5f); // handle centre at 200
    events->PointerDown({205, 110});
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    events->PointerMove({245, 110});
    // The press was 5 to the right of the centre and that offset is kept: 245 - 5 = 240, and (240
    // - 100) / 200 = 0.7.
    EXPECT_FLOAT_EQ(slider->value(), 0.7f);
    events->PointerUp({245, 110});

    // A filled image shows the value as its fill amount.
    auto* fillImage = fill->gameObject()->AddComponent<Image>();
    fillImage->type(Image::Type::Filled);
    // The image was added after the fill rectangle had been assigned, yet the next change of value
    // has to reach it.
    slider->value(0.3f);
    EXPECT_FLOAT_EQ(fillImage->fillAmount(), 0.3f);
}
