/*
 * Builds the whole Ruby Crown machine screen from a machine table. BuildCrownSlots loads the table
 * and passes it to BuildMachine, or shows BuildTableError when loading fails. BuildMachine makes
 * the top bar, the reel window, the bottom bar and the overlays, with later builders taking
 * pointers the earlier ones returned; the reel component follows because it needs many of these,
 * and links that run the other way are filled in after it. Objects made later under the canvas are
 * drawn over earlier ones. The machine's buttons reach their components through Refs that are
 * tested at each click.
 */
#include "content/scenes/CrownSlots.h"

#include "content/ContentFolder.h"
#include "content/art/CrownArt.h"
#include "content/scenes/Bootstrap.h"
#include "content/scenes/CoinStore.h"
#include "content/scenes/Lobby.h"
#include "content/scenes/MachineKeys.h"
#include "content/ui/Kit.h"

#include "Bonus/RCCard.h"
#include "Bonus/RCLFBGAlertBoard.h"
#include "Bonus/RCRCGamble.h"
#include "Bonus/RCRCWinAlert.h"
#include "Bonus/RCZLGambleAlert.h"
#include "Bonus/RCZLGambleContent.h"
#include "Console/DConsole.h"
#include "Game/RCGameStore.h"
#include "SlotUI/RCAlert.h"
#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCBottomPanel.h"
#include "SlotUI/RCButtonTap.h"
#include "SlotUI/RCExperiencePanel.h"
#include "SlotUI/RCInfo.h"
#include "SlotUI/RCLevelUpAlert.h"
#include "SlotUI/RCTopPanel.h"
#include "Slots/RCExpandWild.h"
#include "Slots/RCFindMatchManager.h"
#include "Slots/RCFreeGamePanel.h"
#include "Slots/RCMachineTable.h"
#include "Slots/RCRCBlock.h"
#include "Slots/RCRCFreeGameInterface.h"
#include "Slots/RCRCReels.h"
#include "Slots/RCReel.h"
#include "Slots/RCReelAutoSpin.h"
#include "Slots/RCReelsAnimation.h"
#include "Slots/RCSymbol.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"

#include <cmath>

