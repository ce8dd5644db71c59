/*
 * Builds the graves bonus from its table and lists the art it will need. The table's nested lists
 * become nested templates: a grave holds hand templates, a hand holds reward labels, and what a
 * label shows comes from the effect of its reward type. The panel is built first, then the win and
 * start alerts that point to it, and last the panel gets its pointer to the win alert. The drawing
 * jobs and the builders share sizes and numbering rules, which have to stay equal for the art
 * drawn ahead to be the art used.
 */
#include "content/scenes/ZombielandGraves.h"

#include "content/art/CrownArt.h"
#include "content/art/GravesArt.h"
#include "content/scenes/AlertBuilder.h"
#include "uikit/Kit.h"

#include "Bonus/RCLFBGAlertBoard.h"
#include "Bonus/RCZLBGGrave.h"
#include "Bonus/RCZLBGReward.h"
#include "Bonus/RCZLBGStartAlert.h"
#include "Bonus/RCZLBGWinAlert.h"
#include "Bonus/RCZLBGZombieHand.h"
#include "Bonus/RCZLBonusGame.h"
#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCButtonTap.h"
#include "Slots/RCReels.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>

namespace content {

namespace {

namespace ui = uikit;
using engine::Color;
using engine::Vector2;

// These serve both as layout sizes and, cast to int, as the sizes the art is drawn at. Keep them
// whole: a fraction would be cut off in the art but not in the layout.
constexpr Vector2 GraveSize{300, 380};
constexpr Vector2 HandSize{180, 210};
constexpr Vector2 RewardSize{250, 116};
// The strip shows its lower half, this high, while the bonus runs.
constexpr float HudHeight = 190;
// Frame count and duration are passed to ZombieHandRise both by the job and by the hand template,
// so both ask for the same animation.
constexpr int HandFrames = 12;
constexpr float HandSeconds = 0.9f;

// Constants of one file are initialised from top to bottom, so these four have to stay above the
// styles that copy them: StripStyle, GravePlate and GravesAlert.
const Color Bone = Color::FromBytes(236, 232, 206);
const Color Slime = Color::FromBytes(150, 255, 120);
const Color Night = Color::FromBytes(16, 12, 34);
const Color Violet = Color::FromBytes(150, 110, 220);

const ui::PanelStyle StripStyle{.fill = {Color::FromBytes(40, 26, 70), Color::FromBytes(14, 10, 30)},
                                .radius = 0,
                                .outlineWidth = 4,
                                .outlineColor = Color(Slime.r, Slime.g, Slime.b, 0.7f),
                                .shadowColor = Color(0, 0, 0, 0.6f)};

ui::ButtonStyle RoundButton(Color top, Color bottom, int captionSize = 52)
{
    return {.face = {.fill = {top, bottom},
                     .radius = 200,
                     .outlineWidth = 4,
                     .outlineColor = Bone,
                     .shadowColor = Color(0, 0, 0, 0.45f),
                     .shadowOffset = {0, -6}},
            .caption = {.size = captionSize, .bold = true, .shadow = Color(0, 0, 0, 0.6f)}};
}

// The smallest size is half the wanted one by integer division, so 46 gives 23 and 34 gives 17.
engine::Text* Caption(engine::Transform* parent, std::string name, const ui::Frame& frame, std::string text, int size,
                      Color color = Bone)
{
    return ui::Label(parent, std::move(name), frame, std::move(text),
                     {.size = size, .color = color, .bold = true, .minSize = size / 2, .shadow = Color(0, 0, 0, 0.7f)});
}

// The component is used without a check, so it must not be null.
engine::Transform* T(engine::Component* c) { return c->transform(); }

// ---- Reward labels and hands ----------------------------------------------------------------

struct RewardLook {
    std::string value;
    std::string caption;
    // The first two are the plate's fill; the third colours the value and, slightly transparent,
    // the plate's outline.
    Color top, bottom, text;
    // Set just by the coins look. It adds the coin picture and moves the texts' room to the right.
    bool coin = false;
};

// The first effect above zero decides, in the order coins, free spins, multiplier, so a type with
// two effects would show one of them. The last case tests nothing and takes whatever is left.
// Coins are shown bare and the others with a plus: 500 coins read "500", 5 free spins "+5".
RewardLook LookOf(RCZLBGRewardTypes type)
{
    const RCZLBGRewardEffect e = EffectOf(type);
    if (e.coins > 0)
        return {std::to_string(e.coins), "COINS", Color::FromBytes(120, 80, 20), Color::FromBytes(60, 34, 6),
                Color::FromBytes(255, 226, 110), true};
    if (e.freeSpins > 0)
        return {"+" + std::to_string(e.freeSpins), "FREE SPINS", Color::FromBytes(30, 110, 50), Color::FromBytes(10, 50, 20),
                Slime};
    return {"+" + std::to_string(e.multiplier), "MULTIPLIER", Color::FromBytes(100, 40, 150), Color::FromBytes(44, 14, 80),
            Color::FromBytes(230, 190, 255)};
}

// The plate a hand holds up, hidden until its hand rises.
engine::Prefab RewardTemplate(RCZLBGRewardTypes type)
{
    // One template per reward type, kept for the rest of the run, so hands with the same reward
    // share it. The map has no lock, so calls belong on one thread; the art jobs below do not come
    // here.
    static std::map<RCZLBGRewardTypes, engine::Prefab> made;
    if (auto found = made.find(type); found != made.end())
        return found->second;
    // The builder captures the type by value and works out the look when it runs, so it holds no
    // reference into this call.
    engine::Prefab prefab("Reward_" + std::string(RewardTypeName(type)), [type](engine::Transform* parent) {
        const RewardLook look = LookOf(type);
        // Held up just above the fingers.
        auto* rect = ui::Box("Reward", parent, ui::Frame::At(ui::anchors::Top, RewardSize, {0, RewardSize.y + 2}));
        // The plate lies over the grave and must not catch touches meant for what is under it.
        rect->gameObject()->AddComponent<engine::CanvasGroup>()->blocksRaycasts(false);
        auto* plate = ui::Panel(rect, "Plate", ui::Frame::Fill(),
                                {.fill = {look.top, look.bottom},
                                 .radius = 26,
                                 .outlineWidth = 4,
                                 .outlineColor = Color(look.text.r, look.text.g, look.text.b, 0.9f),
                                 .shadowColor = Color(0, 0, 0, 0.6f)});
        plate->raycastTarget(false);
        // The coin covers 12 to 72 from the left (12 + 60), so the value starts at 74; without a
        // coin it gets the whole width less 10 on either side.
        const float left = look.coin ? 74 : 10;
        if (look.coin)
            ui::Image(T(plate), "Coin", ui::Frame::At(ui::anchors::Left, {60, 60}, {12, 10}), art::Coin(64))
                ->raycastTarget(false);
        Caption(T(plate), "Value", ui::Frame::Fill({.left = left, .right = 10, .top = 4, .bottom = 40}), look.value, 58,
                look.text);
        Caption(T(plate), "Caption", ui::Frame::Stretch(ui::anchors::BottomStretch, {.left = 8, .right = 8, .bottom = 8}, 34),
                look.caption, 26, Bone);
        rect->gameObject()->AddComponentWith<RCZLBGReward>([type](RCZLBGReward& r) { r.type = type; });
        return rect->gameObject();
    });
    made.emplace(type, prefab);
    return prefab;
}

// The hands' looks, taken in turn.
constexpr std::array<const char*, 3> HandEmoji{"\u270B", "\U0001F91A", "\U0001F590\uFE0F"};

} // namespace

void GravesArtAhead(art::ArtJobs& jobs, const RCZLBGGravesTable& graves)
{
    // Taken as plain ints so that the jobs can copy them; the jobs may run after this function has
    // returned and must not refer to its locals.
    const int w = static_cast<int>(GraveSize.x), h = static_cast<int>(GraveSize.y);
    jobs.push_back([] { art::GraveyardBackdrop(540, 960); });
    // One job for each look, whatever the number of hands in the table. The captured pointer is to
    // a string literal, which outlives the job.
    for (const char* emoji : HandEmoji)
        jobs.push_back([emoji] {
            art::ZombieHandRise(emoji, static_cast<int>(HandSize.x), static_cast<int>(HandSize.y), HandFrames, HandSeconds);
        });
    // Neighbours differ in shape (BuildGrave), one job a shape.
    std::set<int> shapes;
    // The number before the remainder is the one BuildGrave passes: graves 0 to 2 give 0, 1, 2,
    // graves 3 to 5 give 4, 5, 6 and grave 6 gives 8. The remainder and the set bring equal shapes
    // together, so two jobs do not draw the same stone.
    for (int index = 0; index < static_cast<int>(graves.size()); ++index)
        shapes.insert((index + index / 3) % art::HeadstoneShapes);
    for (int shape : shapes)
        jobs.push_back([shape, w, h] { art::Headstone(shape, w, h); });
    // Two pictures that do not depend on the table share this job. The coin is the one on the
    // reward plates, with the same size of 64.
    jobs.push_back([w, h] {
        art::OpenGrave(w, h);
        art::Coin(64);
    });
}

// Makes the labels and the frames once, up front, and keeps both inside the template's builder, so
// a hand raised from it later needs neither the table nor another drawing.
engine::Prefab ZombieHandTemplate(const RCZLBGHandRewards& rewards, int look)
{
    // The labels keep the order of the list, and a reward listed twice stays in twice.
    std::vector<engine::Prefab> labels;
    labels.reserve(rewards.size());
    for (RCZLBGRewardTypes type : rewards)
        labels.push_back(RewardTemplate(type));
    // The remainder keeps any look number inside the array: look 4 takes entry 1. The cast to an
    // unsigned type comes first because a negative remainder could not serve as an index.
    const RCAnimationData frames = art::ZombieHandRise(HandEmoji[static_cast<std::size_t>(look) % HandEmoji.size()],
                                                       static_cast<int>(HandSize.x), static_cast<int>(HandSize.y),
                                                       HandFrames, HandSeconds);
    // Captured by value, since the builder outlives this call. The lambda is not mutable, so an
    // instance copies the labels out of it and the template can be used again.
    return engine::Prefab("ZombieHand", [labels = std::move(labels), frames](engine::Transform* parent) {
        // Standing on the hole's centre line, so the frames' bottom edge is where the hand
        // comes out of the earth.
        auto* rect = ui::Box("ZombieHand", parent,
                             ui::Frame::At(ui::anchors::Bottom, HandSize, {0, art::GraveHoleHeight(GraveSize.y)}));
        auto* image = rect->gameObject()->AddComponent<engine::Image>();
        // Gives the image a picture before the animation sets one. front() needs at least one
        // frame, so HandFrames must not be 0.
        image->sprite(frames.frames.front());
        image->raycastTarget(false);
        // The hand gets the reward templates, not finished plates; a plate comes into being when
        // one of them is instantiated.
        rect->gameObject()->AddComponentWith<RCZLBGZombieHand>([&](RCZLBGZombieHand& hand) {
            hand.animationData = frames;
            hand.rewards = labels;
        });
        return rect->gameObject();
    });
}

namespace {

// ---- The panel --------------------------------------------------------------------------------

RCZLBGGrave* BuildGrave(engine::Transform* parent, int index, const RCZLBGGraveHands& hands, const ui::Frame& cell)
{
    // The slot takes the grid cell and the grave sits in its centre at a fixed size, so cells of
    // other proportions do not distort the stone. Names count from 1: index 0 becomes "Grave1".
    auto* slot = ui::Box("Grave" + std::to_string(index + 1), parent, cell);
    auto* rect = ui::Box("Grave", slot, ui::Frame::At(ui::anchors::Center, GraveSize));
    auto* stone = rect->gameObject()->AddComponent<engine::Image>();
    // Neighbours differ in shape, in rows and columns alike.
    stone->sprite(art::Headstone(index + index / 3, static_cast<int>(GraveSize.x), static_cast<int>(GraveSize.y)));
    // The opened grave covers the stone exactly, but lets touches through to the stone, which is
    // the graphic that receives them.
    auto* open = ui::Image(rect, "Open", ui::Frame::Fill(),
                           art::OpenGrave(static_cast<int>(GraveSize.x), static_cast<int>(GraveSize.y)), false);
    open->raycastTarget(false);
    auto* toggle = rect->gameObject()->AddComponent<engine::Toggle>();
    // The stone is what the toggle tints by its state, and the opened grave is what it fades in
    // when switched on.
    toggle->targetGraphic(stone);
    toggle->graphic(open);
    toggle->toggleTransition(engine::Toggle::ToggleTransition::Fade);
    // An opened grave takes no touch but keeps its look.
    engine::ColorBlock colors = toggle->colors();
    // The colours come as a copy, so the changed block has to be set back on the toggle in the
    // next line.
    colors.disabledColor = colors.normalColor;
    toggle->colors(colors);
    rect->gameObject()->AddComponent<RCButtonTap>();

    std::vector<engine::Prefab> templates;
    // The look is grave index plus hand index, so the hands of one grave take turns and
    // neighbouring graves begin with different ones. Hand 1 of grave 2 gets look 3, which wraps to
    // the first.
    for (std::size_t h = 0; h < hands.size(); ++h)
        templates.push_back(ZombieHandTemplate(hands[h], index + static_cast<int>(h)));
    return rect->gameObject()->AddComponentWith<RCZLBGGrave>(
        [&](RCZLBGGrave& grave) { grave.animations = std::move(templates); });
}

// Builds a full-screen root with two parts that wait outside the screen, the graves area and the
// strip, and hands both to the bonus script, which can then move them. The script's alert is not
// set here, because the win alert needs this panel first.
RCZLBonusGame* BuildPanel(engine::Transform* canvas, const RCZLBGGravesTable& graves)
{
    auto* root = ui::Box("GravesBonus", canvas, ui::Frame::Fill());
    root->gameObject()->AddComponent<engine::CanvasGroup>();

    // The graves area waits one screen above the screen and drops in.
    auto* game = ui::Box("Game", root, ui::Frame{.anchors = {{0, 1}, {1, 2}, {0.5f, 0}}, .sizeDelta = {0, 0}});
    // The backdrop takes touches, so those that miss a grave do not reach the machine behind it.
    // As the first child it lies under the graves and does not cover them. Its size matches the
    // one drawn ahead.
    ui::Image(game, "Backdrop", ui::Frame::Fill(), art::GraveyardBackdrop(540, 960), false)->raycastTarget(true);
    // The field starts 520 from the top (190 + 330), below the strip and the hint, which takes 300
    // to 390.
    auto* field = ui::Box("Graves", game, ui::Frame::Fill({.left = 30, .right = 30, .top = HudHeight + 330, .bottom = 90}));
    const int count = static_cast<int>(graves.size());
    // Up to four graves stand in two columns, more in three. The rows are rounded up: 5 graves in
    // 3 columns give (5 + 2) / 3 = 2. An empty table gives no rows, and the loop does not run.
    const int columns = count <= 4 ? 2 : 3;
    const int rows = (count + columns - 1) / columns;
    std::vector<engine::Ref<RCZLBGGrave>> built;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns, column = i % columns;
        // A short last row is centred.
        const int inRow = std::min(columns, count - row * columns);
        ui::Frame cell = ui::GridCell(column, row, columns, rows, {10, 10});
        if (inRow < columns) {
            // Half the width of the missing cells, as a share of the field. With 5 graves the last
            // row has 2 of 3, so the shift is 0.5 * 1 / 3, a sixth. Moving both anchors by it
            // keeps the cell's width.
            const float shift = 0.5f * static_cast<float>(columns - inRow) / static_cast<float>(columns);
            cell.anchors.min.x += shift;
            cell.anchors.max.x += shift;
        }
        // Kept in the order of the table, so an index means the same grave here and there.
        built.emplace_back(BuildGrave(field, i, graves[static_cast<std::size_t>(i)], cell));
    }
    Caption(game, "Hint", ui::Frame::Stretch(ui::anchors::TopStretch, {.left = 40, .right = 40, .top = HudHeight + 110}, 90),
            "Pick a grave and see what rises!", 46, Bone);

