/*
 * Drives scroll views with pointer events and stepped frames, then checks where their content
 * comes to rest. The paged tests share a fixture with three pages and a record of page changes;
 * page n is in view when the content's x is -1000 n. Pointer events move the content at once,
 * while snapping and springing back need frames to pass, so the tests step frames before they read
 * a final place. The plain scroll view is built inside its own test.
 */
#include "UITestSupport.h"

#include "engine/core/Time.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

using namespace ui_test;

namespace {

// Three 1000-wide pages side by side in a 1000 x 200 view at the screen's lower-left corner.
class PagedScrollViewTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        events = MakeEventSystem();
        Canvas* canvas = MakeCanvas();
        Image* view = MakeImage("View", canvas->transform(), {0, 0}, {1000, 200});
        pager = view->gameObject()->AddComponent<PagedScrollView>();
        content = RectTransform::Create("Content", view->transform());
        // Anchored and pivoted on the view's left edge, so the anchored x is how far the content's
        // left edge is from the view's. The anchors stretch it to the view's full height.
        content->anchorMin({0, 0});
        content->anchorMax({0, 1});
        content->pivot({0, 0.5f});
        content->sizeDelta({0, 0});
        auto* row = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
        // The pages keep their preferred 1000, and the fitter adds them up to a content width of
        // 3000.
        row->childForceExpandWidth(false);
        content->gameObject()->AddComponent<ContentSizeFitter>()->horizontalFit(ContentSizeFitter::FitMode::PreferredSize);
        for (int i = 0; i < 3; ++i) {
            RectTransform* page = RectTransform::Create("Page" + std::to_string(i), content);
            page->gameObject()->AddComponent<LayoutElement>()->preferredWidth(1000);
        }
        pager->content(content);
        pager->onPageChanged += [this](int page) { pageEvents.push_back(page); };
        // The layout has to run once, or the pages would not have their widths and places when a
        // test starts.
        Frames(1);
    }

    float x() const { return content->anchoredPosition().x; }

    void Drag(float fromX, float toX)
    {
        // No frame passes between press and release, so the snap is left to the frames the caller
        // steps afterwards. The height of 100 is the middle of the view.
        events->PointerDown({fromX, 100});
        events->PointerMove({(fromX + toX) / 2, 100});
        events->PointerMove({toX, 100});
        events->PointerUp({toX, 100});
    }

    EventSystem* events = nullptr;
    PagedScrollView* pager = nullptr;
    RectTransform* content = nullptr;
    std::vector<int> pageEvents;
};

} // namespace

TEST_F(PagedScrollViewTest, GoToPageJumpsOrAnimatesAndReportsChanges)
{
    EXPECT_EQ(pager->pageCount(), 3);
    EXPECT_EQ(pager->currentPage(), 0);
    EXPECT_NEAR(x(), 0, 1e-3f);

    pager->GoToPage(2, false);
    EXPECT_NEAR(x(), -2000, 1e-3f);
    pager->GoToPage(7, false); // clamped to the last page, which is current already
    pager->GoToPage(-1, false);
    EXPECT_EQ(pager->currentPage(), 0);
    // Page 7 is clamped to 2, which is current already and reports nothing; page -1 is clamped to
    // 0 and does report.
    EXPECT_EQ(pageEvents, (std::vector<int>{2, 0}));

    // Animated: the page is current at once, the content gets there over the snap time,
    // on unscaled time even while the game is paused.
    Time::timeScale(0);
    pager->GoToPage(1, true);
    EXPECT_EQ(pager->currentPage(), 1);
    EXPECT_NEAR(x(), 0, 1e-3f);
    // Six frames catch the content on its way; the twenty after them let it arrive.
    Frames(6);
    EXPECT_LT(x(), -100);
    EXPECT_GT(x(), -1000);
    Frames(20);
    EXPECT_NEAR(x(), -1000, 1e-3f);
    EXPECT_FALSE(pager->isAnimating());
    EXPECT_EQ(pageEvents, (std::vector<int>{2, 0, 1}));
    // The time scale is global, so it is put back for whatever runs next.
    Time::timeScale(1);
}

