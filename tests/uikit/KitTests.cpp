/*
 * Builds interface pieces with the uikit factory functions on a 1080 x 1920 canvas and checks
 * where they land on screen, how they look and how they answer clicks. The fixture gives each test
 * a fresh EventSystem and canvas; clicks go through SimulateClick in screen pixels, and rectangles
 * are read back through ScreenRect in the same pixels. Screen size, input and time scale are
 * static engine state, so they are set before a test and restored after it. Looks and animations
 * that change over time need Step or Frames before they can be checked.
 */
#include "support/EngineFixture.h"

#include "uikit/Kit.h"

#include "engine/core/Time.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace ui = uikit;
using engine::Color;
using engine::Rect;
using engine::Vector2;

namespace {

class KitTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine::Screen::Reset(); // 1080 x 1920: one reference pixel per screen pixel
        engine::Input::Reset();
        // The modal test stops game time and leaves it stopped, so the scale is put back to 1 both
        // here and in TearDown.
        engine::Time::timeScale(1);
        events = engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        canvas = ui::Canvas("Canvas");
    }
    void TearDown() override
    {
        engine::Time::timeScale(1);
        EngineTest::TearDown();
        engine::Screen::Reset();
        engine::Input::Reset();
    }

    // A box's rectangle in screen pixels (lower-left origin), after the canvas update.
    static Rect ScreenRect(engine::RectTransform* rect)
    {
        // Layout has to be brought up to date first, or the corners could still be those from
        // before a change of size or parent.
        engine::Canvas::ForceUpdateCanvases();
        // Corner 0 is the lower left and corner 2 the upper right, so their difference is the
        // size. This holds only for boxes that are not rotated.
        const auto corners = rect->GetWorldCorners();
        return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
    }

    engine::EventSystem* events = nullptr;
    engine::Canvas* canvas = nullptr;
};

// The small tolerance absorbs float rounding, as in the grid cell whose width is 313.333.
void ExpectRect(Rect actual, Rect expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

} // namespace

TEST_F(KitTest, FramesPlaceBoxesAsTheEditorPresetsDo)
{
    // A 1000 x 600 parent with its lower-left corner at (40, 100).
    auto* parent = ui::Box("Parent", canvas->transform(), ui::Frame::Pixels({40, 100, 1000, 600}));
    struct Case {
        const char* name;
        ui::Frame frame;
        Rect expected; // in screen pixels
    };
    // Offsets count up and to the right from the anchor, and the box hangs from its own matching
    // point. For "top left" the parent's top is 100 + 600 = 700; 20 down and 100 high puts the
    // lower edge at 580. For "centre" the middle is (540, 400); 50 up and half the height down
    // gives 400 again. Insets shrink the box instead: "fill with insets" is 1000 - 10 - 20 = 970
    // wide and 600 - 30 - 40 = 530 high.
    const Case cases[] = {
        {"top left", ui::Frame::At(ui::anchors::TopLeft, {200, 100}, {10, -20}), {50, 580, 200, 100}},
        {"centre", ui::Frame::At(ui::anchors::Center, {200, 100}, {0, 50}), {440, 400, 200, 100}},
        {"bottom right", ui::Frame::At(ui::anchors::BottomRight, {200, 100}), {840, 100, 200, 100}},
        {"fill with insets", ui::Frame::Fill({.left = 10, .right = 20, .top = 30, .bottom = 40}), {50, 140, 970, 530}},
        {"top band", ui::Frame::Stretch(ui::anchors::TopStretch, {.left = 16, .right = 16, .top = 20}, 120),
         {56, 560, 968, 120}},
        {"bottom band", ui::Frame::Stretch(ui::anchors::BottomStretch, {.bottom = 30}, 90), {40, 130, 1000, 90}},
        {"right column", ui::Frame::Stretch(ui::anchors::RightStretch, {.top = 10, .bottom = 10}, 300),
         {740, 110, 300, 580}},
        {"span", ui::Frame::Stretch(ui::Anchors::Span({0, 0.5f}, {1, 1})), {40, 400, 1000, 300}},
        {"pixels", ui::Frame::Pixels({5, 6, 70, 80}), {45, 106, 70, 80}},
        // Three columns, 20 apart with 10 around them: cells of (1000 - 20 - 40) / 3.
        {"grid cell", ui::GridCell(1, 0, 3, 2, {20, 10}, ui::Insets::All(10)), {40 + 10 + 313.333f + 20, 100 + 305, 313.333f, 285}},
    };
    for (const Case& c : cases)
        ExpectRect(ScreenRect(ui::Box(c.name, parent, c.frame)), c.expected, c.name);

    // Stretched frames follow the parent; grid cells stay equal.
    parent->sizeDelta({600, 300});
    auto* fill = ui::Box("Fill", parent, ui::Frame::Fill(ui::Insets::All(10)));
    ExpectRect(ScreenRect(fill), {50, 110, 580, 280}, "fill after resize");
    // Row 0 is the top one, so row 1 of 2 sits on the parent's lower edge. Cells are (600 - 3 * 8)
    // / 4 = 144 wide and (300 - 8) / 2 = 146 high.
    auto* first = ui::Box("A", parent, ui::GridCell(0, 1, 4, 2, {8, 8}));
    auto* last = ui::Box("B", parent, ui::GridCell(3, 1, 4, 2, {8, 8}));
    ExpectRect(ScreenRect(first), {40, 100, 144, 146}, "first cell");
    ExpectRect(ScreenRect(last), {40 + 3 * (144 + 8), 100, 144, 146}, "last cell");
    // Columns count from 0, so 4 is already past the end of four; a grid without columns or rows
    // has no cell size to work out.
    EXPECT_THROW(ui::GridCell(4, 0, 4, 2), std::invalid_argument);
    EXPECT_THROW(ui::GridCell(0, 0, 0, 0), std::invalid_argument);
}

