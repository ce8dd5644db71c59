/*
 * Checks where layout groups and the content size fitter place and size children, using exact
 * boxes worked out by hand. The fixture makes a 200 x 300 list at the screen origin; a test adds a
 * group, adds children, calls Canvas::ForceUpdateCanvases to run the layout and compares
 * world-space boxes. Because y grows upwards, a vertical group fills from high y to low. Changes
 * to flags, spacing or children are followed by another layout pass before the new boxes are read.
 */
#include "UITestSupport.h"

#include "engine/backend/headless/MonospaceTextMeasurer.h"
#include "engine/ui/Layout.h"

using namespace ui_test;

namespace {

class LayoutGroupTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        canvas = MakeCanvas();
        // A 200 x 300 list with its lower-left corner at the screen origin.
        list = MakeRect("List", canvas->transform(), {0, 0}, {200, 300}, {0, 0}, {0, 0});
    }

    template <typename Group> Group* AddGroup()
    {
        auto* g = list->gameObject()->AddComponent<Group>();
        // The sides are left, right, top, bottom, and all differ so that a mix-up would show. They
        // leave an inner area of 170 x 230, with x from 10 to 180 and y from 40 to 270.
        g->padding({10, 20, 30, 40});
        g->spacing(5);
        return g;
    }

    // Children sized (50, 20), (60, 30), (70, 40), each also preferring that size.
    void AddChildren()
    {
        for (int i = 0; i < 3; ++i) {
            const Vector2 size{50.0f + 10 * i, 20.0f + 10 * i};
            RectTransform* c = MakeRect("Child" + std::to_string(i), list, {}, size);
            // Preferring the size the child already has means that a group which controls sizes
            // but does not expand them gives the same sizes as one that leaves them alone.
            auto* e = c->gameObject()->AddComponent<LayoutElement>();
            e->preferredWidth(size.x);
            e->preferredHeight(size.y);
            children.push_back(c);
        }
    }

    static Rect Box(const RectTransform* rt)
    {
        // Corner 0 is the lower left and corner 2 the upper right, so their difference gives the
        // width and height.
        const auto c = rt->GetWorldCorners();
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }

    static void ExpectBox(const RectTransform* rt, Rect expected)
    {
        // The tolerance absorbs rounding in positions that involve thirds.
        const Rect b = Box(rt);
        EXPECT_TRUE(Near(b.x, expected.x, 0.01f) && Near(b.y, expected.y, 0.01f) && Near(b.width, expected.width, 0.01f)
                    && Near(b.height, expected.height, 0.01f))
            << rt->name() << ": got (" << b.x << ", " << b.y << ", " << b.width << ", " << b.height << "), want ("
            << expected.x << ", " << expected.y << ", " << expected.width << ", " << expected.height << ")";
    }

    Canvas* canvas = nullptr;
    RectTransform* list = nullptr;
    std::vector<RectTransform*> children;
};

} // namespace

TEST_F(LayoutGroupTest, VerticalGroupHonoursPaddingSpacingAlignmentAndTheControlFlags)
{
    struct Case {
        const char* name;
        TextAnchor alignment;
        bool controlWidth, controlHeight, expandWidth, expandHeight;
        Rect boxes[3];
    };
    // The inner height of 230 less 90 for the children and 10 for two gaps leaves 130 to share.
    const float third = 130.0f / 3; // the surplus height shared by three expanding children
    // Boxes are x, y, width, height with y at the bottom edge: the first child ends at 270 - 20 =
    // 250, the next at 250 - 5 - 30 = 215. Centring moves the whole column down by half the spare
    // height, 65, giving 185. Lower right puts the last child on the bottom padding at 40 and
    // lines up right edges at 180.
    const Case cases[] = {
        {"sizes kept, upper left", TextAnchor::UpperLeft, false, false, false, false,
         {{10, 250, 50, 20}, {10, 215, 60, 30}, {10, 170, 70, 40}}},
        {"sizes kept, centred", TextAnchor::MiddleCenter, false, false, false, false,
         {{70, 185, 50, 20}, {65, 150, 60, 30}, {60, 105, 70, 40}}},
        // each child sits at the top of a cell that grew by a third of the spare height
        {"sizes kept, expanding cells", TextAnchor::UpperLeft, false, false, true, true,
         {{10, 250, 50, 20}, {10, 270 - 25 - third - 30, 60, 30}, {10, 270 - 60 - 2 * third - 40, 70, 40}}},
        {"controlled and expanded", TextAnchor::UpperLeft, true, true, true, true,
         {{10, 270 - 20 - third, 170, 20 + third}, {10, 270 - 55 - 2 * third, 170, 30 + third},
          {10, 40, 170, 40 + third}}},
        {"controlled, not expanded, lower right", TextAnchor::LowerRight, true, true, false, false,
         {{130, 120, 50, 20}, {120, 85, 60, 30}, {110, 40, 70, 40}}},
    };
    auto* group = AddGroup<VerticalLayoutGroup>();
    AddChildren();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        group->childAlignment(c.alignment);
        group->childControlWidth(c.controlWidth);
        group->childControlHeight(c.controlHeight);
        group->childForceExpandWidth(c.expandWidth);
        group->childForceExpandHeight(c.expandHeight);
        // A group that controls sizes overwrites them, so they are set back for every case and
        // none depends on the one before.
        for (int i = 0; i < 3; ++i)
            children[i]->sizeDelta({50.0f + 10 * i, 20.0f + 10 * i});
        Canvas::ForceUpdateCanvases();
        for (int i = 0; i < 3; ++i)
            ExpectBox(children[i], c.boxes[i]);
    }
}

