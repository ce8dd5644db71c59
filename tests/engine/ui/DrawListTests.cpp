/*
 * Checks what the UI hands over for drawing: which items are in the list, in what order, and with
 * which mesh, alpha and clip. A graphic builds a mesh in its own space and keeps it until
 * something that shapes it changes; BuildUIDrawList walks the canvases in order, takes the kept
 * meshes to the screen and applies group alpha and tint on the way. The first tests cover the
 * keeping of meshes, the next ones order, visibility, masks and particles, and the last ones the
 * geometry and colours that images, effects and text produce. The tests build small trees under
 * the fixture's canvas and mostly compare items by name.
 */
#include "UITestSupport.h"

#include "engine/media/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIDrawList.h"

#include <functional>

using namespace ui_test;

namespace {

// Gives each test a fresh canvas to build its tree under; tests that need sorting between canvases
// add a second one.
class DrawListTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        canvas = MakeCanvas();
    }

    // Turns a draw list into names that can be compared in order. Particle items are told apart
    // first, since their name comes from the emitter's object; a graphic gives its own name and
    // falls back to its object's when that is empty.
    static std::vector<std::string> Names(const std::vector<UIDrawItem>& items)
    {
        std::vector<std::string> names;
        for (const UIDrawItem& i : items)
            names.push_back(i.particles ? i.particles->gameObject()->name()
                            : i.graphic->name().empty() ? i.graphic->gameObject()->name()
                                                         : i.graphic->name());
        return names;
    }

    // An emitter showing a few particles now.
    static ParticleSystem* MakeSparkles(const std::string& name, Transform* parent)
    {
        auto* ps = GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
        // With no continuous emission the three particles from Emit are the only source of
        // something to draw. A null parent makes a root object, outside any canvas.
        ps->rateOverTime(0);
        ps->Emit(3);
        return ps;
    }

    // The positions of a part's vertices, in order.
    static std::vector<Vector2> Positions(const UIMeshPart& part)
    {
        // Keeps x and y and drops the depth, so that expected corners can be written as plain
        // pairs.
        std::vector<Vector2> p;
        for (const UIVertex& v : part.vertices)
            p.push_back(Vector2(v.position));
        return p;
    }

    Canvas* canvas = nullptr;
};

// Colours each vertex by its height: the hook a gradient uses.
class HeightTint final : public BaseMeshEffect {
public:
    // Goes through every part, including those that effects before it have added. Vertices at
    // height 0 or below count as low and turn blue.
    void ModifyMesh(UIMesh& mesh) override
    {
        for (UIMeshPart& part : mesh.parts)
            for (UIVertex& v : part.vertices)
                v.color = v.position.y > 0 ? Color::red() : Color::blue();
    }
};

// A plain quad that counts how often its mesh is built.
class CountingGraphic final : public Graphic {
public:
    // Mutable because PopulateMesh is const and still has to count its calls.
    mutable int builds = 0;

protected:
    void PopulateMesh(UIMesh& mesh) const override
    {
        ++builds;
        Graphic::PopulateMesh(mesh);
    }
};

} // namespace