TEST_F(KitTest, TheCanvasScalesTheReferenceLayoutToTheScreen)
{
    engine::Screen::width(540);
    engine::Screen::height(960);
    auto* button = ui::Button(canvas->transform(), "Spin", ui::Frame::At(ui::anchors::Bottom, {400, 200}, {0, 100}),
                              "Spin", nullptr);
    // Sizes and offsets halve together: 400 x 200 becomes 200 x 100, the offset of 100 becomes 50,
    // and centring on a width of 540 gives x = 270 - 100 = 170.
    ExpectRect(ScreenRect(button->rectTransform()), {170, 50, 200, 100}, "half size on a half-size screen");
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
}

TEST_F(KitTest, AButtonCallsItsActionOnAClick)
{
    int clicks = 0;
    auto* button = ui::Button(canvas->transform(), "Spin", ui::Frame::Pixels({100, 100, 300, 120}), "Spin",
                              [&clicks] { ++clicks; });
    EXPECT_EQ(button->gameObject()->name(), "Spin");
    auto* caption = engine::GameObject::Find("Canvas/Spin/Text");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->GetComponent<engine::Text>()->text(), "Spin");

    events->SimulateClick({250, 160}); // on the caption, which lets the pointer through
    EXPECT_EQ(clicks, 1);
    // One pixel left of the button's edge at 100.
    events->SimulateClick({99, 160});
    EXPECT_EQ(clicks, 1);
    button->interactable(false);
    events->SimulateClick({250, 160});
    EXPECT_EQ(clicks, 1);
}

TEST_F(KitTest, AnInactiveButtonDimsItsCaptionAndIconsWithItsFace)
{
    auto* button = ui::Button(canvas->transform(), "Gamble", ui::Frame::Pixels({100, 100, 300, 120}), "GAMBLE", nullptr);
    auto* icon = ui::ColorBox(button->transform(), "Icon", ui::Frame::Fill(), engine::Color(1, 0.5f, 0, 1));
    auto* caption = engine::GameObject::Find("Canvas/Gamble/Text")->GetComponent<engine::Text>();
    // Kept to prove that the caption's own colour comes back once the button is active again.
    const engine::Color text = caption->color();
    auto* look = ui::ShowInactive(button);
    Step();
    EXPECT_FALSE(look->shownInactive());
    EXPECT_EQ(caption->color(), text);

    button->interactable(false);
    // The look follows the button's state when a frame runs, not inside interactable itself.
    Step();
    EXPECT_TRUE(look->shownInactive());
    EXPECT_LT(caption->color().a, text.a * 0.6f);
    EXPECT_LT(icon->color().r, 0.6f);
    EXPECT_LT(button->colors().disabledColor.r, 0.5f) << "the face greys further than the default tint";

    button->interactable(true);
    Step();
    EXPECT_EQ(caption->color(), text);
    EXPECT_EQ(icon->color(), engine::Color(1, 0.5f, 0, 1));
}

TEST_F(KitTest, AModalPanelAnimatesWhileTheGameIsPausedAndTakesThePointer)
{
    int behind = 0;
    ui::Button(canvas->transform(), "Behind", ui::Frame::Pixels({100, 100, 300, 120}), "", [&behind] { ++behind; });
    auto* modal = ui::Modal(canvas->transform(), "Info", ui::Frame::At(ui::anchors::Center, {800, 1000}));
    int closes = 0;
    auto* close = ui::Button(modal->board(), "Close", ui::Frame::At(ui::anchors::Bottom, {300, 100}, {0, 40}), "Close",
                             [modal, &closes] {
                                 ++closes;
                                 modal->Close();
                             });
    auto* group = modal->group.get();
    ASSERT_TRUE(group);
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    // The closed panel stays in the scene at zero alpha, so it must also stop blocking clicks.
    events->SimulateClick({250, 160});
    EXPECT_EQ(behind, 1) << "a closed panel lets the pointer through";

    int opened = 0, closed = 0;
    modal->onOpened += [&opened] { ++opened; };
    modal->onClosed += [&closed] { ++closed; };
    // With game time stopped, the fade can only finish if it runs on real time.
    engine::Time::timeScale(0);
    modal->Open();
    events->SimulateClick({250, 160});
    EXPECT_EQ(behind, 1) << "blocked from the moment it opens";
    Frames(30); // half a second of real time, none of game time
    EXPECT_EQ(opened, 1);
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    EXPECT_FLOAT_EQ(modal->board()->localScale().x, 1);

    const Rect closeRect = ScreenRect(close->rectTransform());
    events->SimulateClick(closeRect.center());
    // No frame passes between the two clicks, so Close has to make the panel's buttons dead at
    // once, while its backdrop goes on blocking until the fade ends.
    events->SimulateClick(closeRect.center());
    EXPECT_EQ(closes, 1) << "no second press while it goes";
    events->SimulateClick({250, 160});
    EXPECT_EQ(behind, 1) << "still blocking while it closes";
    Frames(30);
    EXPECT_EQ(closed, 1);
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    events->SimulateClick({250, 160});
    EXPECT_EQ(behind, 2);

    // Opening again half way through closing turns it around.
    modal->Open();
    Frames(30);
    modal->Close();
    Frames(5);
    modal->Open();
    Frames(30);
    // Each of the three Open calls reports once it is fully shown. The second Close was turned
    // around after 5 frames, before it finished, so closed stays at 1.
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(modal->isOpen());
    EXPECT_FLOAT_EQ(group->alpha(), 1);
}

