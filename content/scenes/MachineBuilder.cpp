/*
 * Builds parts of a slot machine's screen in code: captions and value plates, reel and card
 * prefabs, alerts, the win display, the paytable's texts and a screen for a table that failed to
 * load. The alert and win builders share one order: the widgets first, then a component on the
 * root whose fields are pointed at them, then the button handlers, which need that component to
 * exist. Colours come from the caller's palette, so one layout serves different machines. The
 * prefab builders capture copies or shared pointers, because their lambdas run later, when an
 * instance is made. The return calculation is the one step handed to other threads.
 */
#include "content/scenes/MachineBuilder.h"

#include "content/art/ArtCache.h"
#include "content/shaders/GameShaders.h"

#include "Console/DConsole.h"
#include "Lobby/RCLobbyPresent.h"

#include <exception>
#include <future>
#include <memory>

namespace content::machine {

// The radius is well over half the height of the buttons made here, such as 96 or 110, so it asks
// for fully rounded ends at those sizes. The shadow offset of -6 drops the shadow below the face.
ui::ButtonStyle RoundButton(Color top, Color bottom, int captionSize, Color rim)
{
    return {.face = {.fill = {top, bottom},
                     .radius = 200,
                     .outlineWidth = 4,
                     .outlineColor = rim,
                     .shadowColor = Color(0, 0, 0, 0.45f),
                     .shadowOffset = {0, -6}},
            .caption = {.size = captionSize, .bold = true, .shadow = Color(0, 0, 0, 0.6f)}};
}

// The minimum size is half the asked size by integer division, so a caption of 30 may go down to
// 15 and one of 44 to 22. Callers keep the returned text when its content changes later.
engine::Text* Caption(engine::Transform* parent, std::string name, const ui::Frame& frame, std::string text, int size,
                      Color color)
{
    return ui::Label(parent, std::move(name), frame, std::move(text),
                     {.size = size, .color = color, .bold = true, .minSize = size / 2, .shadow = Color(0, 0, 0, 0.6f)});
}

// The symbol prefab and the enabled list are captured by value, so the prefab does not refer to
// the table after this call returns.
engine::Prefab ReelTemplate(const RCMachineTable& table, engine::Prefab symbol)
{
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

// Returns the value text, not the plate, since the number is what the caller updates; the heading
// stays as built. The value starts at "0" until something writes to it.
engine::Text* ValuePlate(engine::Transform* parent, std::string name, const ui::Frame& frame, std::string heading,
                         const Palette& p, Color valueColor)
{
    auto* plate = ui::Panel(parent, name, frame, p.Plate());
    Caption(T(plate), "Heading", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 8}, 40), std::move(heading), 30,
            p.rim);
    return Caption(T(plate), "Value", ui::Frame::Fill({.left = 12, .right = 12, .top = 46, .bottom = 8}), "0", 54,
                   valueColor);
}

// The ribbon, its rim, the title's shadow, the board and the plate follow the palette. The title
// colour and the share button's blues are fixed here, so they look the same on differently
// coloured machines.
AlertStyle MachineAlertStyle(const Palette& p)
{
    return {.ribbon = {.fill = p.ribbon,
                       .radius = 30,
                       .outlineWidth = 5,
                       .outlineColor = p.rim,
                       .shadowColor = Color(0, 0, 0, 0.5f)},
            .title = {.size = 84, .color = Color::FromBytes(255, 236, 150), .bold = true, .minSize = 40,
                      .shadow = p.titleShadow},
            .board = p.Board(),
            .plate = p.Plate(),
            .plateY = -20,
            .main = GreenButton,
            .twice = GoldButton,
            .share = RoundButton(Color::FromBytes(90, 160, 255), Color::FromBytes(30, 70, 180), 44)};
}

// The layout is built first because the component sits on its root and needs its reward label. The
// bank is only stored in the component here; this function pays nothing.
RCAlertRewardAnim* RewardAlert(engine::Transform* canvas, RCBankCoinPanel* bank, const Palette& p)
{
    const AlertParts parts = AlertLayout(canvas, "RewardAlert", "BIG WIN!", {900, 520}, true, p);
    Caption(T(parts.board), "Text", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 60}, 80), "Free spins paid", 44,
            p.text);
    auto* alert = parts.root->gameObject()->AddComponentWith<RCAlertRewardAnim>([&](RCAlertRewardAnim& a) {
        WireAlert(a, parts);
        a.coinPanel = bank;
        a.rewardLabel = parts.reward;
    });
    // Comes after the component is added, because the handlers are bound to the alert itself.
    WireButtons(alert, parts);
    return alert;
}

