#pragma once
// The pieces every machine screen is built from, shared by the three themes (each in a file of
// its own: RubyCrownMachine.cpp, LuckyFarmMachine.cpp, ZombielandMachine.cpp). A theme is a
// struct naming its classes (reel set, panels, symbol, gamble), its look (`Theme()`), what its
// table adds (`ReadBonus`), the bonus three scatters open (`BuildBonus`) and the decorations
// around its reels (`Decorate`); `Register<Theme>()` adds its scene. Only the machine scene
// files include this.

#include "content/ContentFolder.h"
#include "content/art/ArtCache.h"
#include "content/art/CrownArt.h"
#include "content/art/GravesArt.h"
#include "content/scenes/AlertBuilder.h"
#include "content/scenes/Bootstrap.h"
#include "content/scenes/CoinStore.h"
#include "content/scenes/Lobby.h"
#include "content/scenes/MachineKeys.h"
#include "content/scenes/MachineScene.h"
#include "content/sounds/GameMusic.h"
#include "uikit/Focus.h"
#include "uikit/Kit.h"

#include "Bonus/RCCard.h"
#include "Bonus/RCLFBGStartAlert.h"
#include "Bonus/RCRCGamble.h"
#include "Bonus/RCZLBGStartAlert.h"
#include "Bonus/RCZLGambleAlert.h"
#include "Bonus/RCZLGambleContent.h"
#include "Game/RCGameSettings.h"
#include "Game/RCGameStore.h"
#include "Game/RCSoundManager.h"
#include "SlotUI/RCAlert.h"
#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCBottomPanel.h"
#include "SlotUI/RCButtonTap.h"
#include "SlotUI/RCExperiencePanel.h"
#include "SlotUI/RCInfo.h"
#include "SlotUI/RCInfoReturn.h"
#include "SlotUI/RCLevelUpAlert.h"
#include "SlotUI/RCMessageBar.h"
#include "SlotUI/RCOutOfCoinsOffer.h"
#include "SlotUI/RCSettingsPanel.h"
#include "SlotUI/RCSwitchButton.h"
#include "SlotUI/RCTopPanel.h"
#include "SlotUI/RCWinCelebration.h"
#include "Slots/RCExpandWild.h"
#include "Slots/RCFindMatchManager.h"
#include "Slots/RCFreeGamePanel.h"
#include "Slots/RCLFReels.h"
#include "Slots/RCMachineTable.h"
#include "Slots/RCParSheet.h"
#include "Slots/RCRCReels.h"
#include "Slots/RCReel.h"
#include "Slots/RCReelAutoSpin.h"
#include "Slots/RCReelsAnimation.h"
#include "Slots/RCSymbol.h"
#include "Slots/RCZLReel.h"
#include "Slots/RCZLSymbol.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <concepts>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace content::machine {

namespace ui = uikit;
using engine::Color;
using engine::Vector2;

// The reference layout (1080 x 1920) of a machine.
constexpr Vector2 ReelWindow{940, 690};
constexpr Vector2 Tile{ReelWindow.x / 5, ReelWindow.y / 3};
constexpr int SymbolSize = 180;
constexpr Vector2 CardSize{150, 210};
// The band between the machine's frame and the gamble's slot, from the screen's centre: the
// strip under the reels and an ordinary win's banner stand there.
constexpr Vector2 BandCentre{0, -185};

// The wisps of the Zombieland symbols, one texture per line.
constexpr int SpiritSize = 64;

ui::ButtonStyle RoundButton(Color top, Color bottom, int captionSize = 56, Color rim = Color::FromBytes(255, 240, 205));
inline const ui::ButtonStyle GoldButton = RoundButton(Color::FromBytes(255, 220, 110), Color::FromBytes(200, 120, 20));
inline const ui::ButtonStyle GreenButton = RoundButton(Color::FromBytes(110, 220, 90), Color::FromBytes(24, 130, 44), 48);
inline const ui::ButtonStyle GambleButton = RoundButton(Color::FromBytes(120, 80, 230), Color::FromBytes(50, 20, 140), 44);

// A theme's colours on the screen's furniture (the art of its tiles and plates is art::MachineArt).
struct Palette {
    Color rim;  // rims, headings
    Color text; // captions
    ui::Fill topBar, bottomBar;
    ui::Fill plate;  // value plates
    ui::Fill board;  // alert and paytable boards
    ui::Fill ribbon; // the alerts' title ribbon
    ui::Fill frame;  // around the reel window
    Color frameOutline;
    ui::Fill reelWindow;
    Color divider;            // between the columns
    Color button, buttonDark; // the bet buttons and the lobby button
    Color titleShadow;

    ui::PanelStyle Plate() const
    {
        return {.fill = plate, .radius = 30, .outlineWidth = 4, .outlineColor = Color(rim.r, rim.g, rim.b, 0.85f)};
    }
    ui::PanelStyle Board() const
    {
        return {.fill = board,
                .radius = 44,
                .outlineWidth = 6,
                .outlineColor = rim,
                .shadowColor = Color(0, 0, 0, 0.5f),
                .shadowOffset = {0, -14}};
    }
    ui::ButtonStyle Button(int captionSize = 56) const { return RoundButton(button, buttonDark, captionSize, text); }
};

// What makes one machine screen differ from another, besides its classes.
struct MachineTheme {
    const char* scene;        // the scene's and its table's name
    const char* loadingScene; // where the lobby button goes
    const char* name;         // "Ruby Crown", on the closed-machine screen
    const art::MachineArt& art;
    Palette palette;
    std::string scatterNote;  // the paytable's line on the scatter, after "3, 4 or 5 <name> anywhere: "
    std::string bonus;        // what three scatters open, for the strip under the reels ("the mill")
};

engine::Text* Caption(engine::Transform* parent, std::string name, const ui::Frame& frame, std::string text, int size,
                      Color color);

inline engine::Transform* T(engine::Component* c) { return c->transform(); }

// Every button of the screen clicks.
inline void Tap(engine::Button* button) { button->gameObject()->AddComponent<RCButtonTap>(); }

template <typename P, typename F> void OnClick(engine::Button* button, P* target, F action)
{
    engine::Ref<P> ref(target);
    button->onClick += [ref, action] {
        if (auto* p = ref.get())
            action(*p);
    };
}

// ---- The reel set ---------------------------------------------------------------------------