TEST_F(DrawListTest, AFrameInWhichNothingChangedBuildsNoMeshAndMovingOrFadingBuildsNone)
{
    // The graphic sits below the panel, so moving the panel and fading its group reach it from
    // above without touching any property of its own.
    RectTransform* panel = MakeRect("Panel", canvas->transform(), {0, 0}, {200, 200});
    auto* graphic = MakeRect("Quad", panel, {10, 10}, {50, 20})->gameObject()->AddComponent<CountingGraphic>();
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();

    const auto first = BuildUIDrawList();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(graphic->builds, 1);
    const auto again = BuildUIDrawList();
    EXPECT_EQ(graphic->builds, 1);
    // Equal pointers, not just equal contents: with nothing changed, even the step from the kept
    // mesh to the screen is skipped.
    EXPECT_EQ(again[0].screenMesh, first[0].screenMesh); // the very same screen mesh
    EXPECT_EQ(Fingerprint(again[0]), Fingerprint(first[0]));

    // Moving or fading takes the kept mesh to the screen again; it is not rebuilt.
    panel->anchoredPosition({30, 0});
    group->alpha(0.5f);
    const auto moved = BuildUIDrawList();
    EXPECT_EQ(graphic->builds, 1);
    EXPECT_NE(Fingerprint(moved[0]), Fingerprint(first[0]));
    // The old list is still read here, so a new screen mesh must not overwrite the one that an
    // earlier list holds. The panel's move of 30 appears as 30 on the screen.
    EXPECT_EQ(moved[0].mesh().parts[0].vertices[0].position.x, first[0].mesh().parts[0].vertices[0].position.x + 30);
    // The vertex alpha of 1 is multiplied by the group's 0.5 when the mesh goes to the screen,
    // which is why fading needs no rebuild.
    EXPECT_FLOAT_EQ(moved[0].mesh().parts[0].vertices[0].color.a, 0.5f);
    // The version belongs to the kept mesh: the screen copies differ, but both come from the same
    // build.
    EXPECT_EQ(moved[0].screenMesh->meshVersion, first[0].screenMesh->meshVersion);

    graphic->color(Color::red());
    // A graphic's own colour is part of its mesh, unlike group alpha, so this change does cost a
    // rebuild.
    EXPECT_EQ(BuildUIDrawList()[0].mesh().parts[0].vertices[0].color.r, 1);
    EXPECT_EQ(graphic->builds, 2);
    graphic->color(Color::red()); // the same colour again changes nothing
    BuildUIDrawList();
    EXPECT_EQ(graphic->builds, 2);
}

// Every property that shapes a mesh makes the kept mesh follow, and a value set again changes
// nothing: after each step the kept mesh is what a fresh build gives.
TEST_F(DrawListTest, TheKeptMeshFollowsEveryChangeThatShapesIt)
{
    RectTransform* panel = MakeRect("Panel", canvas->transform(), {0, 0}, {200, 100});
    // Its anchors span the panel, so it changes size with the panel although none of its own
    // properties is set. The kept mesh has to notice that as well.
    RectTransform* stretched = MakeRect("Stretched", panel, {0, 0}, {0, 0});
    stretched->Stretch();
    auto* image = stretched->gameObject()->AddComponent<Image>();
    auto texture = Texture::Create(40, 40, "art");
    // The borders give the sliced type something to keep apart from the stretched middle.
    auto sprite = Sprite::Create(texture, SpriteBorder{4, 4, 4, 4});
    auto* shadow = image->gameObject()->AddComponent<Shadow>();
    auto* raw = MakeRect("Raw", canvas->transform(), {0, 0}, {50, 50})->gameObject()->AddComponent<RawImage>();
    auto* label = MakeRect("Label", canvas->transform(), {0, 0}, {300, 40})->gameObject()->AddComponent<Text>();
    label->text("12");

    struct Case {
        const char* what;
        std::function<void()> change;
        Graphic* graphic;
        // Whether the step should move the graphic's mesh version.
        bool changes;
    };
    // The steps run in this order on the same objects and build on each other: the same colour
    // follows the colour it repeats, and the fill settings come after the type that uses them. A
    // tint and a move are expected to leave the mesh alone, as both are applied on the way to the
    // screen.
    const std::vector<Case> cases{
        {"colour", [&] { image->color({1, 0, 0, 1}); }, image, true},
        {"the same colour", [&] { image->color({1, 0, 0, 1}); }, image, false},
        {"sprite", [&] { image->sprite(sprite); }, image, true},
        {"type", [&] { image->type(Image::Type::Sliced); }, image, true},
        {"the parent's size, through stretched anchors", [&] { panel->sizeDelta({300, 100}); }, image, true},
        {"a move", [&] { panel->anchoredPosition({40, 40}); }, image, false},
        {"fill type", [&] { image->type(Image::Type::Filled); }, image, true},
        {"fill amount", [&] { image->fillAmount(0.3f); }, image, true},
        {"fill method", [&] { image->fillMethod(Image::FillMethod::Horizontal); }, image, true},
        {"fill origin", [&] { image->fillOrigin(1); }, image, true},
        {"aspect", [&] { image->preserveAspect(true); }, image, true},
        {"shadow colour", [&] { shadow->effectColor({0, 0, 1, 1}); }, image, true},
        {"shadow distance", [&] { shadow->effectDistance({3, -3}); }, image, true},
        {"shadow turned off", [&] { shadow->enabled(false); }, image, true},
        {"an outline added", [&] { image->gameObject()->AddComponent<Outline>(); }, image, true},
        {"a tint", [&] { image->CrossFadeColor(Color::blue(), 0, true, true); }, image, false},
        {"raw texture", [&] { raw->texture(texture); }, raw, true},
        {"raw region", [&] { raw->uvRect({0, 0, 0.5f, 0.5f}); }, raw, true},
        {"text", [&] { label->text("1,234"); }, label, true},
        {"font size", [&] { label->fontSize(30); }, label, true},
        {"alignment", [&] { label->alignment(TextAnchor::MiddleRight); }, label, true},
        {"the same text", [&] { label->text("1,234"); }, label, false},
    };
    for (const Case& c : cases) {
        const std::uint64_t before = c.graphic->meshVersion();
        c.change();
        // Checked in both directions: a missed change would leave an old picture on the screen,
        // and a needless one would cost a rebuild.
        EXPECT_EQ(c.graphic->meshVersion() != before, c.changes) << c.what;
        // The version alone could move while the mesh stayed stale, so the kept mesh is also
        // compared with one built from scratch.
        EXPECT_EQ(c.graphic->mesh(), c.graphic->BuildMesh()) << c.what;
    }
}