namespace content {

namespace {

namespace ui = content::ui;
using engine::Color;
using engine::Vector2;

// The reference layout (1080 x 1920) of the machine.
constexpr Vector2 ReelWindow{940, 690};
// One cell of the window, five columns by three rows: 940 / 5 = 188 wide and 690 / 3 = 230 high.
constexpr Vector2 Tile{ReelWindow.x / 5, ReelWindow.y / 3};
// Smaller than a tile, which leaves 4 units free on each side of a symbol and 25 above and below
// it. The sprites are drawn at this size and the symbol's rectangle uses it too, so they are shown
// unscaled in the layout.
constexpr int SymbolSize = 180;
constexpr Vector2 CardSize{150, 210};

const Color Gold = Color::FromBytes(255, 206, 84);
const Color Cream = Color::FromBytes(255, 240, 205);
const Color Wine = Color::FromBytes(70, 6, 28);
const ui::PanelStyle Plate{.fill = {Color::FromBytes(60, 6, 26), Color::FromBytes(30, 2, 12)},
                           .radius = 30,
                           .outlineWidth = 4,
                           .outlineColor = Color(Gold.r, Gold.g, Gold.b, 0.85f)};

ui::ButtonStyle RoundButton(Color top, Color bottom, int captionSize = 56)
{
    return {.face = {.fill = {top, bottom},
                     .radius = 200,
                     .outlineWidth = 4,
                     .outlineColor = Cream,
                     .shadowColor = Color(0, 0, 0, 0.45f),
                     .shadowOffset = {0, -6}},
            .caption = {.size = captionSize, .bold = true, .shadow = Color(0, 0, 0, 0.6f)}};
}

// These objects are initialised in the order they stand in this file. RoundButton reads Cream, and
// Plate above reads Gold, so the colours have to stay above whatever uses them.
const ui::ButtonStyle RedButton = RoundButton(Color::FromBytes(230, 50, 80), Color::FromBytes(130, 10, 40));
const ui::ButtonStyle GoldButton = RoundButton(Color::FromBytes(255, 220, 110), Color::FromBytes(200, 120, 20));
const ui::ButtonStyle GreenButton = RoundButton(Color::FromBytes(110, 220, 90), Color::FromBytes(24, 130, 44), 48);

// The smallest size allowed is half the asked one, so a caption of 64 may shrink to 32 when its
// text is too long for the frame.
engine::Text* Caption(engine::Transform* parent, std::string name, const ui::Frame& frame, std::string text, int size,
                      Color color = Cream)
{
    return ui::Label(parent, std::move(name), frame, std::move(text),
                     {.size = size, .color = color, .bold = true, .minSize = size / 2, .shadow = Color(0, 0, 0, 0.6f)});
}

engine::Transform* T(engine::Component* c) { return c->transform(); }

// Every button of the screen clicks.
void Tap(engine::Button* button) { button->gameObject()->AddComponent<RCButtonTap>(); }

// ---- The reel set ---------------------------------------------------------------------------

engine::Prefab SymbolTemplate(const RCMachineTable& table)
{
    // Collects what a symbol needs to show and score itself, so that the drawing is done once here
    // and not again for each symbol on the reels.
    RCSymbolTemplate data;
    for (const RCMachineSymbol& symbol : table.symbols) {
        // The particle stays unset for a symbol that is neither wild nor scatter and pays less
        // than 300 for a run of five.
        RCSymbolData entry;
        entry.type = symbol.type;
        entry.sprite = art::SymbolSprite(symbol, SymbolSize);
        entry.animationData = art::SymbolWinAnimation(symbol, SymbolSize);
        entry.rule = symbol.rule;
        // Coins fly from the high symbols, the wild and the scatter.
        if (symbol.type == RCSymbolType::SymbolWild || symbol.type == RCSymbolType::SymbolScatter
            || symbol.rule.Win(5) >= 300)
            entry.particle = art::CoinParticle();
        data.data.push_back(std::move(entry));
    }
    data.percents = table.percents;
    // A table without a wild leaves both expand entries at their defaults. The expanding pictures
    // are drawn for a full tile, 188 x 230, and not for the smaller SymbolSize, as they have to
    // cover the column without gaps.
    if (const RCMachineSymbol* wild = table.Symbol(RCSymbolType::SymbolWild)) {
        data.wildExpand.type = RCSymbolType::SymbolWild;
        data.wildExpand.animationData = art::WildExpandAnimation(*wild, static_cast<int>(Tile.x), static_cast<int>(Tile.y));
        data.wildExpandStay.type = RCSymbolType::SymbolWild;
        data.wildExpandStay.animationData =
            art::WildExpandStayAnimation(*wild, static_cast<int>(Tile.x), static_cast<int>(Tile.y));
    }
    // The data moves into the prefab, and the function runs for each symbol made from it, with
    // that data and the new parent. The fields are set in the configure step of AddComponentWith,
    // so they are in place before the component wakes.
    return engine::Prefab::WithData("Symbol", std::move(data), [](const RCSymbolTemplate& d, engine::Transform* parent) {
        auto* rect = engine::RectTransform::Create("Symbol", parent);
        // Anchored to the foot of the column but with its pivot in the middle, so a symbol's
        // position is the height of its centre above the column's foot. The code that moves
        // symbols depends on both settings together.
        rect->anchorMin({0.5f, 0});
        rect->anchorMax({0.5f, 0});
        rect->pivot({0.5f, 0.5f});
        rect->sizeDelta({SymbolSize, SymbolSize});
        auto* image = rect->gameObject()->AddComponent<engine::Image>();
        // Symbols are only pictures; a touch on the reels passes through them.
        image->raycastTarget(false);
        rect->gameObject()->AddComponentWith<RCRCSymbol>([&d](RCRCSymbol& symbol) {
            symbol.data = d.data;
            symbol.percents = d.percents;
            symbol.wildExpand = d.wildExpand;
            symbol.wildExpandStay = d.wildExpandStay;
        });
        return rect->gameObject();
    });
}

engine::Prefab ReelTemplate(const RCMachineTable& table, engine::Prefab symbol)
{
    // The symbol prefab and the enabled list are captured by value, because reels are made from
    // this function after ReelTemplate has returned and it must not refer back to the table.
    return engine::Prefab("Reel", [symbol, enabled = table.symbolEnabled](engine::Transform* parent) {
        auto* rect = engine::RectTransform::Create("Reel", parent);
        // The reel set's origin is its bottom-left corner; a column stands on its bottom centre.
        rect->anchorMin({0, 0});
        rect->anchorMax({0, 0});
        rect->pivot({0.5f, 0});
        rect->gameObject()->AddComponentWith<RCReel>([&](RCReel& reel) {
            reel.symbol = symbol;
            reel.symbolEnabled = enabled;
        });
        return rect->gameObject();
    });
}

// ---- Pieces of the screen -------------------------------------------------------------------

struct TopBar {
    RCRCTopPanel* panel = nullptr;
    RCBankCoinPanel* bank = nullptr;
    RCExperiencePanel* xp = nullptr;
    engine::Button* info = nullptr;
    engine::Button* lobby = nullptr;
};

// Builds the bar from left to right and returns the parts that later builders wire up. The
// pointers are borrowed from the scene's objects. The panel's info and store links stay unset
// here, because those overlays do not exist yet; BuildMachine fills them in.
TopBar BuildTopBar(engine::Transform* canvas)
{
    TopBar bar;
    auto* top = ui::Panel(canvas, "TopPanel", ui::Frame::Stretch(ui::anchors::TopStretch, {}, 150),
                          {.fill = {Color::FromBytes(120, 16, 48), Color::FromBytes(54, 4, 22)},
                           .radius = 0,
                           .shadowColor = Color(0, 0, 0, 0.5f),
                           .shadowOffset = {0, -8}});
    auto* t = top->transform();
    ui::ColorBox(t, "Rim", ui::Frame::Stretch(ui::anchors::BottomStretch, {}, 5), Gold);

    // The pieces are placed by fixed offsets on a width of 1080: lobby 25 to 135, coins 150 to
    // 480, experience 495 to 805, store 815 to 925 and info 945 to 1055. Widening one means moving
    // its neighbours.
    bar.lobby = ui::Button(t, "Lobby", ui::Frame::At(ui::anchors::Left, {110, 110}, {25, 0}), "", nullptr, RedButton);
    ui::Image(T(bar.lobby), "Icon", ui::Frame::Fill(ui::Insets::All(22)), art::Icon("\U0001F3E0", 96));

    // The coin balance.
    auto* coins = ui::Panel(t, "Coins", ui::Frame::At(ui::anchors::Left, {330, 96}, {150, 0}), Plate);
    auto* coinIcon = ui::Image(T(coins), "CoinIcon", ui::Frame::At(ui::anchors::Left, {84, 84}, {8, 0}), art::Coin(96));
    auto* coinText = Caption(T(coins), "Text", ui::Frame::Fill({.left = 96, .right = 16}), "", 48);
    bar.bank = coins->gameObject()->AddComponentWith<RCBankCoinPanel>([&](RCBankCoinPanel& bank) {
        bank.text = coinText;
        bank.coinIcon = engine::RectTransform::Of(coinIcon->gameObject());
        bank.particle = art::CoinParticle();
    });

    // Experience: the level on a star, the bar and its percentage.
    auto* xp = ui::Box("Experience", t, ui::Frame::At(ui::anchors::Left, {310, 96}, {495, 0}));
    // The track starts 56 units in, and the star made after it reaches from -4 to 106, so the star
    // lies over the left end of the track and hides where it begins.
    auto* track = ui::Panel(xp, "Progress", ui::Frame::Fill({.left = 56, .top = 22, .bottom = 22}),
                            {.fill = Color::FromBytes(30, 4, 14), .radius = 26, .outlineWidth = 3,
                             .outlineColor = Color(Gold.r, Gold.g, Gold.b, 0.7f)});
    auto* fill = ui::Panel(T(track), "Bar", ui::Frame::Fill(ui::Insets::All(4)),
                           {.fill = {Color::FromBytes(120, 230, 255), Color::FromBytes(30, 120, 220)}, .radius = 22});
    auto* percent = Caption(T(track), "Percent", ui::Frame::Fill(), "", 30);
    auto* star = ui::Image(xp, "Star", ui::Frame::At(ui::anchors::Left, {110, 110}, {-4, 0}), art::Icon("\u2B50", 128));
    auto* level = Caption(T(star), "Level", ui::Frame::Fill({.top = 14}), "1", 34, Color::FromBytes(110, 40, 0));
    bar.xp = xp->gameObject()->AddComponentWith<RCExperiencePanel>([&](RCExperiencePanel& panel) {
        panel.progress = engine::RectTransform::Of(track->gameObject());
        panel.bar = engine::RectTransform::Of(fill->gameObject());
        panel.levelText = level;
        panel.percentText = percent;
        panel.icon = star->transform();
        panel.partilcePrefab = art::StarParticle();
    });

    auto* store = ui::Button(t, "Store", ui::Frame::At(ui::anchors::Right, {110, 110}, {-155, 0}), "+", nullptr,
                             GreenButton);
    bar.info = ui::Button(t, "Info", ui::Frame::At(ui::anchors::Right, {110, 110}, {-25, 0}), "i", nullptr, GoldButton);
    for (engine::Button* b : {bar.lobby, store, bar.info})
        Tap(b);

    // Added after the bank and experience panels, as it takes both. It sits on the bar's own
    // object.
    bar.panel = top->gameObject()->AddComponentWith<RCRCTopPanel>([&](RCRCTopPanel& panel) {
        panel.xpPanel = bar.xp;
        panel.coinPanel = bar.bank;
    });
    // The click handlers keep a Ref instead of the plain pointer and ask it again at each click,
    // so a click that arrives when the panel is gone does nothing. The other builders below follow
    // the same pattern.
    engine::Ref<RCRCTopPanel> panel(bar.panel);
    // The lobby button passes the loading scene's name, not the lobby's own, so the way back goes
    // through the loading screen.
    bar.lobby->onClick += [panel] {
        if (auto* p = panel.get())
            p->OnLobby(CrownLoadingScene);
    };
    store->onClick += [panel] {
        if (auto* p = panel.get())
            p->OnBuyCoins();
    };
    bar.info->onClick += [panel] {
        if (auto* p = panel.get())
            p->OnInfo();
    };
    return bar;
}

struct BottomBar {
    RCRCBottomPanel* panel = nullptr;
    engine::Button* spin = nullptr;
    engine::Button* gamble = nullptr;
    RCRCFreeGamePanel* freeGames = nullptr;
    engine::PagedScrollView* pages = nullptr;
};

// A value plate with its heading above the number.
engine::Text* ValuePlate(engine::Transform* parent, std::string name, const ui::Frame& frame, std::string heading,
                         Color valueColor = Color::white())
{
    // Only the number's label is returned, since the heading does not change. A caller that wants
    // to hide or move the whole plate has to keep the object it was built in.
    auto* plate = ui::Panel(parent, name, frame, Plate);
    Caption(T(plate), "Heading", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 8}, 40), std::move(heading), 30,
            Gold);
    return Caption(T(plate), "Value", ui::Frame::Fill({.left = 12, .right = 12, .top = 46, .bottom = 8}), "0", 54,
                   valueColor);
}

