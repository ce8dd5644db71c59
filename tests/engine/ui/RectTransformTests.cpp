/*
 * Checks where UI rectangles land in world space after changes to their anchors, pivot, offsets,
 * size, scale, rotation or parent, and how a canvas scales to the screen. The fixture gives a test
 * a canvas and a 400 x 200 parent whose lower-left corner is at (100, 200). Tests hang children
 * from that parent and compare their world corners with literal numbers, within a small tolerance.
 * The scaling test works on the canvas itself and changes the screen size.
 */
#include "UITestSupport.h"

using namespace ui_test;

namespace {

class RectTransformTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        canvas = MakeCanvas();
        // World rectangle (100, 200)-(500, 400).
        parent = MakeRect("Parent", canvas->transform(), {100, 200}, {400, 200}, {0, 0}, {0, 0});
    }

    // Corner 0 is the bottom left and corner 2 the top right. Two opposite corners settle a
    // rectangle only while its sides are parallel to the axes, so a rotated one has to be checked
    // corner by corner.
    static void ExpectCorners(const RectTransform* rt, Vector2 bottomLeft, Vector2 topRight)
    {
        const auto c = rt->GetWorldCorners();
        EXPECT_NEAR(c[0].x, bottomLeft.x, 1e-3f);
        EXPECT_NEAR(c[0].y, bottomLeft.y, 1e-3f);
        EXPECT_NEAR(c[2].x, topRight.x, 1e-3f);
        EXPECT_NEAR(c[2].y, topRight.y, 1e-3f);
    }

    Canvas* canvas = nullptr;
    RectTransform* parent = nullptr;
};

} // namespace

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectInItsParent)
{
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        bool useOffsets;
        Vector2 offsetMin, offsetMax;
        Vector2 bottomLeft, topRight;
    };
    // In "centred" the anchor is the parent's middle, (300, 300); the position puts the pivot at
    // (310, 280), and half of 50 x 30 on either side gives (285, 265)-(335, 295). Where the
    // anchors are apart, the size is added to their span: along the bottom 400 - 20 = 380 wide,
    // centred on x = 300, so 110 to 490.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, -20}, {50, 30}, false, {}, {}, {285, 265}, {335, 295}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 20}, false, {}, {}, {455, 375}, {495, 395}},
        {"quarter anchor, corner pivot", {0.25f, 0.5f}, {0.25f, 0.5f}, {0, 0}, {0, 0}, {20, 20}, false, {}, {}, {200, 300}, {220, 320}},
        {"stretched by offsets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}, true, {10, 20}, {-30, -40}, {110, 220}, {470, 360}},
        {"stretched along the bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-20, 50}, false, {}, {}, {110, 210}, {490, 260}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* rt = RectTransform::Create(c.name, parent);
        rt->anchorMin(c.anchorMin);
        rt->anchorMax(c.anchorMax);
        rt->pivot(c.pivot);
        // Offsets describe the same rectangle as size and position do, so a case sets one pair or
        // the other; setting both would let the later calls overwrite the earlier ones.
        if (c.useOffsets) {
            rt->offsetMin(c.offsetMin);
            rt->offsetMax(c.offsetMax);
            EXPECT_EQ(rt->offsetMin(), c.offsetMin); // setting one corner left the other alone
            EXPECT_EQ(rt->offsetMax(), c.offsetMax);
        } else {
            rt->sizeDelta(c.size);
            rt->anchoredPosition(c.position);
        }
        ExpectCorners(rt, c.bottomLeft, c.topRight);
        EXPECT_NEAR(rt->rect().width, c.topRight.x - c.bottomLeft.x, 1e-3f);
        // The local rectangle has its origin at the pivot: 50 wide with the pivot at 0.5 starts at
        // -25.
        EXPECT_NEAR(rt->rect().xMin(), -c.pivot.x * rt->rect().width, 1e-3f);
    }
}

TEST_F(RectTransformTest, NestedRectsFollowTheirParentsSize)
{
    RectTransform* inner = RectTransform::Create("Inner", parent);
    inner->Stretch();
    inner->offsetMin({10, 10});
    inner->offsetMax({-10, -10});
    // Anchored and pivoted at the top-right corner of a rectangle inset by 10, so its own top
    // right is at (500 - 10, 400 - 10) = (490, 390).
    RectTransform* badge = MakeRect("Badge", inner, {0, 0}, {30, 30}, {1, 1}, {1, 1});
    ExpectCorners(badge, {460, 360}, {490, 390});

    parent->sizeDelta({600, 300});
    ExpectCorners(inner, {110, 210}, {690, 490});
    ExpectCorners(badge, {660, 460}, {690, 490});

    // The anchors still span the parent's 600, so a width of 100 has to be stored as a size delta
    // of 100 - 600 = -500.
    inner->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    EXPECT_NEAR(inner->rect().width, 100, 1e-3f);
    EXPECT_NEAR(inner->sizeDelta().x, -500, 1e-3f);
}