TEST_F(DrawListTest, ItemsComeInSortingThenHierarchyOrderWithGroupAlphaAndTint)
{
    // Made before the other items and still expected last, because its sorting order of 1 outranks
    // the order of creation.
    Canvas* top = MakeCanvas("Top", 1);
    MakeImage("OnTop", top->transform(), {0, 0}, {10, 10});
    RectTransform* panel = MakeRect("Panel", canvas->transform(), {100, 200}, {300, 300}, {0, 0}, {0, 0});
    Image* image = MakeImage("Image", panel, {10, 20}, {30, 40});
    image->color({1, 0, 0, 0.8f});
    RectTransform* hidden = MakeRect("Hidden", canvas->transform(), {}, {10, 10});
    MakeImage("InHidden", hidden, {}, {10, 10});
    // A group at alpha 0 takes everything below it out of the list, so InHidden does not appear
    // among the names.
    hidden->gameObject()->AddComponent<CanvasGroup>()->alpha(0);
    MakeImage("Last", canvas->transform(), {0, 0}, {10, 10});
    panel->gameObject()->AddComponent<CanvasGroup>()->alpha(0.5f);
    image->gameObject()->AddComponent<CanvasGroup>()->alpha(0.5f);
    image->CrossFadeColor({0.5f, 0.5f, 0.5f, 1}, 0, true, true);

    const auto items = BuildUIDrawList();
    ASSERT_EQ(Names(items), (std::vector<std::string>{"Image", "Last", "OnTop"}));
    const UIDrawItem& item = items[0];
    // Groups multiply down the tree: 0.5 on the panel times 0.5 on the image. The item's colour
    // keeps this apart and holds the image's colour times its tint, red 1 × 0.5 with alpha 0.8 ×
    // 1.
    EXPECT_EQ(item.alpha, 0.25f);
    EXPECT_EQ(item.color, (Color{0.5f, 0, 0, 0.8f}));
    EXPECT_EQ(item.sortingOrder, 0);
    EXPECT_EQ(items[2].sortingOrder, 1);
    // The panel's corner (100, 200) plus the image's offset (10, 20); the opposite corner adds the
    // size, 30 by 40.
    EXPECT_EQ(item.worldCorners[0], Vector3(110, 220, 0));
    EXPECT_EQ(item.worldCorners[2], Vector3(140, 260, 0));
    ASSERT_EQ(item.mesh().parts.size(), 1u);
    const UIVertex& v = item.mesh().parts[0].vertices[0];
    EXPECT_EQ(Vector2(v.position), Vector2(110, 220)); // screen space
    EXPECT_NEAR(v.color.r, 0.5f, 1e-6f);
    // In the screen mesh all factors have come together: colour alpha 0.8 times group alpha 0.25
    // is 0.2.
    EXPECT_NEAR(v.color.a, 0.8f * 0.25f, 1e-6f);

    // Masks: the clip travels with the item; a mask with no area hides everything below it.
    panel->gameObject()->AddComponent<RectMask2D>();
    EXPECT_EQ(BuildUIDrawList()[0].clip, (Rect{100, 200, 300, 300}));
    // A width of 0 leaves the mask no area, so the image below it drops out while the items
    // outside the panel stay.
    panel->sizeDelta({0, 300});
    EXPECT_EQ(Names(BuildUIDrawList()), (std::vector<std::string>{"Last", "OnTop"}));
}