// Needs the finished top bar, whose bank and experience panels go into the bottom panel, and the
// slot that the gamble button is placed in. The reels and the gamble game are not known yet and
// are linked by BuildMachine.
BottomBar BuildBottomBar(engine::Transform* canvas, const TopBar& top, const RCMachineTable& table,
                         engine::Transform* gambleSlot)
{
    BottomBar bar;
    // The paged view: page 0 the bet and spin bar, page 1 the free-spin bar.
    auto* view = ui::Panel(canvas, "BottomPanels", ui::Frame::Stretch(ui::anchors::BottomStretch, {}, 560),
                           {.fill = {Color::FromBytes(90, 10, 38), Color::FromBytes(36, 2, 16)}, .radius = 0});
    ui::ColorBox(T(view), "Rim", ui::Frame::Stretch(ui::anchors::TopStretch, {}, 5), Gold);
    // Both pages exist all the time, side by side; the mask hides the one that lies outside the
    // view.
    view->gameObject()->AddComponent<engine::RectMask2D>();
    auto* content = ui::Box("Content", T(view), ui::Frame::Stretch(ui::anchors::LeftStretch, {}, 0));
    // Two pages of the reference width, 2 * 1080 = 2160, of which each page takes one half as a
    // grid cell. The 2 here and the 2 in both GridCell calls have to change together if a page is
    // added.
    content->sizeDelta({2 * ui::ReferenceResolution.x, 0});
    auto* page0 = ui::Box("BasePanel", content, ui::GridCell(0, 0, 2, 1));
    auto* page1 = ui::Box("FreeGamePanel", content, ui::GridCell(1, 0, 2, 1));
    // Dragging is off in both directions, so the player cannot slide the free-spin page into view.
    // The view is returned in bar.pages and reaches the reels as their scrollView.
    bar.pages = view->gameObject()->AddComponentWith<engine::PagedScrollView>([&](engine::PagedScrollView& pages) {
        pages.content(content);
        // Only the machine turns the pages.
        pages.horizontal(false);
        pages.vertical(false);
        pages.snapDuration(0.45f);
    });

    // Page 0: the bet on the upper row, the win and the spin button below.
    auto* betLabel = ValuePlate(page0, "TotalBet", ui::Frame::At(ui::anchors::Top, {330, 140}, {-60, -40}), "TOTAL BET");
    auto* minus = ui::Button(page0, "BetMinus", ui::Frame::At(ui::anchors::Top, {120, 120}, {-310, -50}), "\u2212",
                             nullptr, RedButton);
    auto* plus = ui::Button(page0, "BetPlus", ui::Frame::At(ui::anchors::Top, {120, 120}, {190, -50}), "+", nullptr,
                            RedButton);
    auto* max = ui::Button(page0, "BetMax", ui::Frame::At(ui::anchors::Top, {200, 120}, {390, -50}), "MAX\nBET", nullptr,
                           RoundButton(Color::FromBytes(255, 220, 110), Color::FromBytes(200, 120, 20), 36));
    auto* lines = Caption(page0, "Lines", ui::Frame::At(ui::anchors::Top, {200, 120}, {-450, -50}),
                          std::to_string(table.lines.size()) + "\nLINES", 34, Gold);
    lines->gameObject()->name("Lines");
    auto* winLabel = ValuePlate(page0, "Win", ui::Frame::At(ui::anchors::Bottom, {440, 190}, {-250, 110}), "WIN",
                                Color::FromBytes(255, 230, 120));

    // The spin button is its drawn sprite, tinted by state like every button.
    auto* spinImage = ui::Image(page0, "Spin", ui::Frame::At(ui::anchors::Bottom, {420, 240}, {250, 90}),
                                art::SpinButton(false, 420, 240), false);
    // The image made above becomes the button's target graphic, so the button's state colours fall
    // on the drawing itself. It has no caption, as the sprite is the whole face.
    bar.spin = spinImage->gameObject()->AddComponent<engine::Button>();
    bar.spin->targetGraphic(spinImage);

    // The gamble button rises out of its slot after a win.
    bar.gamble = ui::Button(gambleSlot, "Gamble", ui::Frame::Fill(), "GAMBLE  \u2665\u2660", nullptr,
                            RoundButton(Color::FromBytes(120, 80, 230), Color::FromBytes(50, 20, 140), 44));
    bar.gamble->gameObject()->tag("GambleButton");
    for (engine::Button* b : {minus, plus, max, bar.spin, bar.gamble})
        Tap(b);

    // The lowest bet and the number of bet steps come from the table, so these limits are changed
    // there and not in the layout.
    bar.panel = page0->gameObject()->AddComponentWith<RCRCBottomPanel>([&](RCRCBottomPanel& panel) {
        panel.coins = top.bank;
        panel.spinButton = bar.spin;
        panel.betLabel = betLabel;
        panel.winLabel = winLabel;
        panel.minBet = table.minBet;
        panel.maxStep = table.maxStep;
        panel.xp = top.xp;
        panel.gamble = bar.gamble;
    });
    // The kit's button lives under the bar but not under the panel's object: it joins the
    // buttons the panel switches.
    engine::Ref<RCRCBottomPanel> panel(bar.panel);
    // Minus and plus share one method and differ in the sign of the step.
    minus->onClick += [panel] {
        if (auto* p = panel.get())
            p->OnChangeMultipiler(-1);
    };
    plus->onClick += [panel] {
        if (auto* p = panel.get())
            p->OnChangeMultipiler(1);
    };
    max->onClick += [panel] {
        if (auto* p = panel.get())
            p->OnBetMax();
    };
    bar.gamble->onClick += [panel] {
        if (auto* p = panel.get())
            p->OnGamble();
    };

    // Page 1: spins left, the multiplier, the bet they play and the total so far.
    auto* banner = Caption(page1, "Banner", ui::Frame::At(ui::anchors::Top, {1000, 70}, {0, -30}), "FREE SPINS", 56, Gold);
    banner->gameObject()->name("Banner");
    // The plate gets a box of its own because the free-spin panel takes both the object and the
    // label inside it. The multiplier below is built the same way.
    auto* spinsObject = ui::Box("FreeSpins", page1, ui::Frame::At(ui::anchors::Top, {300, 150}, {-340, -120}));
    auto* spinsLabel = ValuePlate(spinsObject, "Plate", ui::Frame::Fill(), "SPINS LEFT");
    auto* multiplierObject = ui::Box("Multiplier", page1, ui::Frame::At(ui::anchors::Top, {300, 150}, {0, -120}));
    auto* multiplierLabel = ValuePlate(multiplierObject, "Plate", ui::Frame::Fill(), "MULTIPLIER",
                                       Color::FromBytes(150, 255, 160));
    auto* totalBet = ValuePlate(page1, "TotalBet", ui::Frame::At(ui::anchors::Top, {300, 150}, {340, -120}), "TOTAL BET");
    auto* freeWin = ValuePlate(page1, "Win", ui::Frame::At(ui::anchors::Bottom, {640, 190}, {0, 50}), "FREE SPINS WIN",
                               Color::FromBytes(255, 230, 120));
    bar.freeGames = page1->gameObject()->AddComponentWith<RCRCFreeGamePanel>([&](RCRCFreeGamePanel& free) {
        free.freeSpinObject = spinsObject->gameObject();
        free.freeSpinsLabel = spinsLabel;
        free.winLabel = freeWin;
        free.multiplierObject = multiplierObject->gameObject();
        free.multiplierLabel = multiplierLabel;
        free.totalBetLabel = totalBet;
    });
    return bar;
}