    // The strip rests above the screen; its lower half comes down into view.
    auto* hud = ui::Box("Hud", root, ui::Frame{.anchors = ui::anchors::TopStretch, .sizeDelta = {0, HudHeight * 2}});
    // With the pivot on its lower edge and a position of 0, the box of 380 rests wholly above the
    // screen. Moved down by 190, it shows its lower half, which is where the strip lies.
    hud->pivot({0.5f, 0});
    hud->anchoredPosition({0, 0});
    auto* strip = ui::Panel(hud, "Strip", ui::Frame::Stretch(ui::anchors::BottomStretch, {}, HudHeight), StripStyle);
    Caption(T(strip), "Title", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 14}, 80), "GRAVEYARD BONUS", 62, Slime);
    auto* left = Caption(T(strip), "GravesLeft", ui::Frame::Stretch(ui::anchors::BottomStretch, {.bottom = 18}, 70),
                         "Graves left: 0", 48, Bone);

    // The script gets the label itself, so the text above is just what stands there until the
    // count is written.
    return root->gameObject()->AddComponentWith<RCZLBonusGame>([&](RCZLBonusGame& panel) {
        panel.graves = built;
        panel.selectCount = left;
        panel.hud = hud;
        panel.game = game;
    });
}

// ---- The alerts -------------------------------------------------------------------------------