// What an 8-bit target would not show costs a full pass over its pixels: an invisible
// full-screen dimmer, a line overlay at alpha 0, a graphic scrolled out of its mask.
TEST_F(DrawListTest, InvisibleAndClippedAwayGraphicsAreLeftOut)
{
    Image* dimmer = MakeImage("Dimmer", canvas->transform(), {0, 0}, {1080, 1920});
    dimmer->color({0, 0, 0, 0});
    Image* faded = MakeImage("Faded", canvas->transform(), {0, 0}, {10, 10});
    faded->color({1, 1, 1, 0.8f});
    faded->gameObject()->AddComponent<CanvasGroup>()->alpha(0.001f); // 0.8 × 0.001 of 255 rounds to 0
    Image* tinted = MakeImage("Tinted", canvas->transform(), {0, 0}, {10, 10});
    tinted->CrossFadeColor({1, 1, 1, 0}, 0, true, true);
    Image* faint = MakeImage("Faint", canvas->transform(), {0, 0}, {10, 10});
    // Marks the other side of the limit: the faintest alpha that still makes a difference has to
    // stay in the list.
    faint->color({1, 1, 1, 1.0f / 255}); // still one step of 255
    // A shadow keeps its own alpha: the graphic still shows through its shadow part.
    Image* shadowed = MakeImage("Shadowed", canvas->transform(), {0, 0}, {10, 10});
    shadowed->color({1, 1, 1, 0});
    auto* shadow = shadowed->gameObject()->AddComponent<Shadow>();
    shadow->effectColor({0, 0, 0, 1});
    // With the graphic's alpha applied, the shadow would be multiplied by 0 and vanish too.
    // Switched off, it stays opaque, so the decision has to look at the mesh's parts and not just
    // at the graphic's colour.
    shadow->useGraphicAlpha(false);

    // The mask covers 100 to 200 in both directions, and the images below it are placed from its
    // lower-left corner.
    RectTransform* window = MakeRect("Window", canvas->transform(), {100, 100}, {100, 100}, {0, 0}, {0, 0});
    window->gameObject()->AddComponent<RectMask2D>();
    MakeImage("Inside", window, {50, 50}, {10, 10});
    // Reaches from 95 to 105 in a window 100 wide. Half of it shows, so it has to be kept; the
    // clip cuts off the rest.
    MakeImage("Straddling", window, {95, 50}, {10, 10});
    MakeImage("Above", window, {50, 101}, {10, 10});
    MakeImage("Left", window, {-20, 50}, {10, 10});
    // Sharing an edge with the clip leaves no common area, so touching counts as outside.
    MakeImage("Touching", window, {100, 0}, {10, 10}); // its left edge on the clip's right edge

    EXPECT_EQ(Names(BuildUIDrawList()), (std::vector<std::string>{"Faint", "Shadowed", "Inside", "Straddling"}));
    // The same dimmer comes back, first in the list, as soon as it has some alpha, so leaving it
    // out lasted no longer than its invisibility.
    dimmer->color({0, 0, 0, 0.5f});
    EXPECT_EQ(Names(BuildUIDrawList()).front(), "Dimmer");
}