TEST_F(KitTest, PanelsShareTheirDrawnCornersAndShadeTopToBottom)
{
    const ui::PanelStyle style{.fill = {Color::red(), Color::blue()},
                               .radius = 30,
                               .outlineWidth = 4,
                               .outlineColor = Color::white()};
    auto* a = ui::Panel(canvas->transform(), "A", ui::Frame::Pixels({0, 0, 400, 200}), style);
    auto* b = ui::Panel(canvas->transform(), "B", ui::Frame::Pixels({0, 300, 100, 600}), style);
    ASSERT_TRUE(a->sprite());
    // The two panels differ in size, 400 x 200 and 100 x 600, yet share one sprite: slicing keeps
    // the corners unstretched at both sizes.
    EXPECT_EQ(a->sprite(), b->sprite()) << "one texture for every panel of that shape";
    EXPECT_EQ(a->type(), engine::Image::Type::Sliced);
    auto* outline = engine::GameObject::Find("Canvas/A/Outline");
    ASSERT_TRUE(outline);
    // The outline lies over the panel and must not take its clicks.
    EXPECT_FALSE(outline->GetComponent<engine::Image>()->raycastTarget());

    // The gradient runs over the panel's height, whatever its slices.
    engine::Canvas::ForceUpdateCanvases();
    const engine::UIMesh mesh = a->BuildMesh();
    ASSERT_FALSE(mesh.parts.empty());
    const float top = a->rectTransform()->rect().yMax(), bottom = a->rectTransform()->rect().yMin();
    // The shading sits in the vertex colours, which is what lets the texture be shared. t runs
    // from 0 at the top, pure red, to 1 at the bottom, pure blue; halfway down both are 0.5.
    for (const engine::UIVertex& v : mesh.parts[0].vertices) {
        const float t = (top - v.position.y) / (top - bottom);
        EXPECT_NEAR(v.color.r, 1 - t, 1e-4f);
        EXPECT_NEAR(v.color.b, t, 1e-4f);
    }

    // Square and solid: a plain rectangle of colour, no texture.
    auto* plain = ui::Panel(canvas->transform(), "Plain", ui::Frame::Fill(), {.fill = Color::green(), .radius = 0});
    // With no corners to draw and a single colour, the fill goes straight into the image's own
    // colour.
    EXPECT_FALSE(plain->sprite());
    EXPECT_EQ(plain->color(), Color::green());
}

TEST_F(KitTest, TogglesAndSlidersReportTheirChanges)
{
    std::vector<bool> flips;
    auto* toggle = ui::Toggle(canvas->transform(), "Sound", ui::Frame::Pixels({100, 100, 400, 80}), "Sound", true,
                              [&flips](bool on) { flips.push_back(on); });
    EXPECT_TRUE(toggle->isOn());
    ExpectRect(ScreenRect(engine::RectTransform::Of(engine::GameObject::Find("Canvas/Sound/Background"))), {100, 100, 80, 80},
               "a square box on the left");
    events->SimulateClick({300, 140}); // on the caption
    events->SimulateClick({140, 140}); // on the box
    // The toggle starts on, so the first click reports false and the second true; the caption
    // counts as part of it.
    EXPECT_EQ(flips, (std::vector<bool>{false, true}));

    // Outside the slider's range of 0 to 10, so it can only remain if nothing was reported.
    float heard = -1;
    auto* slider = ui::Slider(canvas->transform(), "Volume", ui::Frame::Pixels({100, 400, 500, 40}), 0, 10, 2,
                              [&heard](float v) { heard = v; });
    EXPECT_FLOAT_EQ(slider->value(), 2);
    EXPECT_FLOAT_EQ(heard, -1) << "the start value is not a change";
    // The handle travels between points 18 pixels in from either end, 500 - 36 = 464 in all. Three
    // quarters of that is 348, so the click lands at x = 466 and means 7.5.
    events->SimulateClick({100 + 18 + 0.75f * (500 - 36), 420});
    EXPECT_NEAR(heard, 7.5f, 0.05f);
}
