/*
 * Exercises pointer handling in the UI: what a point hits, which object gets the press, release,
 * click and hover, and how selectables, canvas groups and 2D colliders respond. The shared fixture
 * builds an event system on top of the common UI setup, and a test then lays out canvases and
 * images at round coordinates so hits can be worked out by hand. Pointer events either go straight
 * to the event system or pass through Input and a frame of the engine. Results that depend on
 * fades, destruction or a changed tree are read only after frames have been stepped.
 */
#include "UITestSupport.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Physics2D.h"
#include "engine/ui/Selectable.h"

using namespace ui_test;

namespace {

class EventSystemTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        events = MakeEventSystem();
    }

    // Keeps the order RaycastAll returns, so comparing against a list of names checks the order
    // and the absence of extra hits at once. A point that hits nothing gives an empty list.
    std::vector<std::string> HitNames(Vector2 point) const
    {
        std::vector<std::string> names;
        for (const RaycastResult& r : events->RaycastAll(point))
            names.push_back(r.gameObject->name());
        return names;
    }

    // A button with a 100 x 100 image whose lower-left corner is at `position`.
    static Button* MakeButton(const std::string& name, Transform* parent, Vector2 position, int* clicks)
    {
        // With a canvas as parent, position {100, 100} makes the button cover 100 to 200 on both
        // axes, so {150, 150} is its middle.
        Image* image = MakeImage(name, parent, position, {100, 100});
        auto* button = image->gameObject()->AddComponent<Button>();
        // The counter is captured as a raw pointer, so it must stay alive for as long as the
        // button can be clicked.
        button->onClick += [clicks] { ++*clicks; };
        return button;
    }

    EventSystem* events = nullptr;
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(EventSystemTest, HitsComeTopmostFirstBySortingOrderThenSiblingOrder)
{
    Canvas* back = MakeCanvas("Back", 10);
    MakeImage("HighOrder", back->transform(), {100, 100}, {100, 100});
    Canvas* front = MakeCanvas("Front", 0);
    Image* under = MakeImage("Under", front->transform(), {100, 100}, {100, 100});
    MakeImage("Over", front->transform(), {100, 100}, {100, 100});
    // All three images cover the same square. HighOrder leads because its canvas sorts at 10
    // against 0, although it was made first; within Front the later sibling, Over, comes before
    // Under.
    EXPECT_EQ(HitNames({150, 150}), (Names{"HighOrder", "Over", "Under"}));

    under->transform()->SetAsLastSibling();
    EXPECT_EQ(HitNames({150, 150}), (Names{"HighOrder", "Under", "Over"}));

    // A nested canvas draws with its parent unless it overrides the sorting.
    RectTransform* nested = MakeRect("Nested", front->transform(), {}, {0, 0});
    auto* nestedCanvas = nested->gameObject()->AddComponent<Canvas>();
    nested->gameObject()->AddComponent<GraphicRaycaster>();
    // The rect is created with zero size. Stretching it over Front puts the child below on the
    // same 100 to 200 square as the other images.
    nested->Stretch();
    MakeImage("InNested", nested, {100, 100}, {100, 100});
    // Without the override, Nested ranks as the last child of Front: above Under and Over, but
    // still below HighOrder at order 10.
    EXPECT_EQ(HitNames({150, 150}), (Names{"HighOrder", "InNested", "Under", "Over"}));
    nestedCanvas->overrideSorting(true);
    nestedCanvas->sortingOrder(20);
    // Now the nested canvas competes with its own order: 20 beats 10, which beats 0.
    EXPECT_EQ(HitNames({150, 150}), (Names{"InNested", "HighOrder", "Under", "Over"}));
    // One unit left of the images' edge at 100.
    EXPECT_EQ(HitNames({99, 150}), Names{});

    // Its graphics belong to it: without a raycaster of its own they are not hit.
    nestedCanvas->overrideSorting(false);
    nested->gameObject()->GetComponent<GraphicRaycaster>()->enabled(false);
    EXPECT_EQ(HitNames({150, 150}), (Names{"HighOrder", "Under", "Over"}));
}