TEST_F(DrawListTest, ParticlesDrawInTheirPlaceInTheTreeSoAModalPanelCoversThem)
{
    // Win sparkles on a symbol, and a modal panel opened above the reels on the same canvas.
    RectTransform* reels = MakeRect("Reels", canvas->transform(), {}, {500, 500});
    Image* symbol = MakeImage("Symbol", reels, {100, 100}, {50, 50});
    // A child of the symbol, so it is drawn right after the symbol and before the panel that
    // follows the reels in the tree.
    MakeSparkles("Sparkles", symbol->transform());
    MakeImage("Modal", canvas->transform(), {0, 0}, {1080, 1920});
    MakeSparkles("Loose", nullptr); // under no canvas: under the whole UI
    Canvas* top = MakeCanvas("Top", 1);
    MakeSparkles("OnTop", top->transform());

    auto items = BuildUIDrawList();
    ASSERT_EQ(Names(items), (std::vector<std::string>{"Loose", "Symbol", "Sparkles", "Modal", "OnTop"}));
    // An emitter outside every canvas has none to name. It comes first in the list, and a group on
    // the reels must not reach it either.
    EXPECT_EQ(items[0].canvas, nullptr);
    EXPECT_EQ(items[2].canvas, canvas);
    EXPECT_EQ(items[4].sortingOrder, 1);

    // Groups and masks above apply to particles as to graphics; an emitter with nothing to
    // show is left out.
    reels->gameObject()->AddComponent<CanvasGroup>()->alpha(0.5f);
    reels->gameObject()->AddComponent<RectMask2D>();
    // Without particles this emitter has nothing to show and leaves the list, though its object is
    // still active.
    GameObject::Find("OnTop")->GetComponent<ParticleSystem>()->Clear();
    items = BuildUIDrawList();
    ASSERT_EQ(Names(items), (std::vector<std::string>{"Loose", "Symbol", "Sparkles", "Modal"}));
    EXPECT_EQ(items[2].alpha, 0.5f);
    // Symbol and sparkles lie under the same mask and must carry the same clip; the next line
    // makes sure that two missing clips do not pass as equal.
    EXPECT_EQ(items[2].clip, items[1].clip);
    EXPECT_TRUE(items[2].clip.has_value());
    EXPECT_EQ(items[0].alpha, 1);
}