template <typename Symbol> engine::Prefab SymbolTemplate(const RCMachineTable& table, const art::MachineArt& look)
{
    // Zombieland's symbols give off wisps on every win, in the colour of the line.
    constexpr bool spirits = std::same_as<Symbol, RCZLSymbol>;
    RCSymbolTemplate data;
    for (const RCMachineSymbol& symbol : table.symbols) {
        RCSymbolData entry;
        entry.type = symbol.type;
        entry.sprite = art::SymbolSprite(symbol, SymbolSize, look);
        entry.animationData = art::SymbolWinAnimation(symbol, SymbolSize, look);
        entry.rule = symbol.rule;
        if constexpr (spirits) {
            entry.particle = art::SpiritEffect();
        } else {
            // Coins fly from the high symbols, the wild and the scatter.
            if (symbol.type == RCSymbolType::SymbolWild || symbol.type == RCSymbolType::SymbolScatter
                || symbol.rule.Win(5) >= 300)
                entry.particle = art::CoinParticle();
        }
        data.data.push_back(std::move(entry));
    }
    data.percents = table.percents;
    if (const RCMachineSymbol* wild = table.Symbol(RCSymbolType::SymbolWild)) {
        const int w = static_cast<int>(Tile.x), h = static_cast<int>(Tile.y);
        data.wildExpand.type = RCSymbolType::SymbolWild;
        data.wildExpand.animationData = art::WildExpandAnimation(*wild, w, h, look);
        data.wildExpandStay.type = RCSymbolType::SymbolWild;
        data.wildExpandStay.animationData = art::WildExpandStayAnimation(*wild, w, h, look);
    }
    std::vector<std::shared_ptr<engine::Texture>> frames;
    if constexpr (spirits) {
        int lines = 0;
        for (const RCLine& line : table.lines)
            lines = std::max(lines, line.number);
        frames = art::SpiritFrames(lines, SpiritSize);
    }
    return engine::Prefab::WithData(
        "Symbol", std::move(data), [frames](const RCSymbolTemplate& d, engine::Transform* parent) {
            auto* rect = engine::RectTransform::Create("Symbol", parent);
            rect->anchorMin({0.5f, 0});
            rect->anchorMax({0.5f, 0});
            rect->pivot({0.5f, 0.5f});
            rect->sizeDelta({SymbolSize, SymbolSize});
            auto* image = rect->gameObject()->AddComponent<engine::Image>();
            image->raycastTarget(false);
            rect->gameObject()->AddComponentWith<Symbol>([&](Symbol& symbol) {
                symbol.data = d.data;
                symbol.percents = d.percents;
                symbol.wildExpand = d.wildExpand;
                symbol.wildExpandStay = d.wildExpandStay;
                if constexpr (spirits)
                    symbol.paylineFrameTextures = frames;
            });
            return rect->gameObject();
        });
}

engine::Prefab ReelTemplate(const RCMachineTable& table, engine::Prefab symbol);

// ---- Pieces of the screen -------------------------------------------------------------------

template <typename TopPanel> struct TopBar {
    TopPanel* panel = nullptr;
    RCBankCoinPanel* bank = nullptr;
    RCExperiencePanel* xp = nullptr;
    engine::Button* lobby = nullptr;
    // The paytable's button, and the settings' on a machine with a settings panel.
    engine::Button* info = nullptr;
    engine::Button* settings = nullptr;
};

template <typename TopPanel> TopBar<TopPanel> BuildTopBar(engine::Transform* canvas, const MachineTheme& theme)
{
    const Palette& p = theme.palette;
    TopBar<TopPanel> bar;
    auto* top = ui::Panel(canvas, "TopPanel", ui::Frame::Stretch(ui::anchors::TopStretch, {}, 150),
                          {.fill = p.topBar, .radius = 0, .shadowColor = Color(0, 0, 0, 0.5f), .shadowOffset = {0, -8}});
    auto* t = top->transform();
    ui::ColorBox(t, "Rim", ui::Frame::Stretch(ui::anchors::BottomStretch, {}, 5), p.rim);

    bar.lobby = ui::Button(t, "Lobby", ui::Frame::At(ui::anchors::Left, {110, 110}, {25, 0}), "", nullptr, p.Button());
    ui::Image(T(bar.lobby), "Icon", ui::Frame::Fill(ui::Insets::All(22)), art::Icon("\U0001F3E0", 96));

    // A bar with a settings button as well as the paytable's narrows the balance and the
    // experience to make room.
    constexpr bool settings = std::derived_from<TopPanel, RCZLTopPanel>;
    const float coinsWidth = settings ? 300 : 330, xpWidth = settings ? 210 : 310;

    // The coin balance.
    auto* coins = ui::Panel(t, "Coins", ui::Frame::At(ui::anchors::Left, {coinsWidth, 96}, {150, 0}), p.Plate());
    auto* coinIcon = ui::Image(T(coins), "CoinIcon", ui::Frame::At(ui::anchors::Left, {84, 84}, {8, 0}), art::Coin(96));
    auto* coinText = Caption(T(coins), "Text", ui::Frame::Fill({.left = 96, .right = 16}), "", 48, p.text);
    // An amount is one line: a long one shrinks to fit instead of breaking ("999.99" over "M").
    coinText->horizontalOverflow(engine::HorizontalWrapMode::Overflow);
    bar.bank = coins->gameObject()->AddComponentWith<RCBankCoinPanel>([&](RCBankCoinPanel& bank) {
        bank.text = coinText;
        bank.coinIcon = engine::RectTransform::Of(coinIcon->gameObject());
        bank.particle = art::CoinParticle();
        bank.machine = theme.scene; // the machine's meters
    });

    // Experience: the level on a star, the bar and its percentage.
    auto* xp = ui::Box("Experience", t, ui::Frame::At(ui::anchors::Left, {xpWidth, 96}, {165 + coinsWidth, 0}));
    // The star covers the track's left end: the percentage is centred in the part left free.
    constexpr float starSize = 110, starLeft = -4, trackLeft = 56;
    auto* track = ui::Panel(xp, "Progress", ui::Frame::Fill({.left = trackLeft, .top = 22, .bottom = 22}),
                            {.fill = Color(0, 0, 0, 0.55f), .radius = 26, .outlineWidth = 3,
                             .outlineColor = Color(p.rim.r, p.rim.g, p.rim.b, 0.7f)});
    auto* fill = ui::Panel(T(track), "Bar", ui::Frame::Fill(ui::Insets::All(4)),
                           {.fill = {Color::FromBytes(120, 230, 255), Color::FromBytes(30, 120, 220)}, .radius = 22});
    auto* percent = Caption(T(track), "Percent", ui::Frame::Fill({.left = starLeft + starSize - trackLeft}), "", 30, p.text);
    auto* star = ui::Image(xp, "Star", ui::Frame::At(ui::anchors::Left, {starSize, starSize}, {starLeft, 0}),
                           art::Icon("\u2B50", 128));
    auto* level = Caption(T(star), "Level", ui::Frame::Fill({.top = 14}), "1", 34, Color::FromBytes(110, 40, 0));
    bar.xp = xp->gameObject()->AddComponentWith<RCExperiencePanel>([&](RCExperiencePanel& panel) {
        panel.progress = engine::RectTransform::Of(track->gameObject());
        panel.bar = engine::RectTransform::Of(fill->gameObject());
        panel.levelText = level;
        panel.percentText = percent;
        panel.icon = star->transform();
        panel.partilcePrefab = art::StarParticle();
        // A level needs (20 + 120 (level - 1))^2 points and pays 440 level^2 coins: the first
        // comes within a few spins, and in the long run levels give back about 3% of the stakes
        // (440 / 120^2), so they do not swamp the machine's own return.
        panel.power = 20;
        panel.increasePercent = 6;
    });

    auto* store = ui::Button(t, "Store", ui::Frame::At(ui::anchors::Right, {110, 110}, {settings ? -285.0f : -155.0f, 0}),
                             "+", nullptr, GreenButton);
    const ui::Frame corner = ui::Frame::At(ui::anchors::Right, {110, 110}, {-25, 0});
    if constexpr (settings) {
        bar.settings = ui::Button(t, "Settings", corner, "", nullptr, GoldButton);
        ui::Image(T(bar.settings), "Icon", ui::Frame::Fill(ui::Insets::All(24)), art::Icon("\u2699\uFE0F", 96));
        bar.info = ui::Button(t, "Info", ui::Frame::At(ui::anchors::Right, {110, 110}, {-155, 0}), "i", nullptr, GoldButton);
        Tap(bar.settings);
    } else {
        bar.info = ui::Button(t, "Info", corner, "i", nullptr, GoldButton);
    }
    for (engine::Button* b : {bar.lobby, store, bar.info})
        Tap(b);

    bar.panel = top->gameObject()->AddComponentWith<TopPanel>([&](TopPanel& panel) {
        panel.xpPanel = bar.xp;
        panel.coinPanel = bar.bank;
    });
    OnClick(bar.lobby, bar.panel, [scene = std::string(theme.loadingScene)](TopPanel& panel) { panel.OnLobby(scene); });
    OnClick(store, bar.panel, [](TopPanel& panel) { panel.OnBuyCoins(); });
    if constexpr (settings)
        OnClick(bar.settings, bar.panel, [](TopPanel& panel) { panel.OnSettings(); });
    OnClick(bar.info, bar.panel, [](TopPanel& panel) { panel.OnInfo(); });
    return bar;
}