// The parts every alert is made of: a dimmer over the screen, a ribbon that grows, a title that
// rises into place and a board that drops in with the collect button (and, for reward
// alerts, double and share).
struct AlertParts {
    engine::RectTransform* root = nullptr;
    engine::RectTransform* ribbon = nullptr;
    engine::RectTransform* titleHolder = nullptr;
    engine::Text* title = nullptr;
    engine::RectTransform* boardHolder = nullptr;
    engine::Image* board = nullptr;
    // Null when AlertLayout is asked for no reward, as are twice and share. Code that uses one of
    // the three has to allow for that, as WireButtons does for the buttons.
    engine::Text* reward = nullptr;
    engine::Button* collect = nullptr;
    engine::Button* twice = nullptr;
    engine::Button* share = nullptr;
    // The outer group covers the whole alert with its dimmer; inner sits on the board alone, so
    // the board can be faded or blocked apart from the rest.
    engine::CanvasGroup* group = nullptr;
    engine::CanvasGroup* inner = nullptr;
};

// Builds the objects only; the alert component is added by the caller, which first places its own
// texts on the board. `reward` adds the plate with the coin amount and the Double and Share
// buttons.
AlertParts AlertLayout(engine::Transform* canvas, std::string name, std::string title, Vector2 boardSize, bool reward)
{
    AlertParts parts;
    parts.root = ui::Box(name, canvas, ui::Frame::Fill());
    auto* dim = parts.root->gameObject()->AddComponent<engine::Image>();
    dim->color(Color(0, 0, 0, 0));
    parts.group = parts.root->gameObject()->AddComponent<engine::CanvasGroup>();

    // Puts the ribbon just above the board for whatever height is asked. For 520 the ribbon's
    // centre is at 260 + 40 = 300 and its lower edge at 225, while the board, centred at -60, ends
    // at 200: a gap of 25, which is the same for other heights.
    const float boardTop = boardSize.y / 2;
    auto* ribbon = ui::Panel(parts.root, "Ribbon", ui::Frame::At(ui::anchors::Center, {1040, 150}, {0, boardTop + 40}),
                             {.fill = {Color::FromBytes(235, 50, 90), Color::FromBytes(140, 8, 44)},
                              .radius = 30,
                              .outlineWidth = 5,
                              .outlineColor = Gold,
                              .shadowColor = Color(0, 0, 0, 0.5f)});
    parts.ribbon = engine::RectTransform::Of(ribbon->gameObject());
    parts.titleHolder = ui::Box("TitleHolder", parts.root, ui::Frame::At(ui::anchors::Center, {1000, 150}, {0, boardTop + 40}));
    parts.title = ui::Label(parts.titleHolder, "Title", ui::Frame::Fill(), std::move(title),
                            {.size = 84, .color = Color::FromBytes(255, 236, 150), .bold = true, .minSize = 40,
                             .shadow = Color(0.3f, 0, 0.05f, 0.9f)});

    // The holder is what the alert moves, and the board fills it, so the board and its contents
    // come along without having positions of their own to animate. The title and its holder work
    // the same way.
    parts.boardHolder = ui::Box("BoardHolder", parts.root, ui::Frame::At(ui::anchors::Center, boardSize, {0, -60}));
    parts.board = ui::Panel(parts.boardHolder, "Board", ui::Frame::Fill(),
                            {.fill = {Color::FromBytes(96, 20, 70), Color::FromBytes(40, 6, 30)},
                             .radius = 44,
                             .outlineWidth = 6,
                             .outlineColor = Gold,
                             .shadowColor = Color(0, 0, 0, 0.5f),
                             .shadowOffset = {0, -14}});
    parts.inner = parts.board->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* b = T(parts.board);
    if (reward) {
        auto* plate = ui::Panel(b, "RewardPlate", ui::Frame::At(ui::anchors::Center, {560, 120}, {0, -20}), Plate);
        ui::Image(T(plate), "Coin", ui::Frame::At(ui::anchors::Left, {90, 90}, {14, 0}), art::Coin(96));
        parts.reward = Caption(T(plate), "Reward", ui::Frame::Fill({.left = 100, .right = 20}), "0", 64,
                               Color::FromBytes(255, 230, 120));
    }
    auto* layout = ui::Box("Layout", b, ui::Frame::Stretch(ui::anchors::BottomStretch, {.left = 40, .right = 40, .bottom = 36}, 120));
    parts.collect = ui::Button(layout, "Collect", ui::Frame::At(ui::anchors::Left, {360, 116}, {0, 0}), "COLLECT",
                               nullptr, GreenButton);
    Tap(parts.collect);
    if (reward) {
        parts.twice = ui::Button(layout, "Double", ui::Frame::At(ui::anchors::Right, {360, 116}), "x2  \U0001F3AC", nullptr,
                                 GoldButton);
        parts.share = ui::Button(layout, "Share", ui::Frame::At(ui::anchors::Right, {360, 116}), "SHARE", nullptr,
                                 RoundButton(Color::FromBytes(90, 160, 255), Color::FromBytes(30, 70, 180), 44));
        // Share takes the same place as Double, so it starts hidden; showing one calls for hiding
        // the other.
        parts.share->gameObject()->SetActive(false);
        Tap(parts.twice);
        Tap(parts.share);
    } else {
        // A single button sits in the middle.
        ui::Apply(engine::RectTransform::Of(parts.collect->gameObject()), ui::Frame::At(ui::anchors::Center, {400, 116}));
    }
    return parts;
}

// Runs inside the configure step, so these fields are set before the alert wakes. It works for
// alert types that have fields of these names; the coin panel and the reward label are left to the
// caller.
template <typename T> void WireAlert(T& alert, const AlertParts& parts)
{
    alert.ribbon = parts.ribbon;
    // The alert's title and board are the two holders, not the text and the panel that parts.title
    // and parts.board point to. Passing the inner objects would leave the holders behind when the
    // alert moves them.
    alert.title = parts.titleHolder;
    alert.board = parts.boardHolder;
    alert.canvas = parts.group;
    alert.innerCanvas = parts.inner;
    alert.fireworks = art::CoinParticle();
}

// Called once the component exists, because the handlers need a pointer to it. The alert type has
// to offer OnCollect, OnDouble and OnShare even if its layout has no such buttons, since the
// template is compiled with all three.
template <typename T> void WireButtons(T* alert, const AlertParts& parts)
{
    engine::Ref<T> self(alert);
    parts.collect->onClick += [self] {
        if (auto* a = self.get())
            a->OnCollect();
    };
    if (parts.twice)
        parts.twice->onClick += [self] {
            if (auto* a = self.get())
                a->OnDouble();
        };
    if (parts.share)
        parts.share->onClick += [self] {
            if (auto* a = self.get())
                a->OnShare();
        };
}