// Built like RewardAlert, with a star fan over the title and a level number that the component
// writes through its own pointer.
RCLevelUpAlert* LevelUpAlert(engine::Transform* canvas, RCBankCoinPanel* bank, const Palette& p)
{
    const AlertParts parts = AlertLayout(canvas, "LevelUpAlert", "LEVEL UP!", {900, 600}, true, p);
    // Over the words, the stars the alert fans out from the middle one as it opens.
    auto* words = T(parts.title);
    ui::Box("LevelUp Text", words, ui::Frame::At(ui::anchors::Center, {620, 110}));
    auto* stars = ui::Box("Stars", words, ui::Frame::Fill());
    struct Star {
        float x, y, size, angle;
    };
    // Offsets are from the centre of the title. Outer stars sit lower, are smaller and lean
    // further outwards, and each left star has a mirrored right one: x -190 with tilt 16 pairs
    // with x 190 and tilt -16. Entry 0 is the upright middle star, so keep it first: the names
    // Star0, Star1 and so on follow this order.
    constexpr Star fan[] = {{0, 130, 130, 0},     {-190, 112, 100, 16}, {190, 112, 100, -16},
                            {-360, 78, 80, 30},   {360, 78, 80, -30},   {-470, 30, 60, 44},
                            {470, 30, 60, -44}};
    const auto sprite = art::Icon("\u2B50", 128);
    for (std::size_t i = 0; i < std::size(fan); ++i) {
        const Star& star = fan[i];
        auto* image = ui::Image(stars, "Star" + std::to_string(i),
                                ui::Frame::At(ui::anchors::Center, {star.size, star.size}, {star.x, star.y}), sprite);
        // The stars are decoration, so they must not catch taps meant for something beneath them.
        image->raycastTarget(false);
        image->transform()->localEulerAngles({0, 0, star.angle});
    }
    auto* level = Caption(T(parts.board), "Level", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 50}, 110), "1",
                          96, Color::FromBytes(150, 230, 255));
    Caption(T(parts.board), "Text", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 160}, 60), "Your level reward",
            40, p.text);
    auto* alert = parts.root->gameObject()->AddComponentWith<RCLevelUpAlert>([&](RCLevelUpAlert& a) {
        WireAlert(a, parts);
        a.coinPanel = bank;
        a.rewardLabel = parts.reward;
        a.level = level;
    });
    WireButtons(alert, parts);
    return alert;
}

namespace {

// One row of the offer: an icon, what it offers and its state, and its button on the right.
struct OfferRow {
    // Kept because the caller sets the state text and binds the button only after the row is
    // built.
    engine::Text* state = nullptr;
    engine::Button* button = nullptr;
    engine::RectTransform* row = nullptr;
};

// The row is 170 high, starting `top` units below the board's top edge. The left inset of 160 is
// the icon's 20 margin, its 120 width and a 20 gap; the right inset of 290 is the button's 20
// margin, its 250 width and a 20 gap. Changing the icon or button size means changing these insets
// in both labels.
OfferRow BuildOfferRow(engine::Transform* board, std::string name, float top, const char* icon, std::string heading,
                       std::string button, const Palette& p)
{
    auto* row = ui::Panel(board, std::move(name), ui::Frame::Stretch(ui::anchors::TopStretch, {.left = 40, .right = 40, .top = top}, 170),
                          p.Plate());
    auto* r = T(row);
    ui::Image(r, "Icon", ui::Frame::At(ui::anchors::Left, {120, 120}, {20, 0}), art::Icon(icon, 128))->raycastTarget(false);
    ui::Label(r, "Heading", ui::Frame::Fill({.left = 160, .right = 290, .top = 22, .bottom = 86}), std::move(heading),
              {.size = 40, .color = Color::FromBytes(255, 230, 120), .bold = true, .alignment = engine::TextAnchor::MiddleLeft,
               .minSize = 22, .shadow = Color(0, 0, 0, 0.6f)});
    auto* state = ui::Label(r, "State", ui::Frame::Fill({.left = 160, .right = 290, .top = 88, .bottom = 22}), "",
                            {.size = 32, .color = p.text, .alignment = engine::TextAnchor::MiddleLeft, .minSize = 18});
    // No click handler is passed here, because the component that answers the button does not
    // exist yet.
    auto* press = ui::Button(r, "Button", ui::Frame::At(ui::anchors::Right, {250, 110}, {-20, 0}), std::move(button),
                             nullptr, RoundButton(Color::FromBytes(110, 220, 90), Color::FromBytes(24, 130, 44), 40));
    Tap(press);
    ui::ShowInactive(press);
    return {state, press, engine::RectTransform::Of(row->gameObject())};
}

} // namespace