template <typename BottomPanel, typename FreeGamePanel> struct BottomBar {
    BottomPanel* panel = nullptr;
    engine::Button* spin = nullptr;
    engine::Button* gamble = nullptr;
    FreeGamePanel* freeGames = nullptr;
    engine::PagedScrollView* pages = nullptr;
};

// A value plate with its heading above the number.
engine::Text* ValuePlate(engine::Transform* parent, std::string name, const ui::Frame& frame, std::string heading,
                         const Palette& p, Color valueColor = Color::white());

// The bottom panel's class decides the gamble: Ruby Crown's button slides out of its slot
// after a win, Zombieland's stands in the slot and lights up; Lucky Farm has none.
template <typename BottomPanel> constexpr bool SlidingGamble = std::derived_from<BottomPanel, RCRCBottomPanel>;

template <typename BottomPanel> constexpr bool StandingGamble = std::derived_from<BottomPanel, RCZLBottomPanel>;

template <typename BottomPanel, typename FreeGamePanel, typename TopPanel>
BottomBar<BottomPanel, FreeGamePanel> BuildBottomBar(engine::Transform* canvas, const TopBar<TopPanel>& top,
                                                     const RCMachineTable& table, engine::Transform* gambleSlot,
                                                     const Palette& p)
{
    BottomBar<BottomPanel, FreeGamePanel> bar;
    // The paged view: page 0 the bet and spin bar, page 1 the free-spin bar.
    auto* view = ui::Panel(canvas, "BottomPanels", ui::Frame::Stretch(ui::anchors::BottomStretch, {}, 560),
                           {.fill = p.bottomBar, .radius = 0});
    ui::ColorBox(T(view), "Rim", ui::Frame::Stretch(ui::anchors::TopStretch, {}, 5), p.rim);
    view->gameObject()->AddComponent<engine::RectMask2D>();
    auto* content = ui::Box("Content", T(view), ui::Frame::Stretch(ui::anchors::LeftStretch, {}, 0));
    content->sizeDelta({2 * ui::ReferenceResolution.x, 0});
    auto* page0 = ui::Box("BasePanel", content, ui::GridCell(0, 0, 2, 1));
    auto* page1 = ui::Box("FreeGamePanel", content, ui::GridCell(1, 0, 2, 1));
    bar.pages = view->gameObject()->AddComponentWith<engine::PagedScrollView>([&](engine::PagedScrollView& pages) {
        pages.content(content);
        // Only the machine turns the pages.
        pages.horizontal(false);
        pages.vertical(false);
        pages.snapDuration(0.45f);
    });

    // Page 0: the bet on the upper row, the win and the spin button below.
    auto* betLabel = ValuePlate(page0, "TotalBet", ui::Frame::At(ui::anchors::Top, {330, 140}, {-60, -40}), "TOTAL BET", p);
    auto* minus = ui::Button(page0, "BetMinus", ui::Frame::At(ui::anchors::Top, {120, 120}, {-310, -50}), "\u2212",
                             nullptr, p.Button());
    auto* plus = ui::Button(page0, "BetPlus", ui::Frame::At(ui::anchors::Top, {120, 120}, {190, -50}), "+", nullptr,
                            p.Button());
    auto* max = ui::Button(page0, "BetMax", ui::Frame::At(ui::anchors::Top, {200, 120}, {390, -50}), "MAX\nBET", nullptr,
                           RoundButton(Color::FromBytes(255, 220, 110), Color::FromBytes(200, 120, 20), 36));
    auto* lines = Caption(page0, "Lines", ui::Frame::At(ui::anchors::Top, {200, 120}, {-450, -50}),
                          std::to_string(table.lines.size()) + "\nLINES", 34, p.rim);
    lines->gameObject()->name("Lines");
    auto* winLabel = ValuePlate(page0, "Win", ui::Frame::At(ui::anchors::Bottom, {440, 190}, {-250, 110}), "WIN", p,
                                Color::FromBytes(255, 230, 120));

    // The spin button is its drawn sprite, tinted by state like every button.
    auto* spinImage = ui::Image(page0, "Spin", ui::Frame::At(ui::anchors::Bottom, {420, 240}, {250, 90}),
                                art::SpinButton(false, 420, 240), false);
    bar.spin = spinImage->gameObject()->AddComponent<engine::Button>();
    bar.spin->targetGraphic(spinImage);
    for (engine::Button* b : {minus, plus, max, bar.spin})
        Tap(b);
    // Locked while the reels turn and at the ends of the range: it must show.
    for (engine::Button* b : {minus, plus, max})
        ui::ShowInactive(b);
    // On the keyboard the bet itself takes Left and Right.
    betLabel->transform()->parent()->gameObject()->AddComponentWith<ui::Stepper>([&](ui::Stepper& bet) {
        bet.less = minus;
        bet.more = plus;
    });

    if constexpr (SlidingGamble<BottomPanel> || StandingGamble<BottomPanel>) {
        bar.gamble = ui::Button(gambleSlot, "Gamble", ui::Frame::Fill(), "GAMBLE  \u2665\u2660", nullptr, GambleButton);
        // The bet buttons' switch leaves it alone: the panel decides when it can be pressed.
        bar.gamble->gameObject()->tag("GambleButton");
        Tap(bar.gamble);
        // A standing button waits, plainly greyed, for the first win.
        if constexpr (StandingGamble<BottomPanel>) {
            bar.gamble->interactable(false);
            ui::ShowInactive(bar.gamble);
        }
    }

    bar.panel = page0->gameObject()->AddComponentWith<BottomPanel>([&](BottomPanel& panel) {
        panel.coins = top.bank;
        panel.spinButton = bar.spin;
        panel.betLabel = betLabel;
        panel.winLabel = winLabel;
        panel.minBet = table.minBet;
        panel.maxStep = table.maxStep;
        panel.xp = top.xp;
        panel.betMinus = minus;
        panel.betPlus = plus;
        if constexpr (SlidingGamble<BottomPanel>)
            panel.gamble = bar.gamble;
        else if constexpr (StandingGamble<BottomPanel>)
            panel.gambleButton = bar.gamble;
    });
    OnClick(minus, bar.panel, [](BottomPanel& panel) { panel.OnChangeMultipiler(-1); });
    OnClick(plus, bar.panel, [](BottomPanel& panel) { panel.OnChangeMultipiler(1); });
    OnClick(max, bar.panel, [](BottomPanel& panel) { panel.OnBetMax(); });
    if constexpr (SlidingGamble<BottomPanel>)
        OnClick(bar.gamble, bar.panel, [](BottomPanel& panel) { panel.OnGamble(); });
    else if constexpr (StandingGamble<BottomPanel>)
        OnClick(bar.gamble, bar.panel, [](BottomPanel& panel) { panel.OnGameble(); });

    // Page 1: spins left, the multiplier, the bet they play (where the theme shows it) and the
    // total so far.
    constexpr bool showsBet = std::derived_from<FreeGamePanel, RCLFFreeGamePanel>;
    const float spread = showsBet ? 340 : 200;
    auto* banner = Caption(page1, "Banner", ui::Frame::At(ui::anchors::Top, {1000, 70}, {0, -30}), "FREE SPINS", 56, p.rim);
    banner->gameObject()->name("Banner");
    auto* spinsObject = ui::Box("FreeSpins", page1, ui::Frame::At(ui::anchors::Top, {300, 150}, {-spread, -120}));
    auto* spinsLabel = ValuePlate(spinsObject, "Plate", ui::Frame::Fill(), "SPINS LEFT", p);
    auto* multiplierObject = ui::Box("Multiplier", page1,
                                     ui::Frame::At(ui::anchors::Top, {300, 150}, {showsBet ? 0 : spread, -120}));
    auto* multiplierLabel = ValuePlate(multiplierObject, "Plate", ui::Frame::Fill(), "MULTIPLIER", p,
                                       Color::FromBytes(150, 255, 160));
    engine::Text* totalBet = nullptr;
    if constexpr (showsBet)
        totalBet = ValuePlate(page1, "TotalBet", ui::Frame::At(ui::anchors::Top, {300, 150}, {spread, -120}), "TOTAL BET", p);
    auto* freeWin = ValuePlate(page1, "Win", ui::Frame::At(ui::anchors::Bottom, {640, 190}, {0, 50}), "FREE SPINS WIN", p,
                               Color::FromBytes(255, 230, 120));
    bar.freeGames = page1->gameObject()->AddComponentWith<FreeGamePanel>([&](FreeGamePanel& free) {
        free.freeSpinObject = spinsObject->gameObject();
        free.freeSpinsLabel = spinsLabel;
        free.winLabel = freeWin;
        free.multiplierObject = multiplierObject->gameObject();
        free.multiplierLabel = multiplierLabel;
        if constexpr (showsBet)
            free.totalBetLabel = totalBet;
    });
    return bar;
}

