// Layout is done again only where something changed: each change that can move a layout is
// seen by the next frame, and a frame in which nothing changed lays nothing out.

#include "UITestSupport.h"

#include "engine/ui/Layout.h"

#include <functional>

using namespace ui_test;

namespace {

class LayoutPassTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        canvas = MakeCanvas();
        list = MakeColumn("List", {0, 0});
        for (int i = 0; i < 3; ++i)
            rows.push_back(MakeRow("Row" + std::to_string(i), list, 10.0f * static_cast<float>(i + 1)));
        Step();
    }

    // A 200 x 300 column whose children take their preferred height, from the top, 5 apart.
    // The fixture's rows are 10, 20 and 30 high: their tops are 0, 15 and 40.
    RectTransform* MakeColumn(const std::string& name, Vector2 lowerLeft)
    {
        RectTransform* rt = MakeRect(name, canvas->transform(), lowerLeft, {200, 300}, {0, 0}, {0, 0});
        auto* group = rt->gameObject()->AddComponent<VerticalLayoutGroup>();
        group->spacing(5);
        group->childForceExpandHeight(false);
        return rt;
    }

    static RectTransform* MakeRow(const std::string& name, Transform* parent, float height)
    {
        RectTransform* rt = MakeRect(name, parent, {}, {10, 10});
        rt->gameObject()->AddComponent<LayoutElement>()->preferredHeight(height);
        return rt;
    }

    // The top edge of a row, in pixels below the top of its column.
    static float Top(const RectTransform* row)
    {
        const auto* column = static_cast<const RectTransform*>(row->parent());
        return column->GetWorldCorners()[1].y - row->GetWorldCorners()[1].y;
    }

    // The top edges of the rows after the frame, checked against a whole pass over the canvas:
    // the frame must have left nothing for a whole pass to put right.
    std::vector<float> TopsAfterFrame(RectTransform* column)
    {
        Step();
        std::vector<float> tops;
        for (int i = 0; i < column->childCount(); ++i)
            tops.push_back(Top(static_cast<RectTransform*>(column->GetChild(i))));
        LayoutRebuilder::Rebuild(canvas->rectTransform());
        for (int i = 0; i < column->childCount(); ++i)
            EXPECT_FLOAT_EQ(tops[static_cast<std::size_t>(i)], Top(static_cast<RectTransform*>(column->GetChild(i))))
                << column->GetChild(i)->name() << " was left for a whole pass";
        return tops;
    }

    Canvas* canvas = nullptr;
    RectTransform* list = nullptr;
    std::vector<RectTransform*> rows;
};

} // namespace