TEST_F(LayoutGroupTest, HorizontalGroupIsTheSameAlongTheOtherAxis)
{
    auto* group = AddGroup<HorizontalLayoutGroup>();
    group->childControlWidth(false);
    group->childControlHeight(false);
    group->childForceExpandWidth(false);
    group->childForceExpandHeight(false);
    AddChildren();
    Canvas::ForceUpdateCanvases();
    // Children advance by width plus spacing, 10 + 50 + 5 = 65 and 65 + 60 + 5 = 130, and hang
    // from the top padding, so their bottoms are at 270 less their own height.
    ExpectBox(children[0], {10, 250, 50, 20});
    ExpectBox(children[1], {65, 240, 60, 30});
    ExpectBox(children[2], {130, 230, 70, 40});
}

TEST_F(LayoutGroupTest, FlexibleIgnoredAndInactiveChildren)
{
    auto* group = AddGroup<VerticalLayoutGroup>();
    group->childForceExpandWidth(false);
    group->childForceExpandHeight(false);
    AddChildren();
    children[1]->GetComponent<LayoutElement>()->flexibleHeight(1); // takes all the spare height
    Canvas::ForceUpdateCanvases();
    // The third child keeps 40 at the bottom, so this one starts at 40 + 40 + 5 = 85 and grows
    // from 30 to 160.
    ExpectBox(children[1], {10, 40 + 45, 60, 30 + 130});

    // An ignored child and an inactive one both drop out of the flow, along with their spacing.
    // Extra therefore follows the first child directly: 250 - 5 - 10 = 235.
    children[1]->GetComponent<LayoutElement>()->ignoreLayout(true);
    children[1]->anchoredPosition({500, 500});
    children[2]->gameObject()->SetActive(false);
    RectTransform* extra = MakeRect("Extra", list, {}, {10, 10});
    extra->gameObject()->AddComponent<LayoutElement>()->preferredHeight(10);
    Canvas::ForceUpdateCanvases();
    ExpectBox(children[0], {10, 250, 50, 20});
    ExpectBox(extra, {10, 235, 0, 10}); // no preferred width: zero wide
    // Ignoring layout also means the group leaves the position set by hand alone.
    EXPECT_EQ(children[1]->anchoredPosition(), Vector2(500, 500));
}

TEST_F(LayoutGroupTest, AChildMovedByOtherCodeStaysUntilItsPlacementChanges)
{
    auto* group = AddGroup<VerticalLayoutGroup>();
    group->childForceExpandHeight(false);
    AddChildren();
    Canvas::ForceUpdateCanvases();
    const Vector2 first = children[0]->anchoredPosition();
    const Vector2 second = children[1]->anchoredPosition();

    // Tweens nudging both.
    children[0]->anchoredPosition(first + Vector2(0, 7));
    children[1]->anchoredPosition(second + Vector2(0, 7));
    // Frames that pass without a layout change must not pull a moved child back, or the group
    // would fight every tween.
    Frames(2);
    EXPECT_EQ(children[0]->anchoredPosition(), first + Vector2(0, 7));

    group->spacing(6); // moves the second child's place, not the first's
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(children[0]->anchoredPosition(), first + Vector2(0, 7));
    // A changed place is written in full: the second child lands 1 below its original spot, not 1
    // below the nudged one, so its offset of 7 is lost. The first child's place is the same as
    // before, so its offset survives the same pass.
    EXPECT_EQ(children[1]->anchoredPosition(), second - Vector2(0, 1));
}

TEST_F(LayoutGroupTest, ContentSizeFitterTakesThePreferredSizeOfNestedGroupsAndText)
{
    Text::SetMeasurer(std::make_shared<MonospaceTextMeasurer>()); // round numbers; the fixture puts the fonts back
    auto* group = AddGroup<VerticalLayoutGroup>();
    group->childForceExpandHeight(false);
    group->childControlHeight(true);
    auto* fitter = list->gameObject()->AddComponent<ContentSizeFitter>();
    // The fitter sets the list's height from what the group on the same object prefers, replacing
    // the 300 given by the fixture.
    fitter->verticalFit(ContentSizeFitter::FitMode::PreferredSize);

    // A row of two 25-high boxes, and a label that wraps to two lines in the 170 inner width.
    RectTransform* row = MakeRect("Row", list, {}, {0, 0});
    auto* rowGroup = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // With control off the boxes keep their own 40 x 25. They have no LayoutElement, so the row's
    // preferred height comes from their rectangles.
    rowGroup->childControlWidth(false);
    rowGroup->childControlHeight(false);
    for (int i = 0; i < 2; ++i)
        MakeRect("Box" + std::to_string(i), row, {}, {40, 25});
    RectTransform* label = MakeRect("Label", list, {}, {0, 0});
    auto* text = label->gameObject()->AddComponent<Text>();
    text->fontSize(10);
    text->text("this label wraps over two lines"); // 31 characters of 6 units

    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(row->rect().height, 25, 1e-3f);
    EXPECT_NEAR(label->rect().width, 170, 1e-3f);
    // The height depends on the width settled first: 31 x 6 = 186 does not fit in 170, so the text
    // takes two lines of 12.
    EXPECT_NEAR(label->rect().height, 24, 1e-3f);
    // Top padding, row, spacing, label and bottom padding add up to 124.
    EXPECT_NEAR(list->rect().height, 30 + 25 + 5 + 24 + 40, 1e-3f);
}