const ui::PanelStyle GravePlate{.fill = {Color::FromBytes(40, 24, 60), Color::FromBytes(20, 10, 30)},
                                .radius = 30,
                                .outlineWidth = 4,
                                .outlineColor = Violet};

// The plate here and GravePlate differ in their outline colour alone: gold for the reward, violet
// for what the graves gave. The fill is written out twice, so a new one has to go into both.
const AlertStyle GravesAlert{
    .ribbon = {.fill = {Color::FromBytes(90, 190, 70), Color::FromBytes(24, 80, 30)},
               .radius = 30,
               .outlineWidth = 5,
               .outlineColor = Bone,
               .shadowColor = Color(0, 0, 0, 0.5f)},
    .title = {.size = 80, .color = Bone, .bold = true, .minSize = 40, .shadow = Color(0.05f, 0.15f, 0.02f, 0.9f)},
    .board = {.fill = {Color::FromBytes(54, 36, 92), Night},
              .radius = 44,
              .outlineWidth = 6,
              .outlineColor = Violet,
              .shadowColor = Color(0, 0, 0, 0.5f),
              .shadowOffset = {0, -14}},
    .plate = {.fill = {Color::FromBytes(40, 24, 60), Color::FromBytes(20, 10, 30)},
              .radius = 30,
              .outlineWidth = 4,
              .outlineColor = Color::FromBytes(255, 210, 90)},
    .plateY = -90,
    .main = RoundButton(Color::FromBytes(120, 230, 90), Color::FromBytes(24, 120, 40)),
    .twice = RoundButton(Color::FromBytes(180, 120, 255), Color::FromBytes(70, 30, 150)),
    .share = RoundButton(Color::FromBytes(90, 160, 255), Color::FromBytes(30, 70, 180), 44)};