// The machine's alerts in its palette (the layout is the one every alert shares).
AlertStyle MachineAlertStyle(const Palette& p);

inline AlertParts AlertLayout(engine::Transform* canvas, std::string name, std::string title, Vector2 boardSize,
                              bool reward, const Palette& p)
{
    return BuildAlert(canvas, std::move(name), std::move(title), boardSize, MachineAlertStyle(p), {.reward = reward});
}

template <typename A> void WireAlert(A& alert, const AlertParts& parts)
{
    content::WireAlert(alert, parts, art::CoinParticle());
}

template <typename A> void WireButtons(A* alert, const AlertParts& parts)
{
    WireAlertButtons(alert, parts, [](A& a) { a.OnCollect(); });
}

RCAlertRewardAnim* RewardAlert(engine::Transform* canvas, RCBankCoinPanel* bank, const Palette& p);

RCLevelUpAlert* LevelUpAlert(engine::Transform* canvas, RCBankCoinPanel* bank, const Palette& p);

// What a spin the bank cannot pay opens: the free gift, a video for coins, the store.
RCOutOfCoinsOffer* OutOfCoinsOffer(engine::Transform* canvas, RCBankCoinPanel* bank, const Palette& p);
inline constexpr const char* OfferGiftIcon = "\U0001F381";
inline constexpr const char* OfferVideoIcon = "\U0001F3AC";

// How a spin's win is greeted: the banner, the full-screen moment over the alerts, and the
// presenter's amount of each line, drawn on the effect layer.
RCWinCelebration* BuildWinCelebration(engine::Transform* canvas, engine::Transform* effects, RCReelsAnimation* presenter,
                                      const Palette& p);

// ---- The card gamble -------------------------------------------------------------------------

RCCardList2D CardFaces(const art::MachineArt& look);

engine::Prefab CardTemplate(const art::MachineArt& look);