TEST_F(DrawListTest, TheDrawOrderIsKeptUntilTheTreeChanges)
{
    Image* a = MakeImage("A", canvas->transform(), {0, 0}, {10, 10});
    Image* b = MakeImage("B", canvas->transform(), {0, 0}, {10, 10});
    auto* group = a->gameObject()->AddComponent<CanvasGroup>();
    BuildUIDrawList();
    // Read after a first build, so that whatever is counted from here on comes from the changes
    // below.
    const auto builds = Canvas::drawOrderBuilds();
    group->alpha(0.5f); // alpha, colours and positions are read every frame
    b->rectTransform()->anchoredPosition({5, 5});
    Step();
    auto items = BuildUIDrawList();
    EXPECT_EQ(items[0].alpha, 0.5f);
    EXPECT_EQ(items[1].worldCorners[0], Vector3(5, 5, 0));
    // The new alpha and position are already in the list although the order was not built again:
    // the kept order says which items come when, not how they look.
    EXPECT_EQ(Canvas::drawOrderBuilds(), builds);

    // Each change of the tree is seen by the next draw list.
    struct Case {
        const char* change;
        std::function<void()> apply;
        std::vector<std::string> names;
    };
    // Filled by the step that adds a canvas and used by the two steps after it, which is why the
    // lambdas capture it by reference.
    Canvas* top = nullptr;
    // Each step starts from the tree that the one before left behind, so the expected names add up
    // and the steps can not be reordered. In the last one A takes its child C along to the top
    // canvas, whose order of -1 puts it before B.
    const std::vector<Case> cases{
        {"moved first", [&] { b->transform()->SetAsFirstSibling(); }, {"B", "A"}},
        {"switched off", [&] { a->gameObject()->SetActive(false); }, {"B"}},
        {"switched on", [&] { a->gameObject()->SetActive(true); }, {"B", "A"}},
        {"disabled", [&] { b->enabled(false); }, {"A"}},
        {"enabled", [&] { b->enabled(true); }, {"B", "A"}},
        {"added", [&] { MakeImage("C", a->transform(), {0, 0}, {1, 1}); }, {"B", "A", "C"}},
        {"a canvas added", [&] { top = MakeCanvas("Top", 1); MakeImage("T", top->transform(), {}, {1, 1}); },
         {"B", "A", "C", "T"}},
        {"its sorting changed", [&] { top->sortingOrder(-1); }, {"T", "B", "A", "C"}},
        {"moved to another parent", [&] { a->transform()->SetParent(top->transform()); }, {"T", "A", "C", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        EXPECT_EQ(Names(BuildUIDrawList()), c.names);
    }
    // After all those changes a quiet frame has to settle again: the order is kept once more and
    // the count stands still.
    const auto rebuilt = Canvas::drawOrderBuilds();
    Step();
    BuildUIDrawList();
    EXPECT_EQ(Canvas::drawOrderBuilds(), rebuilt);

    // A destroyed graphic is gone after the frame that frees it.
    Object::Destroy(b->gameObject());
    // Destroy takes effect at the end of a frame, so one has to pass before the list is read.
    Step();
    EXPECT_EQ(Names(BuildUIDrawList()), (std::vector<std::string>{"T", "A", "C"}));
}

TEST_F(DrawListTest, ImageMeshesForSimpleSlicedAndFilledTypes)
{
    // A 40 x 20 sprite at the top-left of a 100 x 100 texture, with 10-pixel left and right borders.
    auto texture = Texture::Create(100, 100, "atlas");
    auto sprite = Sprite::Create(texture, {0, 0, 40, 20}, {0.5f, 0.5f}, 100, {10, 0, 10, 0});
    Image* image = MakeImage("Image", canvas->transform(), {0, 0}, {200, 100});
    image->sprite(sprite);
    // Builds afresh on each call, so every check below sees the settings made just before it.
    auto mesh = [&] { return image->BuildMesh(); };

    UIMesh m = mesh();
    ASSERT_EQ(m.parts.size(), 1u);
    EXPECT_EQ(m.parts[0].source, UIMeshPart::Source::Texture);
    EXPECT_EQ(m.parts[0].texture, texture);
    // The corners run bottom-left, top-left, top-right, bottom-right. The checks below rely on
    // that: index 0 is the lower-left corner and index 2 the upper-right one.
    EXPECT_EQ(Positions(m.parts[0]), (std::vector<Vector2>{{0, 0}, {0, 100}, {200, 100}, {200, 0}}));
    // Texture coordinates count from the top: the sprite's 20 rows end at 20 / 100 = 0.2, and its
    // 40 columns at 0.4.
    EXPECT_EQ(m.parts[0].vertices[0].uv, Vector2(0, 0.2f)); // bottom-left shows the sprite's bottom row
    EXPECT_EQ(m.parts[0].vertices[2].uv, Vector2(0.4f, 0));

    image->preserveAspect(true); // 2:1 in a square: half the height, placed by the pivot (bottom here)
    // The 40 by 20 sprite fills the width of 100 and needs a height of 50 to keep its shape.
    image->rectTransform()->sizeDelta({100, 100});
    EXPECT_EQ(Positions(mesh().parts[0]), (std::vector<Vector2>{{0, 0}, {0, 50}, {100, 50}, {100, 0}}));
    image->preserveAspect(false);
    image->rectTransform()->sizeDelta({200, 100});

    image->type(Image::Type::Sliced); // borders only left and right: three quads
    m = mesh();
    // Four vertices for each of the three quads; borders of 0 at top and bottom add no rows. The
    // second quad starts at 10 and the third at 200 - 10 = 190, so the borders keep their width
    // while the middle stretches.
    EXPECT_EQ(m.parts[0].vertices.size(), 12u);
    EXPECT_EQ(Positions(m.parts[0])[4], Vector2(10, 0));
    EXPECT_EQ(Positions(m.parts[0])[8], Vector2(190, 0));
    // The left border ends 10 pixels into a texture 100 wide, which is 0.1.
    EXPECT_NEAR(m.parts[0].vertices[4].uv.x, 0.1f, 1e-6f);

    image->type(Image::Type::Filled);
    image->fillMethod(Image::FillMethod::Horizontal);
    // A quarter of the width of 200 is 50. From the right the strip starts at 200 - 50 = 150, and
    // from the top at 100 - 25 = 75.
    image->fillAmount(0.25f);
    EXPECT_EQ(Positions(mesh().parts[0]), (std::vector<Vector2>{{0, 0}, {0, 100}, {50, 100}, {50, 0}}));
    image->fillOrigin(static_cast<int>(Image::OriginHorizontal::Right));
    EXPECT_EQ(Positions(mesh().parts[0])[0], Vector2(150, 0));
    image->fillMethod(Image::FillMethod::Vertical);
    image->fillOrigin(static_cast<int>(Image::OriginVertical::Top));
    EXPECT_EQ(Positions(mesh().parts[0])[0], Vector2(0, 75));

    // Radial from the bottom, clockwise: a quarter runs from the bottom middle past the
    // lower-left corner to the middle of the left edge.
    image->fillMethod(Image::FillMethod::Radial360);
    image->fillOrigin(static_cast<int>(Image::Origin360::Bottom));
    m = mesh();
    const auto p = Positions(m.parts[0]);
    // The centre and three points on the edge make two triangles, hence six indices. The points
    // come from trigonometry and need a tolerance, whereas the centre is exact.
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0], Vector2(100, 50));
    EXPECT_NEAR(p[1].x, 100, 1e-3f);
    EXPECT_NEAR(p[1].y, 0, 1e-3f);
    EXPECT_NEAR(p[2].x, 0, 1e-3f);
    EXPECT_NEAR(p[2].y, 0, 1e-3f);
    EXPECT_NEAR(p[3].x, 0, 1e-3f);
    EXPECT_NEAR(p[3].y, 50, 1e-3f);
    EXPECT_EQ(m.parts[0].indices.size(), 6u);
    image->fillAmount(1);
    // The sweep starts in the middle of the bottom edge, which splits that edge in two. Together
    // with the other three edges that makes five wedges of three indices each.
    EXPECT_EQ(mesh().parts[0].indices.size(), 3u * 5); // every corner: five wedges around the centre
    image->fillAmount(0);
    // Nothing to fill gives no part at all, rather than a part without area.
    EXPECT_TRUE(mesh().parts.empty());
}