RCZLBGStartAlert* StartAlert(engine::Transform* canvas, RCZLBonusGame* panel, RCReels* reels)
{
    const AlertParts parts = BuildAlert(canvas, "GravesStartAlert", "GRAVEYARD BONUS!", {900, 560}, GravesAlert,
                                        {.button = "START"});
    auto* b = T(parts.board);
    // The three texts stack without gaps: 50 to 110, 110 to 260 and 260 to 320 from the board's
    // top. A new height for one moves the tops of those below it.
    Caption(b, "Open", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 50}, 60), "Open", 46);
    auto* count = Caption(b, "Count", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 110}, 150), "3", 140, Slime);
    Caption(b, "Graves", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 260}, 60), "graves and see what rises", 42);
    auto* alert = parts.root->gameObject()->AddComponentWith<RCZLBGStartAlert>([&](RCZLBGStartAlert& a) {
        WireAlert(a, parts, art::CoinParticle());
        a.bonusGame = panel;
        a.reels = reels;
        a.countLabel = count;
    });
    // Comes after the component exists, since the buttons are tied to it. The lambda takes the
    // alert's own type, so the call goes to the OnCollect of that class.
    WireAlertButtons(alert, parts, [](RCZLBGStartAlert& a) { a.OnCollect(); });
    return alert;
}