TEST_F(LayoutPassTest, EachKindOfChangeIsLaidOutByTheNextFrame)
{
    struct Case {
        const char* change;
        std::function<void()> apply;
        std::vector<float> tops; // of the column's children afterwards
    };
    const std::vector<Case> cases{
        {"a row's preferred height", [this] { rows[0]->GetComponent<LayoutElement>()->preferredHeight(50); },
         {0, 55, 80}},
        {"the group's spacing", [this] { list->GetComponent<VerticalLayoutGroup>()->spacing(0); }, {0, 10, 30}},
        {"the group's padding", [this] { list->GetComponent<VerticalLayoutGroup>()->padding({0, 0, 7, 0}); },
         {7, 22, 47}},
        {"the column's height (centred children)",
         [this] {
             list->GetComponent<VerticalLayoutGroup>()->childAlignment(TextAnchor::MiddleLeft);
             list->sizeDelta({200, 100});
         },
         {15, 30, 55}},
        {"a row switched off", [this] { rows[1]->gameObject()->SetActive(false); }, {0, 15, 15}},
        {"a row's layout element disabled", [this] { rows[0]->GetComponent<LayoutElement>()->enabled(false); },
         {0, 5, 30}},
        {"a row ignoring layout", [this] { rows[0]->GetComponent<LayoutElement>()->ignoreLayout(true); },
         {0, 0, 25}},
        {"a row added", [this] { MakeRow("Added", list, 30); }, {0, 15, 40, 75}},
        {"an image's sprite",
         [this] {
             // Placed first, without a layout element: its sprite's height is its preferred height.
             auto* image = MakeRect("Picture", list, {}, {10, 10})->gameObject()->AddComponent<Image>();
             image->sprite(Sprite::Create(Texture::Create(8, 40)));
             image->transform()->SetAsFirstSibling();
             Step();
             image->sprite(Sprite::Create(Texture::Create(8, 60)));
         },
         {0, 65, 80, 105}},
        {"a row moved first", [this] { rows[2]->SetAsFirstSibling(); }, {0, 35, 50}},
        {"a row moved to another parent", [this] { rows[0]->SetParent(canvas->transform()); }, {0, 25}},
        {"a row destroyed", [this] { Object::Destroy(rows[0]->gameObject()); }, {0, 25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        TearDown();
        rows.clear();
        SetUp();
        c.apply();
        // A destroyed row goes at the frame's end, so its place is given up one frame later.
        if (std::string(c.change) == "a row destroyed")
            Step();
        EXPECT_EQ(TopsAfterFrame(list), c.tops);
    }
}

TEST_F(LayoutPassTest, AQuietFrameLaysNothingOutAndMovesByTweensCostNone)
{
    const auto passes = LayoutRebuilder::rebuildCount();
    Step();
    rows[1]->anchoredPosition({3, -4}); // what a tween does to a laid-out child
    Step();
    Canvas::ForceUpdateCanvases(); // on demand, as the event system and scroll views ask
    EXPECT_EQ(LayoutRebuilder::rebuildCount(), passes);
    EXPECT_EQ(rows[1]->anchoredPosition(), Vector2(3, -4)); // and stays where it was put

    // Many changes to one column in one frame: one pass over that column alone.
    RectTransform* other = MakeColumn("Other", {300, 0});
    MakeRow("Row", other, 10);
    Step();
    const auto before = LayoutRebuilder::rebuildCount();
    for (RectTransform* row : rows)
        row->GetComponent<LayoutElement>()->preferredHeight(40);
    list->sizeDelta({210, 300});
    Step();
    EXPECT_EQ(LayoutRebuilder::rebuildCount(), before + 1);
    EXPECT_FLOAT_EQ(Top(rows[2]), 90);
    Step();
    EXPECT_EQ(LayoutRebuilder::rebuildCount(), before + 1);
}

TEST_F(LayoutPassTest, ALabelsNewTextIsLaidOutByTheNextFrame)
{
    // A label first in the column, as high as its text, and one sized to its text by a fitter.
    auto* label = MakeRect("Label", list, {}, {200, 10})->gameObject()->AddComponent<Text>();
    label->fontSize(20);
    label->text("one line");
    label->transform()->SetAsFirstSibling();
    auto* fitted = MakeRect("Fitted", canvas->transform(), {}, {10, 10})->gameObject()->AddComponent<Text>();
    fitted->gameObject()->AddComponent<ContentSizeFitter>()->horizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitted->text("short");
    const float oneLine = TopsAfterFrame(list)[1];
    const float shortWidth = fitted->rectTransform()->rect().width;

    label->text("two\nlines");
    fitted->text("a good deal longer");
    EXPECT_GT(TopsAfterFrame(list)[1], oneLine);
    EXPECT_GT(fitted->rectTransform()->rect().width, shortWidth);
    EXPECT_FLOAT_EQ(fitted->rectTransform()->rect().width, fitted->preferredWidth());
}

TEST_F(LayoutPassTest, ChangesMadeWhileSwitchedOffAreLaidOutWhenSwitchedOn)
{
    list->gameObject()->SetActive(false);
    rows[0]->GetComponent<LayoutElement>()->preferredHeight(50);
    MakeRow("Added", list, 30);
    Step();
    list->gameObject()->SetActive(true);
    EXPECT_EQ(TopsAfterFrame(list), (std::vector<float>{0, 55, 80, 115}));
}

TEST_F(LayoutPassTest, TheCanvasIsRefittedAndLaidOutOnlyWhenTheScreenChanges)
{
    // A column stretched over the canvas: its rows follow the canvas width.
    list->anchorMin({0, 0});
    list->anchorMax({1, 1});
    list->sizeDelta({0, 0});
    Step();
    EXPECT_FLOAT_EQ(rows[0]->rect().width, 1080);
    const auto passes = LayoutRebuilder::rebuildCount();
    Step();
    EXPECT_EQ(LayoutRebuilder::rebuildCount(), passes);

    Screen::width(540);
    Step();
    EXPECT_FLOAT_EQ(canvas->rectTransform()->rect().width, 540);
    EXPECT_FLOAT_EQ(rows[0]->rect().width, 540);
    EXPECT_GT(LayoutRebuilder::rebuildCount(), passes);
}