TEST_F(DrawListTest, ShadowOutlineAndCustomEffectsRewriteTheMeshInOrder)
{
    Image* image = MakeImage("Image", canvas->transform(), {0, 0}, {10, 10});
    image->color({1, 1, 1, 0.5f});
    auto* shadow = image->gameObject()->AddComponent<Shadow>();
    shadow->effectDistance({3, -4});
    UIMesh m = image->BuildMesh();
    ASSERT_EQ(m.parts.size(), 2u);
    EXPECT_EQ(Positions(m.parts[0])[0], Vector2(3, -4)); // the copy comes first, drawn behind
    // The shadow's own alpha of 0.5 times the graphic's 0.5 gives 0.25, since a shadow follows the
    // graphic's alpha unless told otherwise.
    EXPECT_EQ(m.parts[0].vertices[0].color, (Color{0, 0, 0, 0.25f}));
    EXPECT_EQ(Positions(m.parts[1])[0], Vector2(0, 0));

    // A disabled effect stays attached but no longer adds its copy, so the parts counted below
    // come from the outline alone.
    shadow->enabled(false);
    image->gameObject()->AddComponent<Outline>()->effectDistance({2, 2});
    m = image->BuildMesh();
    // An outline adds four copies, one for each diagonal, and the graphic itself comes last so
    // that it is drawn over them.
    ASSERT_EQ(m.parts.size(), 5u);
    EXPECT_EQ(Positions(m.parts[3])[0], Vector2(-2, -2));

    // Effects run in the order they were added, so this one receives all five parts.
    auto* tint = image->gameObject()->AddComponent<HeightTint>();
    m = image->BuildMesh();
    // Vertex 1 is the upper-left corner. It lies at height 10 in the graphic and at 8 or 12 in the
    // copies, above 0 in each case, so it turns red in every part.
    for (const UIMeshPart& part : m.parts) // the gradient saw the outline's copies too
        EXPECT_EQ(part.vertices[1].color, Color::red());
    tint->enabled(false);
    // Part 4 is the graphic after its four copies. With the tint switched off it has its own
    // colour again.
    EXPECT_EQ(image->BuildMesh().parts[4].vertices[1].color, image->color());
}