TEST_F(EventSystemTest, OnlyLiveRaycastTargetsInsideTheirRectAndMasksAreHit)
{
    Canvas* canvas = MakeCanvas();
    MakeImage("Background", canvas->transform(), {0, 0}, {1080, 1920});
    RectTransform* panel = MakeRect("Panel", canvas->transform(), {100, 100}, {300, 300}, {0, 0}, {0, 0});
    Image* image = MakeImage("Image", panel, {0, 0}, {100, 100});
    // Background fills the canvas and stays hittable through the steps that use these lists, so a
    // miss on Image still has to return Background and can't be mistaken for a raycast that found
    // nothing.
    const Names hit{"Image", "Background"}, missed{"Background"};
    EXPECT_EQ(HitNames({50 + 100, 50 + 100}), hit);
    // The panel starts at 100 and the image is 100 wide, so its right edge is at 200 and 201 is
    // just outside.
    EXPECT_EQ(HitNames({201, 150}), missed);

    image->raycastTarget(false);
    EXPECT_EQ(HitNames({150, 150}), missed);
    image->raycastTarget(true);
    image->enabled(false);
    EXPECT_EQ(HitNames({150, 150}), missed);
    image->enabled(true);
    image->gameObject()->SetActive(false);
    EXPECT_EQ(HitNames({150, 150}), missed);
    image->gameObject()->SetActive(true);

    // A group that lets the pointer through, and one inside it that ignores its parents.
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    // The group sits on the panel, above Image but not above Background, so only Image drops out.
    group->blocksRaycasts(false);
    EXPECT_EQ(HitNames({150, 150}), missed);
    auto* own = image->gameObject()->AddComponent<CanvasGroup>();
    // The image's own group still blocks raycasts and stops the panel's group from being
    // consulted, so the image is hit again.
    own->ignoreParentGroups(true);
    EXPECT_EQ(HitNames({150, 150}), hit);
    // Both groups are switched off so that the results below depend on the mask alone.
    group->enabled(false);
    own->enabled(false);

    // A mask clips hits to its rectangle.
    image->rectTransform()->anchoredPosition({250, 0}); // half outside the panel: 350 to 450
    // Before the mask is added, a child can be hit outside its parent's rect: 420 lies past the
    // panel's edge at 400 but inside the image.
    EXPECT_EQ(HitNames({420, 150}), hit);
    panel->gameObject()->AddComponent<RectMask2D>();
    EXPECT_EQ(HitNames({420, 150}), missed);
    EXPECT_EQ(HitNames({380, 150}), hit);

    // Graphics of a canvas without a raycaster are not hit-tested.
    canvas->GetComponent<GraphicRaycaster>()->enabled(false);
    EXPECT_EQ(HitNames({380, 150}), Names{});
    EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, ButtonClicksOnlyWhenReleasedOverTheObjectItWasPressedOn)
{
    Canvas* canvas = MakeCanvas();
    int clicks = 0, otherClicks = 0;
    Button* button = MakeButton("Button", canvas->transform(), {100, 100}, &clicks);
    MakeButton("Other", canvas->transform(), {300, 100}, &otherClicks);
    // The label on the button has no handler of its own: the button takes its events.
    Image* label = MakeImage("Label", button->transform(), {10, 10}, {20, 20});
    // The label covers 110 to 130, so the press at {115, 115} lands on it before the button's
    // image. If it were not a raycast target, that case would hit the button directly and show
    // nothing about passing events upwards.
    label->raycastTarget(true);

    struct Case {
        const char* name;
        Vector2 down, up;
        int clicks, otherClicks;
    };
    const Case cases[] = {
        {"on the button", {150, 150}, {160, 160}, 1, 0},
        {"on its label", {115, 115}, {115, 115}, 1, 0},
        {"released on another button", {150, 150}, {350, 150}, 0, 0},
        {"pressed elsewhere, released on it", {600, 600}, {150, 150}, 0, 0},
        {"released off every button", {150, 150}, {700, 150}, 0, 0},
    };
    for (const Case& c : cases) {
        // The cases share the same two buttons, so the counters must start from zero in each.
        clicks = otherClicks = 0;
        events->PointerDown(c.down);
        events->PointerUp(c.up);
        EXPECT_EQ(clicks, c.clicks) << c.name;
        EXPECT_EQ(otherClicks, c.otherClicks) << c.name;
    }

    // Two blocked clicks share one count: first the button itself is not interactable, then a
    // group on its canvas. Zero after both shows that neither got through.
    clicks = 0;
    button->interactable(false);
    events->SimulateClick({150, 150});
    button->interactable(true);
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->interactable(false);
    events->SimulateClick({150, 150});
    EXPECT_EQ(clicks, 0);
    group->interactable(true);
    events->SimulateClick({150, 150});
    EXPECT_EQ(clicks, 1);
}