TEST_F(PagedScrollViewTest, ADragSnapsToTheNearestPageOrSwipesOnePage)
{
    struct Case {
        const char* name;
        int startPage;
        float from, to;
        int endPage;
    };
    // A swipe of 60 is far less than half a page, so the nearest page alone would not turn it,
    // while 30 is too short to count as a swipe. The long drag of 800 leaves the content nearest
    // to -1000, the second page, and moves on by no more than that.
    const Case cases[] = {
        {"short drag springs back", 0, 500, 470, 0},
        {"swipe left brings the next page", 0, 500, 440, 1},
        {"swipe right brings the previous page", 1, 500, 560, 0},
        {"long drag ends nearest page two", 0, 900, 100, 1},
        {"no page before the first", 0, 400, 600, 0},
        {"no page after the last", 2, 600, 400, 2},
    };
    for (const Case& c : cases) {
        pager->GoToPage(c.startPage, false);
        Drag(c.from, c.to);
        // Long enough for the snap to end, so the exact resting place can be checked.
        Frames(30);
        EXPECT_EQ(pager->currentPage(), c.endPage) << c.name;
        EXPECT_NEAR(x(), -1000.0f * c.endPage, 1e-3f) << c.name;
    }
}

TEST_F(PagedScrollViewTest, DraggingAcrossAButtonCancelsItsClick)
{
    int clicks = 0;
    Image* image = MakeImage("Button", content->GetChild(0), {400, 50}, {200, 100});
    image->gameObject()->AddComponent<Button>()->onClick += [&] { ++clicks; };
    // The button was just added and no frame follows, so it is laid out now for the pointer to
    // find it.
    Canvas::ForceUpdateCanvases();

    // Pressed on the button's middle. The content moves along with the pointer, so the button is
    // still beneath it at the release: it is the drag that cancels the click, not leaving the
    // button.
    Drag(500, 300);
    EXPECT_EQ(clicks, 0);
    Frames(30);
    EXPECT_EQ(pager->currentPage(), 1);

    // Back on the first page, a plain click at the same point counts once, which shows that the
    // zero above was not a button that cannot be clicked.
    pager->GoToPage(0, false);
    events->SimulateClick({500, 100});
    EXPECT_EQ(clicks, 1);
}

class ScrollRectTest : public UITest { };

TEST_F(ScrollRectTest, DragScrollsAndOverscrollSpringsBack)
{
    EventSystem* events = MakeEventSystem();
    Canvas* canvas = MakeCanvas();
    Image* view = MakeImage("View", canvas->transform(), {0, 0}, {300, 200});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal(false);
    // Without inertia the content stays where the pointer leaves it, so its position can be
    // compared exactly.
    scroll->inertia(false);
    // 600 high, hung from the top of the view.
    RectTransform* content = MakeRect("Content", view->transform(), {0, 0}, {300, 600}, {0.5f, 1}, {0.5f, 1});
    scroll->content(content);
    Frames(1);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);

    events->PointerDown({150, 100});
    events->PointerMove({150, 150});
    events->PointerMove({160, 250}); // 150 up, sideways ignored
    EXPECT_EQ(content->anchoredPosition(), Vector2(0, 150));
    events->PointerUp({160, 250});
    // The content is 600 high in a view of 200, so it can scroll 400. Position 1 is the top, and
    // 150 down from there is 1 - 150 / 400 = 0.625.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.625f, 1e-4f);

    // Pulled down past the top, it follows less than the pointer and springs back.
    scroll->verticalNormalizedPosition(1);
    events->PointerDown({150, 100});
    events->PointerMove({150, 50});
    events->PointerMove({150, 0});
    // Read before the release, while the pull still holds. The pointer went down 100, so a value
    // between -100 and 0 means the content followed, but with resistance.
    const float pulled = content->anchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -100);
    events->PointerUp({150, 0});
    Frames(60);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);
}