RCAlertRewardAnim* RewardAlert(engine::Transform* canvas, RCBankCoinPanel* bank)
{
    // The board's 520 units hold the caption from 60 to 140 below the top, the reward plate from
    // 220 to 340 and the button row from 364 on.
    const AlertParts parts = AlertLayout(canvas, "RewardAlert", "BIG WIN!", {900, 520}, true);
    Caption(T(parts.board), "Text", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 60}, 80), "Free spins paid", 44);
    auto* alert = parts.root->gameObject()->AddComponentWith<RCAlertRewardAnim>([&](RCAlertRewardAnim& a) {
        WireAlert(a, parts);
        a.coinPanel = bank;
        a.rewardLabel = parts.reward;
    });
    WireButtons(alert, parts);
    return alert;
}

RCLevelUpAlert* LevelUpAlert(engine::Transform* canvas, RCBankCoinPanel* bank)
{
    // This board is 80 taller than that of the plain reward alert, to fit two texts above the
    // reward plate: the level from 50 to 160 below the top and the caption from 160 to 220, with
    // the plate starting at 260.
    const AlertParts parts = AlertLayout(canvas, "LevelUpAlert", "LEVEL UP!", {900, 600}, true);
    auto* level = Caption(T(parts.board), "Level", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 50}, 110), "1",
                          96, Color::FromBytes(150, 230, 255));
    Caption(T(parts.board), "Text", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 160}, 60), "Your level reward",
            40);
    auto* alert = parts.root->gameObject()->AddComponentWith<RCLevelUpAlert>([&](RCLevelUpAlert& a) {
        WireAlert(a, parts);
        a.coinPanel = bank;
        a.rewardLabel = parts.reward;
        a.level = level;
    });
    WireButtons(alert, parts);
    return alert;
}

RCRCWinAlert* WinAlert(engine::Transform* canvas, RCBankCoinPanel* bank)
{
    const AlertParts parts = AlertLayout(canvas, "WinAlert", "RUBY BONUS!", {940, 660}, true);
    auto* b = T(parts.board);
    // The label's parent is the RewardPlate made by AlertLayout, which is moved here from -20 to
    // -50. It then spans 10 to -110, between the two plates above, which end at 80, and the button
    // row, which starts at -174.
    ui::Apply(engine::RectTransform::Of(parts.reward->transform()->parent()->gameObject()),
              ui::Frame::At(ui::anchors::Center, {560, 120}, {0, -50}));
    // The board of what the bonus gives: free spins and their multiplier.
    auto* spins = ui::Panel(b, "FreeSpins", ui::Frame::At(ui::anchors::Top, {400, 200}, {-210, -50}), Plate);
    Caption(T(spins), "Heading", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 10}, 44), "FREE SPINS", 34, Gold);
    auto* spinsLabel = Caption(T(spins), "Value", ui::Frame::Fill({.top = 54, .bottom = 10}), "0", 96);
    auto* multiplier = ui::Panel(b, "Multiplier", ui::Frame::At(ui::anchors::Top, {400, 200}, {210, -50}), Plate);
    Caption(T(multiplier), "Heading", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 10}, 44), "MULTIPLIER", 34, Gold);
    auto* multiplierLabel = Caption(T(multiplier), "Value", ui::Frame::Fill({.top = 54, .bottom = 10}), "X0", 96,
                                    Color::FromBytes(150, 255, 160));
    // Added before the alert, which takes it as boardScript. It sits on the board's object and
    // holds the two plates with their labels. The alert's link to the reels is set later by
    // BuildMachine.
    auto* boardScript = parts.board->gameObject()->AddComponentWith<RCLFBGAlertBoard>([&](RCLFBGAlertBoard& board) {
        board.freeSpinsObject = spins->gameObject();
        board.freeSpinsLabel = spinsLabel;
        board.multiplierObject = multiplier->gameObject();
        board.multiplierLabel = multiplierLabel;
    });
    auto* alert = parts.root->gameObject()->AddComponentWith<RCRCWinAlert>([&](RCRCWinAlert& a) {
        WireAlert(a, parts);
        a.coinPanel = bank;
        a.rewardLabel = parts.reward;
        a.boardScript = boardScript;
    });
    WireButtons(alert, parts);
    return alert;
}

// ---- The card gamble -------------------------------------------------------------------------

RCCardList2D CardFaces()
{
    // One row for each suit, with the ranks in order inside it, so a face is found at
    // l0[suit].l1[rank]. Each entry also carries its own suit and rank, which therefore have to
    // agree with its place.
    RCCardList2D faces;
    for (int suit = 0; suit < RCSuitCount; ++suit) {
        RCCardList2D::Row row;
        for (int rank = 0; rank < RCRankCount; ++rank)
            row.l1.push_back({art::CardFace(rank, suit, static_cast<int>(CardSize.x), static_cast<int>(CardSize.y)),
                              RCCardValue(static_cast<RCSuit>(suit), static_cast<RCRank>(rank))});
        faces.l0.push_back(std::move(row));
    }
    return faces;
}

engine::Prefab CardTemplate()
{
    RCCardTemplateData data;
    data.size = CardSize;
    // The faces are drawn once and shared with the prefab's function, which copies the list into
    // each card it makes. Without this, dealing a card would draw the whole deck again.
    auto faces = std::make_shared<const RCCardList2D>(CardFaces());
    return engine::Prefab::WithData("Card", data, [faces](const RCCardTemplateData& d, engine::Transform* parent) {
        // A card starts with its back showing. Back and faces both take their size from CardSize,
        // so the card keeps its shape when the picture is exchanged.
        auto* image = ui::Image(parent, "Card", ui::Frame::At(ui::anchors::Center, d.size),
                                art::CardBack(static_cast<int>(d.size.x), static_cast<int>(d.size.y)), false);
        auto* button = image->gameObject()->AddComponent<engine::Button>();
        button->targetGraphic(image);
        image->gameObject()->AddComponentWith<RCCard>([&](RCCard& card) { card.cardDatas = *faces; });
        return image->gameObject();
    });
}