// The coin amounts feed both the row headings and the component's fields, so the text and the sums
// it holds cannot drift apart. Tops of 130 and 330 with rows 170 high leave a gap of 30 between
// the two offers.
RCOutOfCoinsOffer* OutOfCoinsOffer(engine::Transform* canvas, RCBankCoinPanel* bank, const Palette& p)
{
    // Taken from the lobby present's own constant, so a change there changes this gift as well.
    constexpr Coins GiftCoins = RCLobbyPresent::GiftCoins;
    constexpr Coins VideoCoins = 500;
    const AlertParts parts = BuildAlert(canvas, "OutOfCoins", "OUT OF COINS", {900, 760}, MachineAlertStyle(p),
                                        {.button = "GO TO STORE", .buttonName = "Store"});
    auto* b = T(parts.board);
    Caption(b, "Text", ui::Frame::Stretch(ui::anchors::TopStretch, {.left = 40, .right = 40, .top = 44}, 60),
            "Get more coins to keep spinning", 40, p.text);
    const OfferRow gift = BuildOfferRow(b, "Gift", 130, OfferGiftIcon, "FREE GIFT  " + GroupedCoinsText(GiftCoins),
                                        "COLLECT", p);
    const OfferRow video = BuildOfferRow(b, "Video", 330, OfferVideoIcon, "WATCH A VIDEO  " + GroupedCoinsText(VideoCoins),
                                         "WATCH", p);
    gift.state->text(RCOutOfCoinsOffer::GiftReadyText);
    video.state->text("Coins for a short video");
    auto* close = ui::Button(b, "Close", ui::Frame::At(ui::anchors::TopRight, {96, 96}, {26, 26}), "X", nullptr,
                             RoundButton(Color::FromBytes(240, 70, 96), Color::FromBytes(140, 10, 44), 48));
    Tap(close);

    auto* offer = parts.root->gameObject()->AddComponentWith<RCOutOfCoinsOffer>([&](RCOutOfCoinsOffer& o) {
        WireAlert(o, parts);
        o.coinPanel = bank;
        o.giftLabel = gift.state;
        o.giftButton = gift.button;
        // The component gets the whole row here, not just its button, so it can act on the icon,
        // the texts and the button together.
        o.videoRow = video.row->gameObject();
        o.videoButton = video.button;
        o.giftCoins = GiftCoins;
        o.videoCoins = VideoCoins;
    });
    // The alert's main button, captioned GO TO STORE, runs OnStore; the rows and the close button
    // are bound one by one below.
    WireAlertButtons(offer, parts, [](RCOutOfCoinsOffer& o) { o.OnStore(); });
    OnClick(gift.button, offer, [](RCOutOfCoinsOffer& o) { o.OnGift(); });
    OnClick(video.button, offer, [](RCOutOfCoinsOffer& o) { o.OnVideo(); });
    OnClick(close, offer, [](RCOutOfCoinsOffer& o) { o.OnClose(); });
    return offer;
}