TEST_F(RectTransformTest, PivotIsTheFixedPointOfPivotChangesScaleAndRotation)
{
    RectTransform* rt = MakeRect("R", parent, {0, 0}, {100, 50}, {0, 0}, {0, 0});
    ExpectCorners(rt, {100, 200}, {200, 250});

    rt->pivot({0.5f, 0.5f}); // the rectangle moves, the pivot point stays
    ExpectCorners(rt, {50, 175}, {150, 225});

    rt->localScale({2, 2, 1});
    ExpectCorners(rt, {0, 150}, {200, 250});

    // The scale goes back to 1 first, so that the rotation is checked on the 100 x 50 rectangle
    // alone.
    rt->localScale({1, 1, 1});
    rt->localEulerAngles({0, 0, 90});
    // The pivot is at (100, 200) and the bottom-left corner lies (-50, -25) from it. A quarter
    // turn anticlockwise makes that (25, -50), hence (125, 150).
    const auto c = rt->GetWorldCorners();
    EXPECT_NEAR(c[0].x, 125, 1e-3f); // bottom-left corner turned to the lower right
    EXPECT_NEAR(c[0].y, 150, 1e-3f);
    // The turned rectangle covers x 75 to 125 and y 150 to 250. The first point is inside only
    // because of the turn, and the second would be inside only without it.
    EXPECT_TRUE(rt->ContainsWorldPoint({100, 249}));
    EXPECT_FALSE(rt->ContainsWorldPoint({149, 200}));
}

TEST_F(RectTransformTest, ReparentingKeepsTheWorldPlaceUnlessAskedNotTo)
{
    RectTransform* other = MakeRect("Other", canvas->transform(), {600, 900}, {200, 200}, {0, 0}, {0, 0});
    RectTransform* rt = MakeRect("R", parent, {10, 0}, {40, 40});
    const auto before = rt->GetWorldCorners();

    rt->SetParent(other, true);
    const auto after = rt->GetWorldCorners();
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(after[i].x, before[i].x, 1e-3f);
        EXPECT_NEAR(after[i].y, before[i].y, 1e-3f);
    }

    // Read after the first move, because keeping the world place may change the position relative
    // to the anchors. The second move keeps this value instead, and the rectangle goes wherever
    // the new parent puts it.
    const Vector2 anchored = rt->anchoredPosition();
    rt->SetParent(parent, false);
    EXPECT_EQ(rt->anchoredPosition(), anchored);
}

TEST_F(RectTransformTest, UIComponentsReplaceAPlainTransformKeepingItsPosition)
{
    GameObject* go = GameObject::Create("Plain", parent);
    go->transform()->localPosition({7, 8, 0});
    auto* image = go->AddComponent<Image>();
    RectTransform* rt = image->rectTransform();
    ASSERT_EQ(rt, go->transform());
    EXPECT_EQ(rt->anchoredPosition(), Vector2(7, 8));
    // One transform remains, so the rectangle takes the plain one's place on the object; fetch the
    // transform again after adding a UI component.
    EXPECT_EQ(go->GetComponents<Transform>().size(), 1u);
}

TEST_F(RectTransformTest, CanvasScalerBlendsWidthAndHeightOnALogScale)
{
    struct Case {
        int width, height;
        float match;
        float expected;
    };
    // The factor is 2 to the power of the blended log2 ratios. For 2160 x 960 the ratios to the
    // reference are 2 and 0.5, whose logs 1 and -1 cancel at match 0.5 and give 1, where a plain
    // average would give 1.25.
    const Case cases[] = {
        {1080, 1920, 0.0f, 1.0f},      {1080, 1920, 1.0f, 1.0f},     {540, 960, 0.5f, 0.5f},
        {2160, 1920, 0.0f, 2.0f},      {2160, 1920, 1.0f, 1.0f},     {2160, 1920, 0.5f, 1.41421f},
        {1440, 1920, 0.0f, 1.33333f},  {1440, 1920, 0.5f, 1.15470f}, {2160, 960, 0.5f, 1.0f},
    };
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->referenceResolution({1080, 1920});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match));
        scaler->matchWidthOrHeight(c.match);
        EXPECT_NEAR(scaler->ScaleFactorFor({float(c.width), float(c.height)}), c.expected, 1e-4f);
    }

    // The canvas fills the screen: its size in canvas units is the screen over the factor.
    Screen::width(1440);
    Screen::height(1920);
    // Match 0 follows the width alone: 1440 / 1080 = 4/3, which leaves a canvas of 1080 x 1440
    // units.
    scaler->matchWidthOrHeight(0);
    RectTransform* corner = MakeRect("Corner", canvas->transform(), {-20, -30}, {10, 10}, {1, 1}, {1, 1});
    // No frame is stepped here, so the canvases are brought up to date by hand before the factor
    // and sizes are read.
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(canvas->scaleFactor(), 4.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(canvas->rectTransform()->rect().width, 1080, 1e-2f);
    EXPECT_NEAR(canvas->rectTransform()->rect().height, 1440, 1e-2f);
    // World corners are in screen pixels, so the insets of 20 and 30 canvas units grow by 4/3, the
    // second to 40: the top edge is at 1880.
    const auto c = corner->GetWorldCorners();
    EXPECT_NEAR(c[2].x, 1440 - 20 * 4.0f / 3.0f, 1e-2f);
    EXPECT_NEAR(c[2].y, 1920 - 30 * 4.0f / 3.0f, 1e-2f);
}