// The negative insets make the root 1320 x 2360 on the reference layout. At 0.9 of its size that
// is 1188 x 2124, still more than 1080 x 1920; insets of 0 would leave a bright border of 54 units
// at the sides.
RCRCGamble* BuildGamble(engine::Transform* canvas, RCRCBottomPanel* bottom, RCBankCoinPanel* bank)
{
    // The pay-out alert first, so that the gamble can name it; it is drawn over the gamble.
    // The panel opens at 0.9 of its size; its dimmer reaches past the screen so it still
    // covers it whole.
    auto* root = ui::Box("Gamble", canvas, ui::Frame::Fill({.left = -120, .right = -120, .top = -220, .bottom = -220}));
    auto* background = root->gameObject()->AddComponent<engine::Image>();
    background->color(Color(0, 0, 0, 0.8f));
    auto* group = root->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* board = ui::Panel(root, "Board", ui::Frame::At(ui::anchors::Center, {1020, 900}, {0, 60}),
                            {.fill = {Color::FromBytes(20, 90, 60), Color::FromBytes(8, 40, 26)},
                             .radius = 44,
                             .outlineWidth = 6,
                             .outlineColor = Gold,
                             .shadowColor = Color(0, 0, 0, 0.5f)});
    auto* b = T(board);
    Caption(b, "Title", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 24}, 90), "DOUBLE OR NOTHING", 64, Gold);
    Caption(b, "Hint", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 110}, 60),
            "Pick a card higher than the dealer's", 36);
    auto* bankText = ValuePlate(b, "Bank", ui::Frame::At(ui::anchors::Top, {400, 140}, {-220, -190}), "BANK");
    auto* betText = ValuePlate(b, "Bet", ui::Frame::At(ui::anchors::Top, {400, 140}, {220, -190}), "STAKE",
                               Color::FromBytes(150, 255, 160));
    // The offset is the middle of the first of five centred cards: 5 * 150 + 4 * 36 = 894, half of
    // that is 447, less half a card gives 372. It is a fixed number, so a change to CardSize or to
    // the space between cards has to be carried over here.
    Caption(b, "Dealer", ui::Frame::At(ui::anchors::Center, {200, 44}, {-372, 130}), "DEALER", 30, Gold);
    auto* cards = ui::Box("Cards", b, ui::Frame::Stretch(ui::anchors::MiddleStretch, {.left = 40, .right = 40}, 240));
    ui::Apply(cards, ui::Frame::At(ui::anchors::Center, {940, 240}, {0, -20}));
    auto* collect = ui::Button(b, "Collect", ui::Frame::At(ui::anchors::Bottom, {420, 120}, {0, 50}), "COLLECT", nullptr,
                               GreenButton);
    Tap(collect);

    auto cardPrefab = CardTemplate();
    // Each deal is a fresh object filling the Cards box, with its own canvas group, so a whole
    // deal can be faded or removed in one go. The card prefab is captured by value because deals
    // are made after this function has returned.
    engine::Prefab deal("Deal", [cardPrefab](engine::Transform* parent) {
        auto* rect = ui::Box("Deal", parent, ui::Frame::Fill());
        rect->gameObject()->AddComponent<engine::CanvasGroup>();
        rect->gameObject()->AddComponentWith<RCZLGambleContent>([&](RCZLGambleContent& content) {
            content.cardPrefab = cardPrefab;
            content.space = 36;
        });
        return rect->gameObject();
    });

    const AlertParts parts = AlertLayout(canvas, "GambleAlert", "YOU WIN!", {900, 520}, true);
    Caption(T(parts.board), "Text", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 60}, 80), "Gamble paid", 44);
    auto* alert = parts.root->gameObject()->AddComponentWith<RCZLGambleAlert>([&](RCZLGambleAlert& a) {
        WireAlert(a, parts);
        a.coinPanel = bank;
        a.rewardLabel = parts.reward;
        a.hudPanel = bottom;
    });
    WireButtons(alert, parts);

    // Added last, when the alert, the card box and the labels all exist. The bottom panel is
    // linked here, while the link from that panel back to this game is set in BuildMachine.
    auto* gamble = root->gameObject()->AddComponentWith<RCRCGamble>([&](RCRCGamble& g) {
        g.cardParent = cards;
        g.contentPrefab = deal;
        g.background = background;
        g.canvas = group;
        g.bankText = bankText;
        g.betText = betText;
        g.collectButton = collect;
        g.alert = alert;
        g.bottomPanel = bottom;
    });
    engine::Ref<RCRCGamble> self(gamble);
    collect->onClick += [self] {
        if (auto* g = self.get())
            g->OnCollect();
    };
    return gamble;
}

// ---- The paytable ---------------------------------------------------------------------------

std::string PaysText(const RCRule& rule)
{
    std::string text;
    // Lists the longest run first and leaves out runs that pay nothing. A run at or past the size
    // of rule.reward is also left out when it pays the same as the next longer one: with three
    // rewards and an equal pay for 3, 4 and 5, only the line for 5 is written. Equal pays for
    // shorter runs are still listed.
    for (int run = 5; run >= 1; --run) {
        const float pays = rule.Win(run);
        if (pays <= 0 || (run < 5 && rule.Win(run) == rule.Win(run + 1) && run >= static_cast<int>(rule.reward.size())))
            continue;
        if (!text.empty())
            text += "\n";
        text += std::to_string(run) + "x  " + RCUtilities::LabelText(pays, false, false);
    }
    // A symbol without a paying run gets a dash, so its cell is not left blank.
    return text.empty() ? "-" : text;
}

RCInfo* BuildInfo(engine::Transform* canvas, const RCMachineTable& table)
{
    auto* root = ui::Box("Info", canvas, ui::Frame::Fill());
    auto* dim = root->gameObject()->AddComponent<engine::Image>();
    dim->color(Color(0, 0, 0, 0));
    root->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* board = ui::Panel(root, "Board", ui::Frame::At(ui::anchors::Center, {1030, 1700}),
                            {.fill = {Color::FromBytes(96, 20, 70), Color::FromBytes(34, 4, 24)},
                             .radius = 44,
                             .outlineWidth = 6,
                             .outlineColor = Gold});
    board->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* b = T(board);
    Caption(b, "Title", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 20}, 90), "PAYTABLE", 70, Gold);
    Caption(b, "Rules", ui::Frame::Stretch(ui::anchors::TopStretch, {.left = 40, .right = 40, .top = 100}, 60),
            "Line wins pay the line bet times the value below, left to right", 30);

    // The paying symbols, two to a row; the wild and the scatter get their own notes.
    std::vector<const RCMachineSymbol*> paying;
    // Only the scatter is kept out of the grid; the wild has a cell with its pays as well as a
    // note. The pointers refer to the table's own symbols, which stay in place while this function
    // runs.
    for (const RCMachineSymbol& s : table.symbols)
        if (s.type != RCSymbolType::SymbolScatter)
            paying.push_back(&s);
    // Highest pay for five comes first. The comparison has to stay strict, as std::sort requires;
    // symbols with equal pay come in no promised order.
    std::sort(paying.begin(), paying.end(), [](auto* a, auto* c) { return a->rule.Win(5) > c->rule.Win(5); });
    auto* grid = ui::Box("Symbols", b, ui::Frame::Stretch(ui::anchors::TopStretch, {.left = 30, .right = 30, .top = 170}, 860));
    // Rounds up, so an odd symbol out still gets a row: 9 symbols give 10 / 2 = 5 rows, 8 give 9 /
    // 2 = 4.
    const int rows = static_cast<int>((paying.size() + 1) / 2);
    for (std::size_t i = 0; i < paying.size(); ++i) {
        const RCMachineSymbol& s = *paying[i];
        // Fills row by row: symbol 3 goes to column 1 of row 1. The cell is named after the
        // symbol, which makes it easy to find in the scene.
        auto* cell = ui::Box(s.name, grid, ui::GridCell(static_cast<int>(i % 2), static_cast<int>(i / 2), 2, rows, {16, 8}));
        ui::Image(cell, "Icon", ui::Frame::At(ui::anchors::Left, {150, 150}, {0, 0}), art::SymbolSprite(s, SymbolSize));
        ui::Label(cell, "Pays", ui::Frame::Fill({.left = 170}), PaysText(s.rule),
                  {.size = 32, .color = Cream, .bold = true, .alignment = engine::TextAnchor::MiddleLeft, .minSize = 18});
    }
    // Wild and scatter notes.
    if (const RCMachineSymbol* scatter = table.Symbol(RCSymbolType::SymbolScatter)) {
        auto* note = ui::Box("Scatter", b, ui::Frame::Stretch(ui::anchors::TopStretch, {.left = 40, .right = 40, .top = 1040}, 150));
        ui::Image(note, "Icon", ui::Frame::At(ui::anchors::Left, {140, 140}), art::SymbolSprite(*scatter, SymbolSize));
        // Only the name comes from the table. The counts, multipliers and coins are written out in
        // this text, so a change to the free-spin rules has to be repeated here.
        ui::Label(note, "Text", ui::Frame::Fill({.left = 160}),
                  "3, 4 or 5 " + scatter->name + " anywhere: 8, 12 or 15 free spins\nwith wins x2 or x3, and 1000, 2500 or 5000 coins",
                  {.size = 28, .color = Cream, .bold = true, .alignment = engine::TextAnchor::MiddleLeft, .minSize = 16});
    }
    if (const RCMachineSymbol* wild = table.Symbol(RCSymbolType::SymbolWild)) {
        auto* note = ui::Box("Wild", b, ui::Frame::Stretch(ui::anchors::TopStretch, {.left = 40, .right = 40, .top = 1195}, 40));
        // Names the table's scatter as the exception, or says "the scatter" when the table has
        // none, so the sentence stays whole either way.
        ui::Label(note, "Text", ui::Frame::Fill(), wild->name + " is wild: it stands in for every symbol but " +
                                                       (table.Symbol(RCSymbolType::SymbolScatter)
                                                            ? table.Symbol(RCSymbolType::SymbolScatter)->name
                                                            : std::string("the scatter")),
                  {.size = 30, .color = Gold, .bold = true, .minSize = 16});
    }

    // The lines, drawn small in a grid.
    auto* linesBox = ui::Box("Lines", b, ui::Frame::Stretch(ui::anchors::TopStretch, {.left = 30, .right = 30, .top = 1245}, 290));
    const int perRow = 9;
    // The same rounding up for nine to a row: 20 lines give 28 / 9 = 3 rows, and 9 lines give 17 /
    // 9 = 1.
    const int lineRows = static_cast<int>((table.lines.size() + perRow - 1) / perRow);
    for (std::size_t i = 0; i < table.lines.size(); ++i) {
        const RCLine& line = table.lines[i];
        // The name and the label use the line's own number, while the place in the grid follows
        // its position in the list.
        auto* cell = ui::Box("Line" + std::to_string(line.number), linesBox,
                             ui::GridCell(static_cast<int>(i % perRow), static_cast<int>(i / perRow), perRow,
                                          std::max(1, lineRows), {8, 8}));
        ui::Panel(cell, "Grid", ui::Frame::Fill({.top = 0, .bottom = 0}),
                  {.fill = Color::FromBytes(30, 4, 16), .radius = 8, .outlineWidth = 2, .outlineColor = Color(1, 1, 1, 0.25f)});
        // Drawn small by the same function that makes the full-size line for the reels, so the
        // picture here has the same course as the line shown on a win.
        ui::Image(cell, "Line", ui::Frame::Fill(ui::Insets::All(4)), art::LineSprite(line, 200, 126), false);
        ui::Label(cell, "Number", ui::Frame::At(ui::anchors::TopLeft, {40, 30}, {2, 0}), std::to_string(line.number),
                  {.size = 22, .color = Color::white(), .bold = true, .shadow = Color(0, 0, 0, 0.8f)});
    }

    auto* close = ui::Button(b, "Close", ui::Frame::At(ui::anchors::Bottom, {400, 110}, {0, 36}), "CLOSE", nullptr,
                             RedButton);
    Tap(close);
    auto* info = root->gameObject()->AddComponentWith<RCInfo>([&](RCInfo& panel) { panel.board = board->gameObject(); });
    engine::Ref<RCInfo> self(info);
    close->onClick += [self] {
        if (auto* p = self.get())
            p->OnClose();
    };
    return info;
}