// A selectable keeps what the groups above allow until a group or the tree changes.
TEST_F(EventSystemTest, WhatTheGroupsAboveAllowFollowsEveryChangeOfAGroupOrTheTree)
{
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    Button* button = MakeButton("Spin", canvas->transform(), {100, 100}, &clicks);
    auto* panel = RectTransform::Create("Panel", canvas->transform());
    auto* closed = panel->gameObject()->AddComponent<CanvasGroup>();
    closed->interactable(false);
    // The closed group is on a sibling of the button, not on an ancestor, so it has no say yet.
    EXPECT_TRUE(button->IsInteractable());

    button->transform()->SetParent(panel, false);
    EXPECT_FALSE(button->IsInteractable()) << "moved under a closed group";
    closed->enabled(false);
    EXPECT_TRUE(button->IsInteractable()) << "the group switched off";
    closed->enabled(true);
    EXPECT_FALSE(button->IsInteractable()) << "and on again";
    auto* own = button->gameObject()->AddComponent<CanvasGroup>();
    own->ignoreParentGroups(true);
    EXPECT_TRUE(button->IsInteractable()) << "a group of its own that ignores those above";
    // The button's own group remains but no longer shields it, so from here on the groups above
    // count again, including the one added to the canvas at the end.
    own->ignoreParentGroups(false);
    EXPECT_FALSE(button->IsInteractable());
    panel->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(true);
    Object::Destroy(closed);
    Step();
    EXPECT_TRUE(button->IsInteractable()) << "the closed group removed";
    button->transform()->SetParent(canvas->transform(), false);
    canvas->gameObject()->AddComponent<CanvasGroup>()->interactable(false);
    EXPECT_FALSE(button->IsInteractable()) << "a closed group added above";
}

// A group asked about while it is torn down: its hooks run before it leaves its object.
class AskingGroup : public CanvasGroup {
public:
    // Both pointers are used in OnDestroy without a null check, so they must be set before the
    // group is destroyed, and the target of answer must outlive it.
    Selectable* asks = nullptr;
    bool* answer = nullptr;

protected:
    void OnDestroy() override { *answer = asks->IsInteractable(); }
};

TEST_F(EventSystemTest, AGroupBeingDestroyedNoLongerCountsEvenWhenAskedBeforeItIsGone)
{
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    Button* button = MakeButton("Spin", canvas->transform(), {100, 100}, &clicks);
    auto* group = canvas->gameObject()->AddComponent<AskingGroup>();
    group->interactable(false);
    // Starts false, so a true value later proves both that the hook ran and that the dying group
    // was already ignored.
    bool answer = false;
    group->asks = button;
    group->answer = &answer;
    EXPECT_FALSE(button->IsInteractable());
    Object::Destroy(group);
    Step();
    EXPECT_TRUE(answer);
    EXPECT_TRUE(button->IsInteractable()) << "after the group is gone";
}