TEST_F(DrawListTest, TextPiecesCarryTheirResolvedColoursAndInlineSprites)
{
    auto sprites = std::make_shared<SpriteSet>();
    auto coin = Texture::Create(8, 8, "coin");
    sprites->Add(Sprite::Create(coin));
    RectTransform* rt = MakeRect("Label", canvas->transform(), {}, {300, 50});
    auto* text = rt->gameObject()->AddComponent<Text>();
    text->fontSize(20);
    text->color({1, 1, 1, 0.5f});
    text->fontStyle(FontStyle::Bold);
    text->spriteSet(sprites);
    text->text("<color=#00ff00>Win</color> <sprite=0>");

    const auto items = BuildUIDrawList();
    ASSERT_EQ(items.size(), 1u);
    const auto& parts = items[0].mesh().parts;
    ASSERT_EQ(parts.size(), 2u); // the space between draws nothing
    EXPECT_EQ(parts[0].source, UIMeshPart::Source::Text);
    EXPECT_EQ(parts[0].glyphs.text, "Win");
    EXPECT_EQ(parts[0].glyphs.fontSize, 20);
    EXPECT_TRUE(parts[0].glyphs.bold);
    // The tag sets red, green and blue, while the alpha still comes from the label, so fading a
    // label fades its coloured words too.
    EXPECT_EQ(parts[0].vertices[0].color, (Color{0, 1, 0, 0.5f}));
    EXPECT_EQ(parts[1].source, UIMeshPart::Source::Texture);
    EXPECT_EQ(parts[1].texture, coin);
    // The sprite takes the label's colour, not that of the tag, which was closed before it.
    EXPECT_EQ(parts[1].vertices[0].color, (Color{1, 1, 1, 0.5f}));
    // The 8-pixel texture is drawn 20 wide: an inline sprite follows the font size instead of its
    // own pixels.
    EXPECT_NEAR(parts[1].vertices[2].position.x - parts[1].vertices[0].position.x, 20, 1e-3f);
    EXPECT_EQ(items[0].scale, 1);
}

TEST_F(DrawListTest, NativeSizeAndRawImageRegions)
{
    auto texture = Texture::Create(64, 32, "photo");
    Image* image = MakeImage("Image", canvas->transform(), {0, 0}, {10, 10});
    image->rectTransform()->anchorMax({1, 1}); // stretched anchors collapse to their minimum
    image->SetNativeSize(); // no sprite: nothing to size to
    EXPECT_EQ(image->rectTransform()->sizeDelta(), Vector2(10, 10));
    image->sprite(Sprite::Create(texture, Rect{0, 0, 24, 16}));
    image->SetNativeSize();
    // The anchors had spanned the parent, where a size would depend on it. Bringing the maximum
    // down to the minimum makes the sprite's 24 by 16 the actual size.
    EXPECT_EQ(image->rectTransform()->anchorMax(), Vector2(0, 0));
    EXPECT_EQ(image->rectTransform()->rect().size(), Vector2(24, 16));

    auto* raw = MakeRect("Raw", canvas->transform(), {}, {10, 10})->gameObject()->AddComponent<RawImage>();
    raw->texture(texture);
    raw->uvRect({0, 0.5f, 0.5f, 0.5f}); // the upper-left quarter
    raw->SetNativeSize();
    // Half of the texture's 64 by 32 pixels in each direction: a raw image is sized by its region,
    // not by the whole texture.
    EXPECT_EQ(raw->rectTransform()->rect().size(), Vector2(32, 16));
    const UIMesh m = raw->BuildMesh();
    ASSERT_EQ(m.parts.size(), 1u);
    EXPECT_EQ(m.parts[0].texture, texture);
    // The region counts upwards from the bottom, the vertices downwards from the top. The region
    // spans 0.5 to 1, so its lower edge becomes 1 - 0.5 = 0.5 and its upper edge 1 - 1 = 0.
    EXPECT_EQ(m.parts[0].vertices[0].uv, Vector2(0, 0.5f)); // bottom-left of the region, top-left origin
    EXPECT_EQ(m.parts[0].vertices[2].uv, Vector2(0.5f, 0));
}