template <typename Gamble> Gamble* BuildGamble(engine::Transform* canvas, RCBottomPanel* bottom, RCBankCoinPanel* bank,
                                               const MachineTheme& theme)
{
    const Palette& p = theme.palette;
    // The pay-out alert first, so that the gamble can name it; it is drawn over the gamble.
    // The panel opens at 0.9 of its size; its dimmer reaches past the screen so it still
    // covers it whole.
    auto* root = ui::Box("Gamble", canvas, ui::Frame::Fill({.left = -120, .right = -120, .top = -220, .bottom = -220}));
    auto* background = root->gameObject()->AddComponent<engine::Image>();
    background->color(Color(0, 0, 0, 0.8f));
    auto* group = root->gameObject()->AddComponent<engine::CanvasGroup>();
    // The card table is green on every machine.
    auto* board = ui::Panel(root, "Board", ui::Frame::At(ui::anchors::Center, {1020, 900}, {0, 60}),
                            {.fill = {Color::FromBytes(20, 90, 60), Color::FromBytes(8, 40, 26)},
                             .radius = 44,
                             .outlineWidth = 6,
                             .outlineColor = p.rim,
                             .shadowColor = Color(0, 0, 0, 0.5f)});
    auto* b = T(board);
    Caption(b, "Title", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 24}, 90), "DOUBLE OR NOTHING", 64, p.rim);
    Caption(b, "Hint", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 110}, 60),
            "Pick a card higher than the dealer's: a tie goes to the dealer", 32, p.text);
    auto* bankText = ValuePlate(b, "Bank", ui::Frame::At(ui::anchors::Top, {400, 140}, {-220, -180}), "BANK", p);
    auto* betText = ValuePlate(b, "Bet", ui::Frame::At(ui::anchors::Top, {400, 140}, {220, -180}), "STAKE", p,
                               Color::FromBytes(150, 255, 160));
    // What the two figures mean, on the table itself.
    Caption(b, "BankNote", ui::Frame::At(ui::anchors::Top, {440, 40}, {-220, -326}), "what COLLECT pays you", 28, p.text);
    Caption(b, "StakeNote", ui::Frame::At(ui::anchors::Top, {440, 40}, {220, -326}), "doubles on a win, lost on a loss",
            28, p.text);
    auto* result = Caption(b, "Result", ui::Frame::At(ui::anchors::Center, {700, 80}, {0, -228}), "", 64,
                           Color::FromBytes(255, 230, 120));
    Caption(b, "Dealer", ui::Frame::At(ui::anchors::Center, {200, 44}, {-372, 68}), "DEALER", 30, p.rim);
    auto* cards = ui::Box("Cards", b, ui::Frame::Stretch(ui::anchors::MiddleStretch, {.left = 40, .right = 40}, 240));
    ui::Apply(cards, ui::Frame::At(ui::anchors::Center, {940, 240}, {0, -62}));
    auto* collect = ui::Button(b, "Collect", ui::Frame::At(ui::anchors::Bottom, {420, 120}, {0, 50}), "COLLECT", nullptr,
                               GreenButton);
    Tap(collect);
    // Nothing to collect before a winning pick: it must show.
    ui::ShowInactive(collect);

    auto cardPrefab = CardTemplate(theme.art);
    engine::Prefab deal("Deal", [cardPrefab](engine::Transform* parent) {
        auto* rect = ui::Box("Deal", parent, ui::Frame::Fill());
        rect->gameObject()->AddComponent<engine::CanvasGroup>();
        rect->gameObject()->AddComponentWith<RCZLGambleContent>([&](RCZLGambleContent& content) {
            content.cardPrefab = cardPrefab;
            content.space = 36;
        });
        return rect->gameObject();
    });

    const AlertParts parts = AlertLayout(canvas, "GambleAlert", "YOU WIN!", {900, 520}, true, p);
    Caption(T(parts.board), "Text", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 60}, 80), "Gamble paid", 44, p.text);
    auto* alert = parts.root->gameObject()->AddComponentWith<RCZLGambleAlert>([&](RCZLGambleAlert& a) {
        WireAlert(a, parts);
        a.coinPanel = bank;
        a.rewardLabel = parts.reward;
        a.hudPanel = bottom;
    });
    WireButtons(alert, parts);

    auto* gamble = root->gameObject()->AddComponentWith<Gamble>([&](Gamble& g) {
        g.cardParent = cards;
        g.contentPrefab = deal;
        g.background = background;
        g.canvas = group;
        g.bankText = bankText;
        g.betText = betText;
        g.resultText = result;
        g.collectButton = collect;
        g.alert = alert;
        g.bottomPanel = bottom;
    });
    OnClick(collect, gamble, [](Gamble& g) { g.OnCollect(); });
    return gamble;
}

// ---- The paytable ---------------------------------------------------------------------------

std::string PaysText(const RCRule& rule);

// The machine's exact return at the player's bet, worked out from this table now.
void ReturnLine(engine::Transform* parent, const ui::Frame& frame, const RCMachineTable& table, const MachineTheme& theme,
                RCBottomPanel* bottom, Color color);