// Makes three separate displays: a small banner, a full-screen group and a line amount placed
// under `effects`. The celebration component drives the first two, while the line amount is handed
// to `presenter`, which must not be null.
RCWinCelebration* BuildWinCelebration(engine::Transform* canvas, engine::Transform* effects, RCReelsAnimation* presenter,
                                      const Palette& p)
{
    const Color gold = Color::FromBytes(255, 226, 110);
    // The banner of an ordinary win, over the strip under the reels, where it covers no symbol.
    auto* banner = ui::Panel(canvas, "WinBanner", ui::Frame::At(ui::anchors::Center, {640, 104}, BandCentre),
                             {.fill = {Color(0.08f, 0.04f, 0.12f, 0.92f), Color(0.02f, 0.01f, 0.04f, 0.92f)},
                              .radius = 52,
                              .outlineWidth = 5,
                              .outlineColor = p.rim,
                              .shadowColor = Color(0, 0, 0, 0.5f)});
    banner->raycastTarget(false);
    auto* bannerAmount = Caption(T(banner), "Amount", ui::Frame::Fill({.left = 30, .right = 30}), "", 64, gold);

    // The full-screen moment of a Big, Mega or Epic win; its dimmer reaches past the screen.
    auto* root = ui::Box("WinCelebration", canvas, ui::Frame::Fill({.left = -120, .right = -120, .top = -220, .bottom = -220}));
    // The root reaches past the canvas by equal amounts on opposite sides, 120 left and right and
    // 220 above and below, so its centre stays the canvas centre and the offsets of its children
    // still hold.
    auto* dim = root->gameObject()->AddComponent<engine::Image>();
    dim->color(Color(0.02f, 0.0f, 0.05f, 0.82f));
    auto* group = root->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* tap = root->gameObject()->AddComponent<engine::Button>();
    tap->targetGraphic(dim);
    // The button's graphic is the full-screen dimmer, so a press tint would make the whole screen
    // flicker; with no transition a tap changes nothing by itself.
    tap->transition(engine::Selectable::Transition::None);
    ui::Image(root, "Glow", ui::Frame::At(ui::anchors::Center, {1300, 1300}, {0, 180}),
              ui::DrawnSprite::RadialGradient(128, 64, Color(1.0f, 0.8f, 0.3f, 0.55f), Color(1, 0.6f, 0.1f, 0), "WinGlow"),
              false)
        ->raycastTarget(false);
    auto* title = ui::Label(root, "Title", ui::Frame::At(ui::anchors::Center, {1060, 220}, {0, 330}), "",
                            {.size = 150, .color = gold, .bold = true, .minSize = 60, .shadow = Color(0.3f, 0.05f, 0, 0.9f)});
    AddShine(title, true, 0.8f, 0.3f);
    auto* plate = ui::Panel(root, "AmountPlate", ui::Frame::At(ui::anchors::Center, {860, 190}, {0, 90}), p.Plate());
    ui::Image(T(plate), "Coin", ui::Frame::At(ui::anchors::Left, {140, 140}, {24, 0}), art::Coin(128));
    auto* amount = Caption(T(plate), "Amount", ui::Frame::Fill({.left = 170, .right = 30}), "0", 120, Color::white());
    auto* hint = Caption(root, "Hint", ui::Frame::At(ui::anchors::Center, {900, 80}, {0, -120}), "", 44, p.text);

    // The amount of the line being shown, over the middle of its run.
    auto* lineAmount = ui::Label(effects, "LineAmount", ui::Frame::At(ui::anchors::Center, {360, 100}), "",
                                 {.size = 64, .color = gold, .bold = true, .minSize = 30, .shadow = Color(0, 0, 0, 0.9f)});
    // Starts hidden, as no line is being shown when the screen is built.
    lineAmount->gameObject()->SetActive(false);

    auto* celebration = root->gameObject()->AddComponentWith<RCWinCelebration>([&](RCWinCelebration& c) {
        c.banner = banner->gameObject();
        c.bannerAmount = bannerAmount;
        c.screen = group;
        c.title = title;
        c.amount = amount;
        c.hint = hint;
        c.coinShower = art::CoinShower();
    });
    OnClick(tap, celebration, [](RCWinCelebration& c) { c.OnTap(); });
    presenter->lineAmount = lineAmount;
    return celebration;
}

// The outer list is indexed by suit and the inner one by rank. The loop counters are cast straight
// to the enums, so both must count up from 0 without gaps, or a picture would be paired with the
// wrong card value.
RCCardList2D CardFaces(const art::MachineArt& look)
{
    RCCardList2D faces;
    for (int suit = 0; suit < RCSuitCount; ++suit) {
        RCCardList2D::Row row;
        for (int rank = 0; rank < RCRankCount; ++rank)
            row.l1.push_back({art::CardFace(rank, suit, static_cast<int>(CardSize.x), static_cast<int>(CardSize.y), look),
                              RCCardValue(static_cast<RCSuit>(suit), static_cast<RCRank>(rank))});
        faces.l0.push_back(std::move(row));
    }
    return faces;
}

// The faces and the back are drawn once, here, and not again for each card. The shared pointer
// lets copies of the prefab's lambda use one list and keeps it alive as long as any of them
// exists.
engine::Prefab CardTemplate(const art::MachineArt& look)
{
    RCCardTemplateData data;
    data.size = CardSize;
    auto faces = std::make_shared<const RCCardList2D>(CardFaces(look));
    auto back = art::CardBack(static_cast<int>(CardSize.x), static_cast<int>(CardSize.y), look);
    return engine::Prefab::WithData("Card", data, [faces, back](const RCCardTemplateData& d, engine::Transform* parent) {
        auto* image = ui::Image(parent, "Card", ui::Frame::At(ui::anchors::Center, d.size), back, false);
        auto* button = image->gameObject()->AddComponent<engine::Button>();
        button->targetGraphic(image);
        image->gameObject()->AddComponentWith<RCCard>([&](RCCard& card) { card.cardDatas = *faces; });
        return image->gameObject();
    });
}