// ---- The machine ----------------------------------------------------------------------------

// A decorative ruby pillar beside the reels with a glint running up and down it.
void Pillar(engine::Transform* parent, std::string name, float x)
{
    // The pillar is 710 high, 20 more than the reel window, and serves as the frame in which the
    // glint moves.
    auto* pillar = ui::Panel(parent, name, ui::Frame::At(ui::anchors::Center, {40, ReelWindow.y + 20}, {x, 0}),
                             {.fill = {Color::FromBytes(250, 70, 110), Color::FromBytes(120, 6, 40)},
                              .radius = 20,
                              .outlineWidth = 3,
                              .outlineColor = Gold});
    pillar->gameObject()->AddComponent<engine::RectMask2D>();
    // Starts just out of sight: its centre is 345 + 100 = 445 above the middle and it is 180 high,
    // so its lower edge is at 355, exactly the top of the pillar, and the mask hides it. A taller
    // glint would need a higher start.
    auto* glint = ui::Image(T(pillar), "Blick", ui::Frame::At(ui::anchors::Center, {40, 180}, {0, ReelWindow.y / 2 + 100}),
                            art::Glint(40, 180), false);
    glint->raycastTarget(false);
    pillar->gameObject()->AddComponentWith<RCRCBlock>([&](RCRCBlock& block) { block.blick = glint->gameObject(); });
}