TEST_F(EventSystemTest, PressAndReleaseReachTheHandlerEvenWhenReleasedElsewhereAndInputDrivesThem)
{
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    Button* button = MakeButton("Spin", canvas->transform(), {100, 100}, &clicks);
    auto* trigger = button->gameObject()->AddComponent<EventTrigger>();
    std::vector<std::string> seen;
    trigger->onPointerDown += [&](const PointerEventData&) { seen.push_back("down"); };
    trigger->onPointerUp += [&](const PointerEventData&) { seen.push_back("up"); };
    trigger->onPointerClick += [&](const PointerEventData&) { seen.push_back("click"); };

    events->PointerDown({150, 150});
    events->PointerUp({900, 900});
    // The release at {900, 900} is off the button, yet the pressed object still hears "up". It
    // gets no click, because the release was not over it.
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));

    // The mouse, through Input and the frame's early step.
    seen.clear();
    // One simulated frame is BeginFrame, then the input calls, then Engine::Frame, which delivers
    // them to the handlers.
    Input::BeginFrame();
    Input::OnPointerMove(150, 150);
    Input::OnPointerButton(0, true);
    Engine::Frame(1.0 / 60);
    EXPECT_EQ(seen, std::vector<std::string>{"down"});
    EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Pressed);
    Input::BeginFrame();
    Engine::Frame(1.0 / 60); // held: nothing new
    Input::BeginFrame();
    // No move precedes the release, so the pointer is still at {150, 150} over the button and this
    // counts as a click.
    Input::OnPointerButton(0, false);
    Engine::Frame(1.0 / 60);
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, SelectableShowsItsStateByTintOrBySpriteSwap)
{
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    Button* button = MakeButton("Button", canvas->transform(), {100, 100}, &clicks);
    Graphic* target = button->targetGraphic();
    ASSERT_EQ(target, button->GetComponent<Image>());
    const ColorBlock colors = button->colors();
    // Reads the tint anew at each call, so the checks below see the colour at that moment.
    auto tint = [&] { return target->tintColor(); };

    EXPECT_EQ(tint(), colors.normalColor);
    events->PointerMove({150, 150});
    Frames(10); // fades run on unscaled time
    EXPECT_EQ(tint(), colors.highlightedColor);
    events->PointerDown({150, 150});
    Frames(10);
    EXPECT_EQ(tint(), colors.pressedColor);
    events->PointerUp({150, 150});
    Frames(10);
    // The pointer is still over the button after the release, but being selected takes precedence
    // over being highlighted.
    EXPECT_EQ(events->currentSelectedGameObject(), button->gameObject());
    EXPECT_EQ(tint(), colors.selectedColor);
    // The click also moves the pointer off the button, so it returns to normal instead of
    // highlighted.
    events->SimulateClick({700, 700}); // pressing nothing clears the selection
    Frames(10);
    EXPECT_EQ(tint(), colors.normalColor);
    button->interactable(false);
    Frames(10);
    EXPECT_EQ(tint(), colors.disabledColor);
    button->interactable(true);

    auto sprite = [](const char* name) { return Sprite::Create(Texture::Create(4, 4, name)); };
    auto normal = sprite("normal");
    auto* image = button->GetComponent<Image>();
    image->sprite(normal);
    SpriteState states;
    states.pressedSprite = sprite("pressed");
    states.disabledSprite = sprite("disabled");
    button->spriteState(states);
    button->transition(Selectable::Transition::SpriteSwap);
    EXPECT_EQ(tint(), Color::white()); // the tint is gone with its transition
    events->PointerDown({150, 150});
    // The swap shows at once, with no frames stepped, and changes only what is displayed: sprite()
    // keeps the image's own sprite to return to.
    EXPECT_EQ(image->activeSprite(), states.pressedSprite);
    EXPECT_EQ(image->sprite(), normal);
    events->PointerUp({150, 150});
    EXPECT_EQ(image->activeSprite(), normal); // no selected sprite: the image's own
    button->interactable(false);
    EXPECT_EQ(image->activeSprite(), states.disabledSprite);
}

TEST_F(EventSystemTest, OverlapPointFindsCollidersInTheirObjectsSpace)
{
    GameObject* box = GameObject::Create("Box");
    box->transform()->position({100, 100, 0});
    auto* boxCollider = box->AddComponent<BoxCollider2D>();
    boxCollider->size({50, 50});
    GameObject* circle = GameObject::Create("Circle");
    circle->transform()->position({400, 100, 0});
    circle->AddComponent<CircleCollider2D>()->radius(30);

    // The 50 wide box is centred on 100 and spans 75 to 125, so 120 is inside and 140 is not.
    // Doubling the scale widens it to 50 to 150, which takes in 140.
    EXPECT_EQ(Physics2D::OverlapPoint({120, 120}), boxCollider);
    EXPECT_EQ(Physics2D::OverlapPoint({140, 100}), nullptr);
    box->transform()->localScale({2, 2, 1});
    EXPECT_EQ(Physics2D::OverlapPoint({140, 100}), boxCollider);
    // From the centre {400, 100}, this point is about 28.3 away, within the radius of 30. The
    // next, {425, 125}, is about 35.4 away: inside the bounding square but outside the circle.
    EXPECT_NE(Physics2D::OverlapPoint({420, 120}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({425, 125}), nullptr);
    boxCollider->enabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({120, 120}), nullptr);
}