// Lists the paying runs from 5 down to 1, one per line without a trailing break, and gives "-"
// when no run pays.
std::string PaysText(const RCRule& rule)
{
    std::string text;
    for (int run = 5; run >= 1; --run) {
        const float pays = rule.Win(run);
        // Drops runs that pay nothing, and runs at or beyond the length of the reward list that
        // pay the same as the next longer one. With three rewards and an equal win for 3, 4 and 5,
        // runs 4 and 3 are skipped and the 5x line stands for them; run 2 is below 3, so it is
        // listed if it pays.
        if (pays <= 0 || (run < 5 && rule.Win(run) == rule.Win(run + 1) && run >= static_cast<int>(rule.reward.size())))
            continue;
        if (!text.empty())
            text += "\n";
        text += std::to_string(run) + "x  " + RCUtilities::LabelText(pays, false, false);
    }
    return text.empty() ? "-" : text;
}

void ReturnLine(engine::Transform* parent, const ui::Frame& frame, const RCMachineTable& table, const MachineTheme& theme,
                RCBottomPanel* bottom, Color color)
{
    auto* label = Caption(parent, "Return", frame, "", 30, color);
    // Worked out on the painters' threads: Lucky Farm's mill alone takes longer than the rest
    // of the screen's build, and the line is read only once the paytable opens.
    auto returns = std::make_shared<std::promise<std::vector<double>>>();
    // A shared future can be copied, so the component holds its own handle and may read the result
    // more than once.
    std::shared_future<std::vector<double>> pending = returns->get_future().share();
    // The job owns copies of the table and the file name, because it may still be running after
    // this function has returned and the caller's references are gone. The promise cannot be
    // copied, so it travels in a shared pointer.
    art::Painters().Run({[returns, table, file = std::string(theme.scene) + ".json"] {
        try {
            returns->set_value(RCInfoReturn::ReturnsOf(ComputeParSheet(table, file)));
        } catch (...) {
            // A failed calculation is passed on through the future, so it surfaces where the
            // result is read and not on the painter's thread.
            returns->set_exception(std::current_exception());
        }
    }});
    parent->gameObject()->AddComponentWith<RCInfoReturn>([&](RCInfoReturn& r) {
        r.label = label;
        r.panel = bottom;
        r.pending = pending;
    });
}

// Needs only the theme and the message, never the table, so it can be shown when the table could
// not be read. It creates its own canvas, and the message goes both to the console and to the
// player.
void BuildTableError(const MachineTheme& theme, const std::string& message)
{
    const Palette& p = theme.palette;
    DConsole::LogError("[" + std::string(theme.scene) + "] " + message);
    auto* canvas = ui::Canvas("Canvas")->transform();
    ui::Panel(canvas, "Background", ui::Frame::Fill(), {.fill = p.bottomBar, .radius = 0});
    ui::PanelStyle boardStyle = p.Board();
    // Changes a local copy of the board style, so other boards keep their shadow.
    boardStyle.shadowColor = Color::clear();
    auto* board = ui::Panel(canvas, "MachineError", ui::Frame::At(ui::anchors::Center, {960, 760}), boardStyle);
    Caption(T(board), "Title", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 40}, 100),
            std::string(theme.name) + " is closed", 64, p.rim);
    // The insets leave 400 of the board's 760 height for the text. The bottom inset of 200 clears
    // the button, which ends 170 above the board's edge, and the low minimum size leaves room for
    // a long message.
    ui::Label(T(board), "Message", ui::Frame::Fill({.left = 50, .right = 50, .top = 160, .bottom = 200}),
              "This machine could not be opened: its table is damaged.\n\n" + message,
              {.size = 34, .color = p.text, .minSize = 16});
    // The click can be passed directly, since no component is involved. The target scene is asked
    // for at the press, not when the screen is built.
    auto* back = ui::Button(T(board), "Back", ui::Frame::At(ui::anchors::Bottom, {420, 120}, {0, 50}), "BACK",
                            [] { engine::SceneManager::LoadScene(SceneAfterMachine()); }, GreenButton);
    Tap(back);
}

} // namespace content::machine