template <typename Info>
Info* BuildInfo(engine::Transform* canvas, const RCMachineTable& table, const MachineTheme& theme, RCBottomPanel* bottom)
{
    const Palette& p = theme.palette;
    auto* root = ui::Box("Info", canvas, ui::Frame::Fill());
    auto* dim = root->gameObject()->AddComponent<engine::Image>();
    dim->color(Color(0, 0, 0, 0));
    root->gameObject()->AddComponent<engine::CanvasGroup>();
    ui::PanelStyle boardStyle = p.Board();
    boardStyle.shadowColor = Color::clear();
    auto* board = ui::Panel(root, "Board", ui::Frame::At(ui::anchors::Center, {1030, 1700}), boardStyle);
    board->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* b = T(board);
    Caption(b, "Title", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 20}, 90), "PAYTABLE", 70, p.rim);
    Caption(b, "Rules", ui::Frame::Stretch(ui::anchors::TopStretch, {.left = 40, .right = 40, .top = 100}, 60),
            "Line wins pay the line bet times the value below, left to right", 30, p.text);

    // The paying symbols, two to a row; the wild and the scatter get their own notes.
    std::vector<const RCMachineSymbol*> paying;
    for (const RCMachineSymbol& s : table.symbols)
        if (s.type != RCSymbolType::SymbolScatter)
            paying.push_back(&s);
    std::sort(paying.begin(), paying.end(), [](auto* a, auto* c) { return a->rule.Win(5) > c->rule.Win(5); });
    auto* grid = ui::Box("Symbols", b, ui::Frame::Stretch(ui::anchors::TopStretch, {.left = 30, .right = 30, .top = 170}, 860));
    const int rows = static_cast<int>((paying.size() + 1) / 2);
    for (std::size_t i = 0; i < paying.size(); ++i) {
        const RCMachineSymbol& s = *paying[i];
        auto* cell = ui::Box(s.name, grid, ui::GridCell(static_cast<int>(i % 2), static_cast<int>(i / 2), 2, rows, {16, 8}));
        ui::Image(cell, "Icon", ui::Frame::At(ui::anchors::Left, {150, 150}, {0, 0}),
                  art::SymbolSprite(s, SymbolSize, theme.art));
        ui::Label(cell, "Pays", ui::Frame::Fill({.left = 170}), PaysText(s.rule),
                  {.size = 32, .color = p.text, .bold = true, .alignment = engine::TextAnchor::MiddleLeft, .minSize = 18});
    }
    // Wild and scatter notes.
    const RCMachineSymbol* scatter = table.Symbol(RCSymbolType::SymbolScatter);
    if (scatter) {
        auto* note = ui::Box("Scatter", b, ui::Frame::Stretch(ui::anchors::TopStretch, {.left = 40, .right = 40, .top = 1040}, 150));
        ui::Image(note, "Icon", ui::Frame::At(ui::anchors::Left, {140, 140}), art::SymbolSprite(*scatter, SymbolSize, theme.art));
        ui::Label(note, "Text", ui::Frame::Fill({.left = 160}), "3, 4 or 5 " + scatter->name + " anywhere: " + theme.scatterNote,
                  {.size = 28, .color = p.text, .bold = true, .alignment = engine::TextAnchor::MiddleLeft, .minSize = 16});
    }
    if (const RCMachineSymbol* wild = table.Symbol(RCSymbolType::SymbolWild)) {
        auto* note = ui::Box("Wild", b, ui::Frame::Stretch(ui::anchors::TopStretch, {.left = 40, .right = 40, .top = 1195}, 40));
        ui::Label(note, "Text", ui::Frame::Fill(),
                  wild->name + " is wild: it stands in for every symbol but " + (scatter ? scatter->name : std::string("the scatter")),
                  {.size = 30, .color = p.rim, .bold = true, .minSize = 16});
    }

    // The lines, drawn small in a grid.
    auto* linesBox = ui::Box("Lines", b, ui::Frame::Stretch(ui::anchors::TopStretch, {.left = 30, .right = 30, .top = 1245}, 250));
    const int perRow = table.lines.size() > 27 ? 10 : 9;
    const int lineRows = static_cast<int>((table.lines.size() + perRow - 1) / perRow);
    for (std::size_t i = 0; i < table.lines.size(); ++i) {
        const RCLine& line = table.lines[i];
        auto* cell = ui::Box("Line" + std::to_string(line.number), linesBox,
                             ui::GridCell(static_cast<int>(i % perRow), static_cast<int>(i / perRow), perRow,
                                          std::max(1, lineRows), {8, 8}));
        ui::Panel(cell, "Grid", ui::Frame::Fill({.top = 0, .bottom = 0}),
                  {.fill = Color(0, 0, 0, 0.45f), .radius = 8, .outlineWidth = 2, .outlineColor = Color(1, 1, 1, 0.25f)});
        ui::Image(cell, "Line", ui::Frame::Fill(ui::Insets::All(4)), art::LineSprite(line, 200, 126), false);
        ui::Label(cell, "Number", ui::Frame::At(ui::anchors::TopLeft, {40, 30}, {2, 0}), std::to_string(line.number),
                  {.size = 22, .color = Color::white(), .bold = true, .shadow = Color(0, 0, 0, 0.8f)});
    }

    ReturnLine(b, ui::Frame::Stretch(ui::anchors::TopStretch, {.left = 40, .right = 40, .top = 1500}, 44), table, theme,
               bottom, p.rim);

    auto* close = ui::Button(b, "Close", ui::Frame::At(ui::anchors::Bottom, {400, 110}, {0, 36}), "CLOSE", nullptr,
                             p.Button());
    Tap(close);
    auto* info = root->gameObject()->AddComponentWith<Info>([&](Info& panel) { panel.board = board->gameObject(); });
    OnClick(close, info, [](Info& panel) { panel.OnClose(); });
    return info;
}

// ---- The machine ----------------------------------------------------------------------------