RCZLBGWinAlert* WinAlert(engine::Transform* canvas, RCZLBonusGame* panel, RCBankCoinPanel* bank, RCReels* reels)
{
    const AlertParts parts = BuildAlert(canvas, "GravesWinAlert", "THE DEAD PAY OUT!", {940, 760}, GravesAlert,
                                        {.reward = true});
    auto* b = T(parts.board);
    const ui::PanelStyle& plate = GravePlate;
    // What the graves gave, side by side; an empty plate leaves the row and the other centres.
    auto* row = ui::Box("Won", b, ui::Frame::At(ui::anchors::Top, {840, 200}, {0, -50}));
    // The row places the plates but leaves their size alone, so both stay 400 wide; with the
    // spacing they take 820 of the 840.
    ui::Row(row, {.spacing = 20, .controlChildSize = false, .expand = false});
    auto* spins = ui::Panel(row, "FreeSpins", ui::Frame::At(ui::anchors::Center, {400, 200}), plate);
    Caption(T(spins), "Heading", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 10}, 44), "FREE SPINS", 34, Slime);
    auto* spinsLabel = Caption(T(spins), "Value", ui::Frame::Fill({.top = 54, .bottom = 10}), "0", 96);
    auto* multiplier = ui::Panel(row, "Multiplier", ui::Frame::At(ui::anchors::Center, {400, 200}), plate);
    Caption(T(multiplier), "Heading", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 10}, 44), "MULTIPLIER", 34, Slime);
    auto* multiplierLabel = Caption(T(multiplier), "Value", ui::Frame::Fill({.top = 54, .bottom = 10}), "X0", 96,
                                    Color::FromBytes(230, 190, 255));
    // Made before the alert, which keeps a pointer to it. The script gets the plate objects too,
    // because hiding a whole plate is what lets the row close up.
    auto* board = parts.board->gameObject()->AddComponentWith<RCLFBGAlertBoard>([&](RCLFBGAlertBoard& a) {
        a.freeSpinsObject = spins->gameObject();
        a.freeSpinsLabel = spinsLabel;
        a.multiplierObject = multiplier->gameObject();
        a.multiplierLabel = multiplierLabel;
    });
    auto* alert = parts.root->gameObject()->AddComponentWith<RCZLBGWinAlert>([&](RCZLBGWinAlert& a) {
        WireAlert(a, parts, art::CoinParticle());
        a.coinPanel = bank;
        a.rewardLabel = parts.reward;
        a.bonusGame = panel;
        a.boardScript = board;
        a.reels = reels;
    });
    WireAlertButtons(alert, parts, [](RCZLBGWinAlert& a) { a.OnCollect(); });
    return alert;
}

} // namespace

ZombielandGraves BuildZombielandGraves(engine::Transform* canvas, const RCZLBGGravesTable& graves, RCBankCoinPanel* bank,
                                       RCReels* reels)
{
    ZombielandGraves parts;
    // The panel has to come first, as both alerts store its pointer. The order is also the drawing
    // order, so the start alert ends up on top.
    parts.bonusGame = BuildPanel(canvas, graves);
    parts.winAlert = WinAlert(canvas, parts.bonusGame, bank, reels);
    parts.startAlert = StartAlert(canvas, parts.bonusGame, reels);
    // Closes the circle between panel and win alert, which could not be done while the panel was
    // built. The start alert is left for the caller to give to the reels.
    parts.bonusGame->alert = parts.winAlert;
    return parts;
}

} // namespace content