void BuildMachine(const RCMachineTable& table)
{
    // The payline search is kept across scenes; a machine opened on its own makes it.
    if (!RCFindMatchManager::instance)
        engine::GameObject::Create("FindMatchManager")->AddComponent<RCFindMatchManager>();
    auto* canvasObject = ui::Canvas("Canvas");
    auto* canvas = canvasObject->transform();
    // Painted at half the reference size, 540 x 960, and stretched over the screen, which costs a
    // quarter of the pixels. It takes no touches.
    ui::Image(canvas, "Background", ui::Frame::Fill(), art::Backdrop(540, 960), false)->raycastTarget(false);

    TopBar top = BuildTopBar(canvas);

    // The machine: title plate, frame, pillars, the reel window.
    auto* machine = ui::Box("Machine", canvas, ui::Frame::At(ui::anchors::Center, {1080, 900}, {0, 290}));
    auto* title = ui::Image(machine, "Title", ui::Frame::At(ui::anchors::Top, {760, 110}, {0, 0}),
                            art::TitlePlate(false, 760, 110), false);
    // The frame is 740 high and centred at -50, so in the 900-unit machine box it reaches from 320
    // down to -420 and stays 20 below the title plate, whose lower edge is at 340.
    auto* frame = ui::Panel(machine, "Frame", ui::Frame::At(ui::anchors::Center, {ReelWindow.x + 130, ReelWindow.y + 50}, {0, -50}),
                            {.fill = {Color::FromBytes(255, 214, 110), Color::FromBytes(170, 100, 16)},
                             .radius = 36,
                             .outlineWidth = 4,
                             .outlineColor = Color::FromBytes(255, 246, 210),
                             .shadowColor = Color(0, 0, 0, 0.55f),
                             .shadowOffset = {0, -14}});
    auto* f = T(frame);
    // Places the pillars at 470 + 34 = 504 from the middle. At 40 wide they span 484 to 524, which
    // fits between the window's edge at 470 and the frame's at 535.
    Pillar(f, "BlockLeft", -(ReelWindow.x / 2 + 34));
    Pillar(f, "BlockRight", ReelWindow.x / 2 + 34);
    auto* window = ui::Panel(f, "ReelWindow", ui::Frame::At(ui::anchors::Center, ReelWindow),
                             {.fill = {Color::FromBytes(40, 8, 40), Color::FromBytes(14, 2, 14)}, .radius = 0});
    // Cuts off symbols that are above or below the three visible rows, so they slide in and out at
    // the window's edge.
    window->gameObject()->AddComponent<engine::RectMask2D>();
    // Faint lines between the columns.
    for (int c = 1; c < 5; ++c)
        ui::ColorBox(T(window), "Divider" + std::to_string(c),
                     ui::Frame::At(ui::anchors::Left, {2, ReelWindow.y}, {Tile.x * static_cast<float>(c) - 1, 0}),
                     Color(1, 0.8f, 0.5f, 0.12f));
    // As large as the window and set at its bottom-left corner, which is the origin the reel
    // columns are anchored to. The reel, auto-spin, wild and animation components below all go on
    // this one object.
    auto* reelsRect = ui::Box("Reels", T(window), ui::Frame{.anchors = ui::anchors::BottomLeft, .sizeDelta = ReelWindow});
    auto* line = ui::Image(reelsRect, "Line", ui::Frame::Fill(), nullptr, false);
    // The line image starts with no sprite and fully clear, so nothing covers the reels until a
    // line is to be shown. It also lets touches through.
    line->color(Color(1, 1, 1, 0));
    line->raycastTarget(false);

    // The gamble button's slot between the machine and the bar; it hides below the slot's edge.
    auto* slot = ui::Box("GambleSlot", canvas, ui::Frame::At(ui::anchors::Bottom, {460, 120}, {0, 600}));
    slot->gameObject()->AddComponent<engine::RectMask2D>();

    BottomBar bottom = BuildBottomBar(canvas, top, table, slot);

    // Overlays, drawn over the screen in this order.
    RCRCGamble* gamble = BuildGamble(canvas, bottom.panel, top.bank);
    RCInfo* info = BuildInfo(canvas, table);
    RCRCWinAlert* winAlert = WinAlert(canvas, top.bank);
    RCAlertRewardAnim* rewardAlert = RewardAlert(canvas, top.bank);
    RCLevelUpAlert* levelUp = LevelUpAlert(canvas, top.bank);
    // The coin store over everything; the purchase sheet has its own canvas above it.
    RCGameStore* store = BuildCoinStore(canvas, top.bank);

    // Takes the reel prefab, the lines and the screens it drives in its configure step, so they
    // are set before it wakes. The free-spin pay-out uses rewardAlert and the bonus uses alert;
    // they are separate screens.
    auto* reels = reelsRect->gameObject()->AddComponentWith<RCRCReels>([&](RCRCReels& r) {
        r.reel = ReelTemplate(table, SymbolTemplate(table));
        // A copy, so the sprites added in the loop below belong to the reels alone and the table
        // stays as it was loaded. Each sprite has the size of the window and so fits the Line
        // image without scaling.
        r.lines = table.lines;
        for (RCLine& l : r.lines)
            l.sprite = art::LineSprite(l, static_cast<int>(ReelWindow.x), static_cast<int>(ReelWindow.y));
        r.basePanel = bottom.panel;
        r.freeGamePanel = bottom.freeGames;
        r.scrollView = bottom.pages;
        r.topPanel = top.panel;
        r.rewardAlert = rewardAlert;
        r.alert = winAlert;
    });
    const auto& settings = table.document;
    auto* autoSpin = reelsRect->gameObject()->AddComponentWith<RCReelAutoSpin>([&](RCReelAutoSpin& a) {
        // The other drawing of the spin button, made at the same 420 x 240 as the one on the
        // button, so the two can be exchanged without changing the shape.
        a.normalSprite = art::SpinButton(true, 420, 240);
        // Comes from the table's document when it names a holdDuration, else 1.1.
        a.holdDuration = settings.value("holdDuration", 1.1f);
    });
    reelsRect->gameObject()->AddComponent<RCExpandWild>();
    reelsRect->gameObject()->AddComponent<RCReelsAnimation>();

    // Late wiring of what needed the reel set.
    bottom.panel->reels = reels;
    bottom.panel->gambleGame = gamble;
    top.panel->info = info;
    top.panel->store = store;
    top.xp->alert = levelUp;
    winAlert->reels = reels;
    // Sits on the title image and gets the free-game title, drawn at the same 760 x 110 as the
    // plate it stands in for.
    title->gameObject()->AddComponentWith<RCRCFreeGameInterface>([&](RCRCFreeGameInterface& i) {
        i.freeGameSprite = art::TitlePlate(true, 760, 110);
        i.reels = reels;
    });

    engine::Ref<RCReels> machineRef(reels);
    engine::Ref<RCReelAutoSpin> autoRef(autoSpin);
    bottom.spin->onClick += [machineRef] {
        if (auto* m = machineRef.get())
            m->Spin();
    };
    // One press of the spin button reaches two components: pointer down and up go to the
    // auto-spin, which can time the hold, while the click goes to the reels. Both live on the
    // reels' object, but the events come from the button.
    auto* trigger = bottom.spin->gameObject()->AddComponent<engine::EventTrigger>();
    trigger->onPointerDown.Subscribe(reels, [autoRef](const engine::PointerEventData&) {
        if (auto* a = autoRef.get())
            a->OnSpinDown();
    });
    trigger->onPointerUp.Subscribe(reels, [autoRef](const engine::PointerEventData&) {
        if (auto* a = autoRef.get())
            a->OnSpinUp();
    });
    // Gives the keys the same button, auto-spin and reels that the touch controls use, so both
    // kinds of input act on one machine.
    canvasObject->gameObject()->AddComponentWith<MachineKeys>([&](MachineKeys& keys) {
        keys.spinButton = bottom.spin;
        keys.autoSpin = autoSpin;
        keys.reels = reels;
    });
}

// A refused table: the machine does not open; the player reads why and goes back.
void BuildTableError(const std::string& message)
{
    // The message goes to the console as well as to the screen, so the reason can still be found
    // after the player has left. It comes from the loader's exception.
    DConsole::LogError("[CrownSlots] " + message);
    auto* canvas = ui::Canvas("Canvas")->transform();
    ui::Panel(canvas, "Background", ui::Frame::Fill(), {.fill = {Color::FromBytes(92, 10, 40), Color::FromBytes(26, 2, 14)}, .radius = 0});
    auto* board = ui::Panel(canvas, "MachineError", ui::Frame::At(ui::anchors::Center, {960, 760}),
                            {.fill = {Color::FromBytes(96, 20, 70), Color::FromBytes(40, 6, 30)},
                             .radius = 44,
                             .outlineWidth = 6,
                             .outlineColor = Gold});
    Caption(T(board), "Title", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 40}, 100), "Ruby Crown is closed", 64,
            Gold);
    ui::Label(T(board), "Message", ui::Frame::Fill({.left = 50, .right = 50, .top = 160, .bottom = 200}),
              "This machine could not be opened: its table is damaged.\n\n" + message,
              {.size = 34, .color = Cream, .minSize = 16});
    // Goes where a machine screen leads back to: the lobby when it is registered, else the title.
    // The handler holds no object of this scene, so it needs no Ref.
    auto* back = ui::Button(T(board), "Back", ui::Frame::At(ui::anchors::Bottom, {420, 120}, {0, 50}), "BACK",
                            [] { engine::SceneManager::LoadScene(SceneAfterMachine()); }, GreenButton);
    Tap(back);
}

} // namespace

void BuildCrownSlots(const std::filesystem::path& tableFile)
{
    // Only the loading is inside the try, and it comes before a single object is made, so a
    // refused table leads to a clean error screen and not to half a machine.
    RCMachineTable table;
    try {
        table = LoadMachineTable(tableFile);
    } catch (const std::exception& e) {
        BuildTableError(e.what());
        return;
    }
    // Outside the try on purpose of scope: what BuildMachine throws goes on to the caller and is
    // not reported as a damaged table.
    BuildMachine(table);
}

// The scene's own name picks the table file, so the scene as registered takes no parameter;
// BuildCrownSlots can be called with another file directly.
void BuildCrownSlotsScene(engine::Scene&) { BuildCrownSlots(MachineTablePath(CrownSlotsScene)); }

void RegisterCrownSlots() { engine::SceneManager::AddScene(CrownSlotsScene, BuildCrownSlotsScene); }

} // namespace content