template <typename Machine> void BuildMachine(const RCMachineTable& table, const typename Machine::BonusTable& bonus)
{
    using Reels = typename Machine::Reels;
    using Gamble = typename Machine::Gamble;
    using Info = typename Machine::Info;
    const MachineTheme& theme = Machine::Theme();
    const Palette& p = theme.palette;

    // The payline search is kept across scenes; a machine opened on its own makes it.
    if (!RCFindMatchManager::instance)
        engine::GameObject::Create("FindMatchManager")->AddComponent<RCFindMatchManager>();
    auto* canvasObject = ui::Canvas("Canvas");
    auto* canvas = canvasObject->transform();
    ui::Image(canvas, "Background", ui::Frame::Fill(), art::Backdrop(540, 960, theme.art), false)->raycastTarget(false);

    auto top = BuildTopBar<typename Machine::TopPanel>(canvas, theme);

    // The machine: title plate, frame, the reel window.
    auto* machine = ui::Box("Machine", canvas, ui::Frame::At(ui::anchors::Center, {1080, 900}, {0, 290}));
    auto* title = ui::Image(machine, "Title", ui::Frame::At(ui::anchors::Top, {760, 110}, {0, 0}),
                            art::TitlePlate(false, 760, 110, theme.art), false);
    auto* frame = ui::Panel(machine, "Frame", ui::Frame::At(ui::anchors::Center, {ReelWindow.x + 130, ReelWindow.y + 50}, {0, -50}),
                            {.fill = p.frame,
                             .radius = 36,
                             .outlineWidth = 4,
                             .outlineColor = p.frameOutline,
                             .shadowColor = Color(0, 0, 0, 0.55f),
                             .shadowOffset = {0, -14}});
    auto* f = T(frame);
    auto* window = ui::Panel(f, "ReelWindow", ui::Frame::At(ui::anchors::Center, ReelWindow), {.fill = p.reelWindow, .radius = 0});
    window->gameObject()->AddComponent<engine::RectMask2D>();
    // Faint lines between the columns.
    for (int c = 1; c < 5; ++c)
        ui::ColorBox(T(window), "Divider" + std::to_string(c),
                     ui::Frame::At(ui::anchors::Left, {2, ReelWindow.y}, {Tile.x * static_cast<float>(c) - 1, 0}), p.divider);
    auto* reelsRect = ui::Box("Reels", T(window), ui::Frame{.anchors = ui::anchors::BottomLeft, .sizeDelta = ReelWindow});
    auto* line = ui::Image(reelsRect, "Line", ui::Frame::Fill(), nullptr, false);
    line->color(Color(1, 1, 1, 0));
    line->raycastTarget(false);

    // The symbols' win effects: over the machine, under the bars and every overlay.
    auto* effects = ui::Box("Effects", canvas, ui::Frame::Fill());

    // The gamble button's slot between the machine and the bar; a sliding button hides below
    // the slot's edge.
    auto* slot = ui::Box("GambleSlot", canvas, ui::Frame::At(ui::anchors::Bottom, {460, 120}, {0, 600}));
    slot->gameObject()->AddComponent<engine::RectMask2D>();

    auto bottom = BuildBottomBar<typename Machine::BottomPanel, typename Machine::FreeGamePanel>(canvas, top, table, slot, p);

    // The strip under the reels, in the band above the gamble's slot.
    auto* strip = ui::Panel(canvas, "MessageBar", ui::Frame::At(ui::anchors::Center, {900, 76}, BandCentre),
                            {.fill = Color(0, 0, 0, 0.35f), .radius = 38, .outlineWidth = 3,
                             .outlineColor = Color(p.rim.r, p.rim.g, p.rim.b, 0.6f)});
    strip->raycastTarget(false);
    auto* stripText = ui::Label(T(strip), "Text", ui::Frame::Fill({.left = 30, .right = 30}), "",
                                {.size = 32, .color = p.text, .bold = true, .minSize = 20, .shadow = Color(0, 0, 0, 0.8f)});
    // One line on the strip: a long message shrinks rather than breaking in two.
    stripText->horizontalOverflow(engine::HorizontalWrapMode::Overflow);
    const RCMachineSymbol* scatterSymbol = table.Symbol(RCSymbolType::SymbolScatter);
    auto* message = strip->gameObject()->AddComponentWith<RCMessageBar>([&](RCMessageBar& bar) {
        bar.text = stripText;
        bar.idle = scatterSymbol ? "3 or more " + scatterSymbol->name + " symbols open " + theme.bonus : "GOOD LUCK!";
    });

    // The reel set; what it opens is wired below, as the overlays are made.
    auto* reels = reelsRect->gameObject()->AddComponentWith<Reels>([&](Reels& r) {
        r.reel = ReelTemplate(table, SymbolTemplate<typename Machine::Symbol>(table, theme.art));
        r.lines = table.lines;
        for (RCLine& l : r.lines)
            l.sprite = art::LineSprite(l, static_cast<int>(ReelWindow.x), static_cast<int>(ReelWindow.y));
        r.basePanel = bottom.panel;
        r.freeGamePanel = bottom.freeGames;
        r.scrollView = bottom.pages;
        r.topPanel = top.panel;
        r.effectLayer = engine::Ref<engine::Transform>(effects);
    });
    const auto& settings = table.document;
    auto* autoSpin = reelsRect->gameObject()->AddComponentWith<RCReelAutoSpin>([&](RCReelAutoSpin& a) {
        a.normalSprite = art::SpinButton(true, 420, 240);
        a.holdDuration = settings.value("holdDuration", 1.1f);
    });
    reelsRect->gameObject()->AddComponent<RCExpandWild>();
    auto* presenter = reelsRect->gameObject()->AddComponent<RCReelsAnimation>();
    presenter->message = message;
    for (const RCMachineSymbol& symbol : table.symbols)
        presenter->symbolNames[symbol.type] = symbol.name;
    message->reels = reels;
    Machine::Decorate(f, title, reels);

    bottom.panel->reels = reels;
    // Overlays, drawn over the screen in this order.
    if constexpr (SlidingGamble<typename Machine::BottomPanel>) {
        bottom.panel->gambleGame = BuildGamble<Gamble>(canvas, bottom.panel, top.bank, theme);
    } else if constexpr (StandingGamble<typename Machine::BottomPanel>) {
        bottom.panel->gamble = BuildGamble<Gamble>(canvas, bottom.panel, top.bank, theme);
    }
    if constexpr (std::same_as<Info, RCSettingsPanel>) {
        top.panel->settings = BuildSettingsPanel(canvas);
        // The settings board carries the machine's return too, under its title.
        ReturnLine(top.panel->settings->board->transform(),
                   ui::Frame::Stretch(ui::anchors::TopStretch, {.left = 60, .right = 60, .top = 146}, 40), table, theme,
                   bottom.panel, p.rim);
        top.panel->info = BuildInfo<RCLFInfo>(canvas, table, theme, bottom.panel);
    } else
        top.panel->info = BuildInfo<Info>(canvas, table, theme, bottom.panel);
    Machine::BuildBonus(canvas, bonus, top.bank, reels);
    reels->rewardAlert = RewardAlert(canvas, top.bank, p);
    top.xp->alert = LevelUpAlert(canvas, top.bank, p);
    reels->celebration = BuildWinCelebration(canvas, effects, presenter, p);
    // An ordinary win's banner stands in the band beside the strip, under every panel and alert
    // (a win's lines go on showing while the paytable is open).
    if (engine::GameObject* banner = reels->celebration->banner.get())
        banner->transform()->SetSiblingIndex(T(message)->GetSiblingIndex() + 1);
    top.panel->offer = OutOfCoinsOffer(canvas, top.bank, p);
    // The coin store over everything; the purchase sheet has its own canvas above it.
    top.panel->store = BuildCoinStore(canvas, top.bank);
    top.panel->offer->store = top.panel->store;

    // The sound button beside the title; the scene's own music.
    auto* soundButton = ui::Button(canvas, "Sound", ui::Frame::At(ui::anchors::TopRight, {100, 100}, {-24, -222}), "",
                                   nullptr, p.Button());
    Tap(soundButton);
    auto* soundOn = ui::Image(T(soundButton), "On", ui::Frame::Fill(ui::Insets::All(20)), art::Icon("\U0001F50A", 96));
    auto* soundOff = ui::Image(T(soundButton), "Off", ui::Frame::Fill(ui::Insets::All(20)), art::Icon("\U0001F507", 96));
    auto* soundSwitch = soundButton->gameObject()->AddComponentWith<RCSwitchButton>([&](RCSwitchButton& b) {
        b.onIcon = soundOn->gameObject();
        b.offIcon = soundOff->gameObject();
        // No sound manager: nothing mutes the game, so the button shows the sound on.
        b.read = [] { return !RCSoundManager::instance || RCSoundManager::instance->sound(); };
        b.write = [](bool on) {
            if (RCSoundManager* sounds = RCSoundManager::instance.get())
                sounds->sound(on);
        };
    });
    OnClick(soundButton, soundSwitch, [](RCSwitchButton& b) { b.OnClick(); });
    // The turbo switch on the other side of the title, lit while spins are short.
    auto* turboButton = ui::Button(canvas, "Turbo", ui::Frame::At(ui::anchors::TopLeft, {100, 100}, {24, -222}), "",
                                   nullptr, p.Button());
    Tap(turboButton);
    auto* turboOn = ui::Image(T(turboButton), "On", ui::Frame::Fill(ui::Insets::All(20)), art::Icon("\u26A1", 96));
    auto* turboOff = ui::Image(T(turboButton), "Off", ui::Frame::Fill(ui::Insets::All(20)), art::Icon("\u26A1", 96));
    turboOff->color(Color(0.45f, 0.45f, 0.5f, 0.55f));
    auto* turboSwitch = turboButton->gameObject()->AddComponentWith<RCSwitchButton>([&](RCSwitchButton& b) {
        b.onIcon = turboOn->gameObject();
        b.offIcon = turboOff->gameObject();
        b.read = [] { return RCGameSettings::instance && RCGameSettings::instance->turbo(); };
        b.write = [](bool on) {
            if (RCGameSettings* settings = RCGameSettings::instance.get())
                settings->turbo(on);
        };
    });
    OnClick(turboButton, turboSwitch, [](RCSwitchButton& b) { b.OnClick(); });
    // Drawn under the overlays made above them.
    soundButton->transform()->SetSiblingIndex(T(slot)->GetSiblingIndex());
    turboButton->transform()->SetSiblingIndex(T(slot)->GetSiblingIndex());
    if (RCSoundManager* sounds = RCSoundManager::instance.get())
        sounds->SceneMusic(MusicFor(theme.scene));

    engine::Button* spin = bottom.spin;
    engine::Ref<RCReels> machineRef(reels);
    engine::Ref<RCReelAutoSpin> autoRef(autoSpin);
    spin->onClick += [machineRef] {
        if (auto* m = machineRef.get())
            m->OnSpinPressed();
    };
    auto* trigger = spin->gameObject()->AddComponent<engine::EventTrigger>();
    trigger->onPointerDown.Subscribe(reels, [autoRef](const engine::PointerEventData&) {
        if (auto* a = autoRef.get())
            a->OnSpinDown();
    });
    trigger->onPointerUp.Subscribe(reels, [autoRef](const engine::PointerEventData&) {
        if (auto* a = autoRef.get())
            a->OnSpinUp();
    });
    // The keyboard starts on Spin.
    ui::Focus::SetFirst(spin);
    canvasObject->gameObject()->AddComponentWith<MachineKeys>([&](MachineKeys& keys) {
        keys.spinButton = spin;
        keys.lobbyButton = top.lobby;
        keys.menuButton = top.settings ? top.settings : top.info;
        keys.autoSpin = autoSpin;
        keys.reels = reels;
    });
}