namespace {
class ThrowsAnything : public UIBehaviour, public IPointerClickHandler {
public:
    // Throws an int, which a handler catching only std::exception would let through.
    void OnPointerClick(PointerEventData&) override { throw 42; }
};

class HoverLog : public UIBehaviour, public IPointerEnterHandler, public IPointerExitHandler {
public:
    std::vector<std::string> seen;
    void OnPointerEnter(PointerEventData&) override { seen.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { seen.push_back("exit"); }
};
} // namespace

TEST_F(EventSystemTest, AStillPointerEntersAndLeavesAsTheTreeChangesUnderIt)
{
    Canvas* canvas = MakeCanvas("Canvas");
    Image* panel = MakeImage("Panel", canvas->transform(), {100, 100}, {100, 100});
    auto* hover = panel->gameObject()->AddComponent<HoverLog>();
    // The pointer is moved only this once; later enters and exits come from stepping frames. The
    // second Step checks that a pointer at rest does not enter again.
    events->PointerMove({150, 150});
    Step();
    Step();
    EXPECT_EQ(hover->seen, Names{"enter"});

    // As a later sibling, Cover lies on top of Panel, and it is not Panel's child, so the pointer
    // leaves Panel.
    Image* cover = MakeImage("Cover", canvas->transform(), {100, 100}, {100, 100});
    Step();
    EXPECT_EQ(hover->seen, (Names{"enter", "exit"}));
    cover->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(hover->seen, (Names{"enter", "exit", "enter"}));
}

TEST_F(EventSystemTest, AHandlerThrowingAnythingLeavesThePointerUsable)
{
    Canvas* canvas = MakeCanvas("Canvas");
    Image* target = MakeImage("Target", canvas->transform(), {0, 0}, {1080, 1920});
    target->gameObject()->AddComponent<ThrowsAnything>();
    Step();
    EXPECT_NO_THROW(events->SimulateClick({540, 960}));
    // The second click shows that the first exception left the event system able to handle another
    // press and release.
    EXPECT_NO_THROW(events->SimulateClick({540, 960}));
}

// Fast trackpad taps and synthetic clicks put a press and its release in one frame, sometimes
// two taps; each is handled in turn at its own place, and a press anywhere is heard first.
TEST_F(EventSystemTest, EveryPressAndReleaseOfAFrameIsHandledInTheOrderTheyHappened)
{
    Canvas* canvas = MakeCanvas();
    int spins = 0, bets = 0;
    Button* spin = MakeButton("Spin", canvas->transform(), {100, 100}, &spins);
    MakeButton("Bet", canvas->transform(), {400, 100}, &bets);
    std::vector<std::string> seen;
    auto* trigger = spin->gameObject()->AddComponent<EventTrigger>();
    trigger->onPointerDown += [&](const PointerEventData&) { seen.push_back("down"); };
    trigger->onPointerClick += [&](const PointerEventData&) { seen.push_back("click"); };
    // This event is shared by the whole event system instead of belonging to one object, so it
    // also reports presses on Bet. The cast to int makes the text "150" without decimals.
    EventSystem::pressed() += [&](const PointerEventData& e) {
        seen.push_back("pressed at " + std::to_string(static_cast<int>(e.position.x)));
    };

    struct Case {
        const char* name;
        std::vector<std::pair<Vector2, bool>> feed; // pointer place, then press (true) or release
        int spins, bets;
        std::vector<std::string> seen;
    };
    // Only Spin has a trigger, so a press on Bet logs just "pressed at 450" and its click shows
    // only in the bets count.
    const std::vector<Case> cases{
        {"one tap", {{{150, 150}, true}, {{150, 150}, false}}, 1, 0, {"pressed at 150", "down", "click"}},
        {"two taps", {{{150, 150}, true}, {{150, 150}, false}, {{150, 150}, true}, {{150, 150}, false}},
         2, 0, {"pressed at 150", "down", "click", "pressed at 150", "down", "click"}},
        {"a tap on each button", {{{150, 150}, true}, {{150, 150}, false}, {{450, 150}, true}, {{450, 150}, false}},
         1, 1, {"pressed at 150", "down", "click", "pressed at 450"}},
        {"pressed on one, released on the other", {{{150, 150}, true}, {{450, 150}, false}}, 0, 0,
         {"pressed at 150", "down"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        spins = bets = 0;
        seen.clear();
        // The whole feed goes in before a single Engine::Frame. Each move precedes its button
        // change, so a press at 150 and a release at 450 must keep their own places and not both
        // take the last one.
        Input::BeginFrame();
        for (const auto& [at, down] : c.feed) {
            Input::OnPointerMove(at.x, at.y);
            Input::OnPointerButton(0, down);
        }
        Engine::Frame(1.0 / 60);
        EXPECT_EQ(spins, c.spins);
        EXPECT_EQ(bets, c.bets);
        EXPECT_EQ(seen, c.seen);
        // Every feed ends with a release, so after the frame the button must read as up and Spin
        // must not be left in its pressed state.
        EXPECT_FALSE(Input::GetMouseButton(0));
        EXPECT_EQ(spin->currentSelectionState() == Selectable::SelectionState::Pressed, false);
    }
}