// A refused table: the machine does not open; the player reads why and goes back.
void BuildTableError(const MachineTheme& theme, const std::string& message);

// ---- The art, drawn ahead -------------------------------------------------------------------

// Every piece of art the machine's screen asks for, as jobs for the painters' threads, so
// that the screen's build finds it drawn. A piece missing here is still drawn, by the build,
// one after another on the main thread.
template <typename Machine>
art::ArtJobs ArtAhead(const RCMachineTable& table, const typename Machine::BonusTable& bonus)
{
    const art::MachineArt& look = Machine::Theme().art;
    art::ArtJobs jobs;
    // The longest first (a bonus's backdrop, a symbol's frames), so that no thread is left
    // with one at the end. A symbol's win frames are drawn one a job: its animation, ten
    // frames and the still, is most of a machine's art.
    Machine::ArtAhead(jobs, table, bonus);
    for (const RCMachineSymbol& symbol : table.symbols) {
        for (int frame = 0; frame < art::SymbolWinFrames; ++frame)
            jobs.push_back([symbol, frame, &look] { art::SymbolWinFrame(symbol, SymbolSize, frame, look); });
        jobs.push_back([symbol, &look] { art::SymbolSprite(symbol, SymbolSize, look); });
    }
    if (const RCMachineSymbol* wild = table.Symbol(RCSymbolType::SymbolWild)) {
        const int w = static_cast<int>(Tile.x), h = static_cast<int>(Tile.y);
        jobs.push_back([wild = *wild, w, h, &look] { art::WildExpandAnimation(wild, w, h, look); });
        jobs.push_back([wild = *wild, w, h, &look] { art::WildExpandStayAnimation(wild, w, h, look); });
    }
    jobs.push_back([&look] { art::Backdrop(540, 960, look); });
    jobs.push_back([&look] { art::TitlePlate(false, 760, 110, look); });
    for (const RCLine& line : table.lines) {
        jobs.push_back([line] {
            art::LineSprite(line, static_cast<int>(ReelWindow.x), static_cast<int>(ReelWindow.y));
            art::LineSprite(line, 200, 126); // the paytable's
        });
    }
    if constexpr (SlidingGamble<typename Machine::BottomPanel> || StandingGamble<typename Machine::BottomPanel>) {
        const int w = static_cast<int>(CardSize.x), h = static_cast<int>(CardSize.y);
        for (int suit = 0; suit < 4; ++suit)
            jobs.push_back([suit, w, h, &look] {
                for (int rank = 0; rank < 13; ++rank)
                    art::CardFace(rank, suit, w, h, look);
            });
        jobs.push_back([w, h, &look] { art::CardBack(w, h, look); });
    }
    jobs.push_back([] {
        art::SpinButton(false, 420, 240);
        art::SpinButton(true, 420, 240);
    });
    jobs.push_back([] {
        for (const char* emoji : {"🏠", "🔊", "🔇", "⚙️", "⚡"})
            art::Icon(emoji, 96);
        for (const char* emoji : {"⭐", OfferGiftIcon, OfferVideoIcon})
            art::Icon(emoji, 128);
        for (int size : {48, 64, 96, 128})
            art::Coin(size);
        art::StarParticle();
    });
    StoreArtAhead(jobs);
    // Last, so that their frames are drawn (or being drawn) by then.
    for (const RCMachineSymbol& symbol : table.symbols)
        jobs.push_back([symbol, &look] { art::SymbolWinAnimation(symbol, SymbolSize, look); });
    return jobs;
}

// The table and what its bonus adds, read and checked; throws std::exception with the reason.
template <typename Machine>
std::pair<RCMachineTable, typename Machine::BonusTable> ReadTables(const std::filesystem::path& tableFile)
{
    RCMachineTable table = LoadMachineTable(tableFile);
    auto bonus = Machine::ReadBonus(table, tableFile.filename().string());
    return {std::move(table), std::move(bonus)};
}

template <typename Machine> void Build(const std::filesystem::path& tableFile)
{
    // Everything the table holds is read and checked before the first object is made.
    std::pair<RCMachineTable, typename Machine::BonusTable> tables;
    try {
        tables = ReadTables<Machine>(tableFile);
    } catch (const std::exception& e) {
        BuildTableError(Machine::Theme(), e.what());
        return;
    }
    // Drawn on the painters' threads; what a loading screen had them draw already is found kept.
    art::Painters().Run(ArtAhead<Machine>(tables.first, tables.second))->Wait();
    BuildMachine<Machine>(tables.first, tables.second);
}

// The jobs that draw the machine's art ahead; none for a table that is refused (its screen
// says why, and needs no art).
template <typename Machine> art::ArtJobs ArtAheadOf(const std::filesystem::path& tableFile)
{
    try {
        const auto tables = ReadTables<Machine>(tableFile);
        return ArtAhead<Machine>(tables.first, tables.second);
    } catch (const std::exception&) {
        return {};
    }
}

template <typename Machine> void Register()
{
    engine::SceneManager::AddScene(Machine::Theme().scene,
                                   [](engine::Scene&) { Build<Machine>(MachineTablePath(Machine::Theme().scene)); });
}

// The themes' scenes.
void RegisterRubyCrown();
void RegisterLuckyFarm();
void RegisterZombieland();
void BuildRubyCrown(const std::filesystem::path& table);
void BuildLuckyFarm(const std::filesystem::path& table);
void BuildZombieland(const std::filesystem::path& table);
art::ArtJobs RubyCrownArt(const std::filesystem::path& table);
art::ArtJobs LuckyFarmArt(const std::filesystem::path& table);
art::ArtJobs ZombielandArt(const std::filesystem::path& table);

} // namespace content::machine
