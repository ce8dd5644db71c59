/*
 * Builds the game lobby in code: the balance and menu bar, the wheel and gift plates, the machine
 * tiles, the daily reward, and the wheel, alert, store and settings panels on canvases of their
 * own. BuildLobbyScene runs the builders in order, since later ones take what earlier ones return:
 * the bank goes to whatever pays coins, the settings panel to the menu, the wheel to its alert.
 * Builders create the objects, fill in the components' fields and subscribe the clicks; the
 * behaviour is in the components. Handlers hold engine::Ref and test it before each call, so a
 * click that comes after its target is gone does nothing.
 */
#include "content/scenes/Lobby.h"

#include "content/art/CrownArt.h"
#include "content/art/LobbyArt.h"
#include "content/scenes/CoinStore.h"
#include "content/shaders/GameShaders.h"
#include "content/sounds/GameMusic.h"
#include "uikit/Focus.h"
#include "uikit/Kit.h"

#include "Lobby/RCBonusWheel.h"
#include "Lobby/RCGameLobby.h"
#include "Lobby/RCLFLoading.h"
#include "Lobby/RCLobbyDailyReward.h"
#include "Lobby/RCLobbyPresent.h"
#include "Lobby/RCLobbyWheel.h"
#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCButtonTap.h"
#include "SlotUI/RCSettingsPanel.h"
#include "SlotUI/RCSettingsPanelSmall.h"

#include "Game/RCGameSettings.h"
#include "Game/RCGameStore.h"
#include "Game/RCSoundManager.h"
#include "Game/RCUtilities.h"

#include "engine/core/GameObject.h"
#include "engine/media/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Physics2D.h"
#include "engine/ui/Toggle.h"

#include <array>
#include <string>

namespace content {

namespace ui = uikit;
using engine::Color;
using engine::Vector2;

namespace {

const Color Gold = Color::FromBytes(255, 206, 84);
const Color Cream = Color::FromBytes(255, 244, 214);
const Color Night = Color::FromBytes(22, 12, 44);

// A click action that reaches `target` only while it lives.
template <typename T, typename F> std::function<void()> On(T* target, F f)
{
    // Both the reference and `f` are copied into the returned function, because the arguments are
    // gone by the time of a click. The actions passed in this file capture nothing and get the
    // live object as their parameter.
    engine::Ref<T> ref(target);
    return [ref, f] {
        if (T* t = ref.get())
            f(*t);
    };
}

// Labels that show "<sprite=0>" take the coin from here.
std::shared_ptr<engine::SpriteSet> CoinSprites()
{
    // A function-local static: the coin is drawn on the first call, and the day tiles and the
    // wheel alert then share one set. The coin is the first sprite added, which makes it number 0;
    // another sprite has to be added after it.
    static const auto set = [] {
        auto s = std::make_shared<engine::SpriteSet>("Coins");
        s->Add(art::Coin(64), "coin");
        return s;
    }();
    return set;
}

// Differs from GreenButton in colours and caption shadow alone; the shape is the same, so the two
// can stand side by side. Only the caption's size varies between callers.
ui::ButtonStyle GoldButton(int size = 48)
{
    return {.face = {.fill = {Color::FromBytes(255, 214, 90), Color::FromBytes(214, 132, 20)},
                     .radius = 40,
                     .outlineWidth = 5,
                     .outlineColor = Color::FromBytes(255, 246, 200),
                     .shadowColor = Color(0, 0, 0, 0.4f)},
            .caption = {.size = size, .color = Color::FromBytes(90, 30, 6), .bold = true}};
}

ui::ButtonStyle GreenButton(int size = 48)
{
    return {.face = {.fill = {Color::FromBytes(110, 220, 90), Color::FromBytes(30, 140, 50)},
                     .radius = 40,
                     .outlineWidth = 5,
                     .outlineColor = Color::FromBytes(220, 255, 200),
                     .shadowColor = Color(0, 0, 0, 0.4f)},
            .caption = {.size = size, .color = Color::white(), .bold = true, .shadow = Color(0, 0, 0, 0.45f)}};
}

// The common look of the lobby's boards. Callers choose the corner radius and may change the
// returned copy, as LobbyStore does with the shadow.
ui::PanelStyle Plate(float radius = 32)
{
    return {.fill = {Color::FromBytes(70, 40, 120), Color::FromBytes(36, 20, 70)},
            .radius = radius,
            .outlineWidth = 5,
            .outlineColor = Color(Gold.r, Gold.g, Gold.b, 0.85f),
            .shadowColor = Color(0, 0, 0, 0.4f)};
}

// The coin store in the lobby's purple and gold.
CoinStoreStyle LobbyStore()
{
    // Starts from the defaults and replaces all four parts, so none of the default theme's colours
    // remain. `pack` is assigned as a whole: the fields not named in it, such as its shadow, take
    // PanelStyle's own defaults and not those CoinStoreStyle gives its pack.
    CoinStoreStyle style;
    style.board = Plate(48);
    style.board.shadowColor = Color(0, 0, 0, 0.5f);
    style.board.shadowOffset = {0, -16};
    style.pack = {.fill = {Color::FromBytes(96, 60, 160), Color::FromBytes(50, 28, 96)},
                  .radius = 30,
                  .outlineWidth = 3,
                  .outlineColor = Color(Gold.r, Gold.g, Gold.b, 0.7f)};
    style.accent = Gold;
    style.text = Cream;
    return style;
}

// A box over the whole rectangle that the menu's tap-outside test sees as "something". A
// collider is centred on its object's pivot, so the box moves to the rectangle's middle.
void Solid(engine::RectTransform* rect, Vector2 size)
{
    // The size comes from the caller and is not read from the rectangle, so it must be kept equal
    // to the size in the panel's frame; otherwise taps near the edge are judged against a
    // different box than the one on screen.
    auto* box = rect->gameObject()->AddComponent<engine::BoxCollider2D>();
    box->size(size);
    const Vector2 pivot = rect->pivot();
    // The offset is the way from the pivot to the middle. With a pivot of (1, 1) and a size of 420
    // by 400 it is (-210, -200); with a centred pivot it is zero.
    box->offset({(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y});
}

// Adds the tap component that fits the control's real type, so calls can simply wrap the widget
// that was just built. Other kinds of control, and a null pointer, match neither cast and get
// nothing.
void TapSound(engine::Selectable* control)
{
    if (auto* button = dynamic_cast<engine::Button*>(control))
        button->gameObject()->AddComponent<RCButtonTap>();
    else if (auto* toggle = dynamic_cast<engine::Toggle*>(control))
        toggle->gameObject()->AddComponent<RCToggleTap>();
}

// --- top bar: bank and menu -------------------------------------------------------------------

// The balance pill, which opens the coin store: a "+" at its end says so, as on the machines.
RCBankCoinPanel* BuildBank(engine::Transform* bar)
{
    // The insets of the balance text follow from its neighbours. The coin is 120 wide and starts
    // 20 outside the plate, so it ends at 100 and the text starts at 110; the plus is 84 wide and
    // 13 from the right edge, so it takes 97 of the 100 left free there. That leaves the text 260
    // of the 470, and larger balances shrink down to size 30.
    auto* plate = ui::Panel(bar, "Bank", ui::Frame::At(ui::anchors::Left, {470, 110}, {40, 0}),
                            {.fill = {Color::FromBytes(40, 20, 70), Color::FromBytes(20, 8, 40)},
                             .radius = 55,
                             .outlineWidth = 4,
                             .outlineColor = Gold});
    auto* icon = ui::Image(plate->transform(), "Coin", ui::Frame::At(ui::anchors::Left, {120, 120}, {-20, 0}),
                           art::Coin(128));
    // The coin hangs over the plate's left edge. Taking no raycasts, it does not widen the touch
    // area beyond the plate.
    icon->raycastTarget(false);
    auto* text = ui::Label(plate->transform(), "Text", ui::Frame::Fill({.left = 110, .right = 100}), "",
                           {.size = 54, .color = Cream, .bold = true, .minSize = 30});
    auto* plus = ui::Panel(plate->transform(), "Plus", ui::Frame::At(ui::anchors::Right, {84, 84}, {-13, 0}),
                           GreenButton().face);
    plus->raycastTarget(false);
    ui::Label(plus->transform(), "Text", ui::Frame::Fill({.bottom = 6}), "+",
              {.size = 66, .color = Color::white(), .bold = true, .shadow = Color(0, 0, 0, 0.45f)})
        ->raycastTarget(false);
    // No click is subscribed here because the store does not exist yet. BuildLobbyScene looks this
    // button up through the returned bank panel, so both components have to stay on the same
    // object.
    auto* button = plate->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic(plate);
    button->gameObject()->AddComponent<RCButtonTap>();
    auto* bank = plate->gameObject()->AddComponent<RCBankCoinPanel>();
    bank->text = text;
    bank->coinIcon = engine::RectTransform::Of(icon->gameObject());
    bank->particle = art::CoinParticle();
    return bank;
}

} // namespace

// Builds the closed settings panel under any canvas; it is outside the unnamed namespace, so other
// scenes can use it too. The component is added before the controls because their handlers need a
// reference to it, and its `board` is set at the end. The object names are best left alone: the
// toggles, the slider and the status label are not handed to the panel through any field here.
RCSettingsPanel* BuildSettingsPanel(engine::Transform* canvas)
{
    auto* root = ui::Box("Settings", canvas, ui::Frame::Fill());
    auto* dim = root->gameObject()->AddComponent<engine::Image>();
    dim->color(Color(0, 0, 0, 0));
    root->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* board = ui::Panel(root, "Board", ui::Frame::At(ui::anchors::Center, {900, 1080}), Plate(44));
    board->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* boardRect = board->transform();
    ui::Label(boardRect, "Title", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 40}, 110), "SETTINGS",
              {.size = 72, .color = Gold, .bold = true, .shadow = Color(0, 0, 0, 0.5f)});
    auto* content = ui::Box("Content", boardRect, ui::Frame::Stretch(ui::anchors::TopStretch, {.left = 70, .right = 70, .top = 210}, 620));
    auto* panel = root->gameObject()->AddComponent<RCSettingsPanel>();
    engine::Ref<RCSettingsPanel> ref(panel);
    // The switches, one a row, their boxes in a column and their labels beside them.
    auto* effects = ui::Box("Effects", content, ui::Frame::Stretch(ui::anchors::TopStretch, {}, 320));
    // Makes one switch row. The member function to call is a parameter, so the three rows share
    // one handler body. Rows are 96 high and start at 0, 112 and 224, which leaves gaps of 16 and
    // ends the last one at 320, the height of the "Effects" box.
    const auto row = [&](const char* name, float top, const char* caption, void (RCSettingsPanel::*changed)(bool)) {
        auto* box = ui::Box(name, effects, ui::Frame::Stretch(ui::anchors::TopStretch, {.top = top}, 96));
        auto* toggle = ui::Toggle(box, "Toggle", ui::Frame::Fill(), caption, true, nullptr,
                                  {.caption = {.size = 46, .color = Cream}});
        // `changed` is captured by value because the parameter is gone once `row` returns. The
        // toggle is built with a null handler and subscribed here instead, which ties the
        // subscription to the panel as its owner.
        toggle->onValueChanged.Subscribe(panel, [ref, changed](bool on) {
            if (auto* p = ref.get())
                (p->*changed)(on);
        });
        TapSound(toggle);
    };
    row("Sound", 0, "Sound effects", &RCSettingsPanel::OnSound);
    row("Music", 112, "Music", &RCSettingsPanel::OnMusic);
    row("Turbo", 224, "Turbo spins", &RCSettingsPanel::OnTurbo);
    // Starts 30 below the switches' 320 and ends at 490. The privacy button starts at 524 and is
    // 96 high, so it ends at 620, exactly the height of "Content"; anything added here needs a
    // taller box.
    auto* volume = ui::Box("Volume", content, ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 350}, 140));
    ui::Label(volume, "Caption", ui::Frame::Stretch(ui::anchors::TopStretch, {}, 60), "Volume",
              {.size = 44, .color = Cream, .alignment = engine::TextAnchor::MiddleLeft});
    // Shares its frame with the caption: one is aligned left and the other right, so they read as
    // a single line. "100%" matches the slider's starting value of 1.
    ui::Label(volume, "Value", ui::Frame::Stretch(ui::anchors::TopStretch, {}, 60), "100%",
              {.size = 44, .color = Gold, .bold = true, .alignment = engine::TextAnchor::MiddleRight});
    ui::Slider(volume, "Slider", ui::Frame::Stretch(ui::anchors::BottomStretch, {}, 60), 0, 1, 1,
               [ref](float v) { if (auto* p = ref.get()) p->OnVolume(v); });
    TapSound(ui::Button(content, "PrivacyOptions", ui::Frame::At(ui::anchors::Top, {520, 96}, {0, -524}),
                        "Privacy options", On(panel, [](RCSettingsPanel& p) { p.OnPrivacyOptions(); }), GoldButton(40)));
    TapSound(ui::Button(boardRect, "Restore", ui::Frame::At(ui::anchors::BottomLeft, {450, 116}, {70, 110}),
                        "Restore purchases", On(panel, [](RCSettingsPanel& p) { p.OnRestore(); }), GoldButton(38)));
    TapSound(ui::Button(boardRect, "Close", ui::Frame::At(ui::anchors::BottomRight, {270, 116}, {-70, 110}), "Close",
                        On(panel, [](RCSettingsPanel& p) { p.OnClose(); }), GreenButton(44)));
    // What the last restore came to.
    ui::Label(boardRect, "RestoreStatus", ui::Frame::Stretch(ui::anchors::BottomStretch, {.left = 60, .right = 60, .bottom = 34}, 60),
              "", {.size = 32, .color = Cream, .minSize = 20});
    // At zero scale the board is built but not visible. The panel gets the object in `board`, and
    // until something scales it up the settings stay closed.
    board->transform()->localScale(engine::Vector3::zero());
    panel->board = board->gameObject();
    panel->duration = 0.3f;
    return panel;
}

namespace {

// Builds the drop-down and the button that opens it. They have different parents: the drop-down
// hangs on the canvas, where it can cover the rewards and tiles built before it, and the button
// sits in the top bar. `settings` must already be built, since the drop-down keeps it for its
// "Settings" entry.
void BuildMenu(engine::Transform* canvas, engine::Transform* bar, RCSettingsPanel* settings)
{
    // The drop-down sits over everything but the modal panel, under the button.
    auto* menu = ui::Panel(canvas, "MiniSettings", ui::Frame::At(ui::anchors::TopRight, {420, 400}, {-30, -175}),
                           Plate(28));
    Solid(engine::RectTransform::Of(menu->gameObject()), {420, 400});
    auto* group = menu->gameObject()->AddComponent<engine::CanvasGroup>();
    // Closed means three things together: no interaction, no blocking of raycasts and zero scale.
    // Without the first two, an invisible menu could still stand between a finger and the lobby
    // beneath it.
    group->interactable(false);
    group->blocksRaycasts(false);
    menu->transform()->localScale(engine::Vector3::zero());
    auto* small = menu->gameObject()->AddComponent<RCSettingsPanelSmall>();
    small->settings = settings;
    small->duration = 0.25f;
    // The entries are placed by hand from the top: the toggle takes 30 to 120, "Settings" 150 to
    // 250 and "Contact us" 270 to 370, which leaves 30 of the 400 free at the bottom. Another
    // entry needs a taller panel and the same new size in the Solid call above.
    auto* sound = ui::Toggle(menu->transform(), "Sound", ui::Frame::At(ui::anchors::Top, {340, 90}, {0, -30}), "Sound",
                             true, nullptr, {.caption = {.size = 44, .color = Cream}});
    engine::Ref<RCSettingsPanelSmall> ref(small);
    engine::Ref<engine::Toggle> soundRef(sound);
    // OnSound takes the toggle itself, not the new value, so the handler drops its bool argument
    // and passes the control on. The toggle is held by a second Ref, for the same reason as the
    // panel.
    sound->onValueChanged.Subscribe(small, [ref, soundRef](bool) {
        if (auto* s = ref.get())
            s->OnSound(soundRef.get());
    });
    TapSound(sound);
    TapSound(ui::Button(menu->transform(), "SettingsButton", ui::Frame::At(ui::anchors::Top, {340, 100}, {0, -150}),
                        "Settings", On(small, [](RCSettingsPanelSmall& s) { s.OnSettings(); }), GoldButton(40)));
    TapSound(ui::Button(menu->transform(), "Contact", ui::Frame::At(ui::anchors::Top, {340, 100}, {0, -270}),
                        "Contact us", On(small, [](RCSettingsPanelSmall& s) { s.OnContactUs(); }), GoldButton(40)));

    auto* face = ui::Panel(bar, "Menu", ui::Frame::At(ui::anchors::Right, {120, 110}, {-40, 0}),
                           {.fill = {Color::FromBytes(90, 60, 150), Color::FromBytes(46, 26, 90)},
                            .radius = 30,
                            .outlineWidth = 4,
                            .outlineColor = Gold});
    // The button needs a collider as well as the menu: it lies outside the drop-down, and without
    // one a tap on it would count as a tap on nothing.
    Solid(engine::RectTransform::Of(face->gameObject()), {120, 110});
    auto* open = ui::Panel(face->transform(), "Open", ui::Frame::Fill(ui::Insets::All(6)),
                           {.fill = Color(1, 1, 1, 0.25f), .radius = 26});
    open->raycastTarget(false);
    // The three strokes of the menu icon stand at 22, 0 and -22 around the centre. They are 9
    // high, so there are 13 between them.
    for (int i = 0; i < 3; ++i)
        ui::ColorBox(face->transform(), "Line" + std::to_string(i), ui::Frame::At(ui::anchors::Center, {60, 9}, {0, 22.0f - 22 * i}),
                     Cream)
            ->raycastTarget(false);
    // Scene data before the toggle wakes: the menu hears every change of it.
    auto* toggle = face->gameObject()->AddComponent<engine::Toggle>();
    toggle->targetGraphic(face);
    // The pale overlay is the toggle's graphic, so the button looks lit while the menu is switched
    // on.
    toggle->graphic(open);
    TapSound(toggle);
    face->gameObject()->AddComponent<RCMenuToggle>()->miniSettings = small;
}

// --- bonus wheel button and present ------------------------------------------------------------

RCLobbyWheel* BuildWheelButton(engine::Transform* row)
{
    // Builds the plate that leads to the bonus wheel. Its click is subscribed in BuildLobbyScene,
    // which finds the Button on the same object as the returned RCLobbyWheel, so the two must not
    // be split up.
    auto* plate = ui::Panel(row, "WheelButton", ui::Frame::At(ui::anchors::Left, {480, 280}, {30, 0}), Plate(36));
    ui::Image(plate->transform(), "Icon", ui::Frame::At(ui::anchors::Left, {220, 220}, {20, 0}), art::WheelFace(220));
    ui::Image(plate->transform(), "Pointer", ui::Frame::At(ui::anchors::Left, {44, 54}, {108, 100}), art::WheelPointer(44, 54))
        ->raycastTarget(false);
    ui::Label(plate->transform(), "Caption", ui::Frame::Fill({.left = 240, .right = 16, .top = 30, .bottom = 130}),
              "BONUS\nWHEEL", {.size = 46, .color = Gold, .bold = true, .shadow = Color(0, 0, 0, 0.5f)});
    // The badge and the timer board below share one corner, both centred 70 above the plate's
    // bottom edge, and would cover each other if shown together. RCLobbyWheel gets a reference to
    // each. The caption's bottom inset of 130 keeps it above both.
    auto* badge = ui::Image(plate->transform(), "SpinIt", ui::Frame::At(ui::anchors::BottomRight, {190, 80}, {-22, 30}),
                            art::SpinBadge(190, 80));
    badge->raycastTarget(false);
    auto* board = ui::Panel(plate->transform(), "TimerBoard", ui::Frame::At(ui::anchors::BottomRight, {210, 76}, {-16, 32}),
                            {.fill = Color(0, 0, 0, 0.55f), .radius = 38});
    board->raycastTarget(false);
    auto* label = ui::Label(board->transform(), "TimerLabel", ui::Frame::Fill(), "", {.size = 40, .color = Cream, .bold = true});
    auto* button = plate->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic(plate);
    button->gameObject()->AddComponent<RCButtonTap>();
    auto* wheel = plate->gameObject()->AddComponent<RCLobbyWheel>();
    wheel->spinIt = badge->gameObject();
    wheel->timerBoard = board;
    wheel->timerLabel = label;
    return wheel;
}

// Returns a recipe, not an object: the function inside runs once for each box made from the
// prefab, with the parent chosen at that time. It captures nothing from here, so every box gets
// its own button, reference and subscription, and the returned object is the root of the new box.
engine::Prefab GiftBox()
{
    return engine::Prefab("Gift", [](engine::Transform* parent) {
        auto* image = ui::Image(parent, "Gift", ui::Frame::At(ui::anchors::Center, {190, 190}),
                                art::Emoji("\U0001F381", 190));
        auto* box = image->gameObject();
        box->AddComponent<engine::CanvasGroup>();
        auto* button = box->AddComponent<engine::Button>();
        button->targetGraphic(image);
        box->AddComponent<RCButtonTap>();
        auto* gift = box->AddComponent<RCLobbyPresentBox>();
        engine::Ref<RCLobbyPresentBox> ref(gift);
        button->onClick.Subscribe(gift, [ref] {
            if (auto* g = ref.get())
                g->OnPresent();
        });
        return box;
    });
}

// Builds the free gift's plate and its countdown. The box itself is not created here;
// RCLobbyPresent is given the prefab. The component sits on "Spot", the point the box is centred
// on, while the plate carries the button, so a click on the plate goes through a reference to
// reach it.
RCLobbyPresent* BuildPresent(engine::Transform* row, RCBankCoinPanel* bank)
{
    // The wheel button's mirror: the box on the left, the heading beside it and the countdown
    // under the heading, so the box's hop and pulse never touch either.
    auto* plate = ui::Panel(row, "Present", ui::Frame::At(ui::anchors::Right, {480, 280}, {-30, 0}), Plate(36));
    ui::Label(plate->transform(), "Caption", ui::Frame::Fill({.left = 240, .right = 16, .top = 30, .bottom = 130}),
              "FREE GIFT", {.size = 46, .color = Gold, .bold = true, .shadow = Color(0, 0, 0, 0.5f)});
    // The track is the time left; the bar darkens the part already gone, from the right.
    auto* track = ui::Panel(plate->transform(), "BarTrack", ui::Frame::At(ui::anchors::BottomRight, {210, 76}, {-16, 32}),
                            {.fill = {Color::FromBytes(120, 230, 100), Color::FromBytes(30, 140, 50)},
                             .radius = 38,
                             .outlineWidth = 4,
                             .outlineColor = Color::FromBytes(220, 255, 200)});
    track->raycastTarget(false);
    // The inset of 4 equals the track's outline width, so the dark cover leaves the outline in
    // view.
    auto* fill = ui::Image(track->transform(), "Bar", ui::Frame::Fill(ui::Insets::All(4)),
                           ui::DrawnSprite::RoundedRect(64, 32, 0, Color(0.06f, 0.02f, 0.12f, 0.82f)), false);
    fill->type(engine::Image::Type::Filled);
    fill->fillMethod(engine::Image::FillMethod::Horizontal);
    // With the origin at the right, an amount of 0.25 darkens the rightmost quarter of the track.
    // The start value of 0 leaves all of it bright.
    fill->fillOrigin(static_cast<int>(engine::Image::OriginHorizontal::Right));
    fill->fillAmount(0);
    fill->raycastTarget(false);
    // Both labels fill the whole track with the same style, so "COLLECT!" stands exactly where the
    // countdown does. The component gets them separately, the second as an object that can be
    // switched on and off.
    const ui::LabelStyle onTrack{.size = 40, .color = Color::white(), .bold = true, .minSize = 24, .shadow = Color(0, 0, 0, 0.7f)};
    auto* label = ui::Label(track->transform(), "Timer", ui::Frame::Fill(), "", onTrack);
    label->raycastTarget(false);
    auto* ready = ui::Label(track->transform(), "Ready", ui::Frame::Fill(), "COLLECT!", onTrack);
    ready->raycastTarget(false);
    // The box jumps in on the left half of the plate.
    auto* spot = ui::Box("Spot", plate->transform(), ui::Frame::At(ui::anchors::Left, {10, 10}, {125, 0}));
    // Built after "Spot", so the amount paid is drawn over the box. The box is 190 wide around x =
    // 130, which makes it 35 to 225 and keeps it clear of the caption that starts at 240.
    auto* paid = ui::Label(plate->transform(), "Paid", ui::Frame::At(ui::anchors::Left, {300, 90}, {-20, 20}), "",
                           {.size = 64, .color = Gold, .bold = true, .shadow = Color(0, 0, 0, 0.8f)});
    paid->raycastTarget(false);
    auto* present = spot->gameObject()->AddComponent<RCLobbyPresent>();
    present->timerLabel = label;
    present->present = GiftBox();
    present->bar = fill;
    present->coinPanel = bank;
    present->reward = RCLobbyPresent::GiftCoins;
    present->timeProperty = RCTimeProperty::Minutes | RCTimeProperty::Seconds;
    present->readyLabel = ready->gameObject();
    present->paidLabel = paid;
    // A tap anywhere on the plate opens a waiting box, as a tap on the box does.
    auto* button = plate->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic(plate);
    button->gameObject()->AddComponent<RCButtonTap>();
    engine::Ref<RCLobbyPresent> presentRef(present);
    button->onClick.Subscribe(present, [presentRef] {
        if (auto* p = presentRef.get())
            p->Open();
    });
    return present;
}

// --- machine tiles -------------------------------------------------------------------------------

struct TileEntry {
    art::Machine machine;
    const char* name;
    // A machine's loading scene and not the machine scene itself, so that a tile leads through the
    // loading screen, where the machine's art is drawn.
    const char* scene;
};
// The order here is the order on screen, from the top down. The number of machines also appears as
// the 3 rows of the GridCell call in BuildTiles; a new machine has to change both, and its loading
// scene must be registered in RegisterLobbyScenes.
constexpr std::array<TileEntry, 3> Tiles{{{art::Machine::RubyCrown, "RubyCrown", CrownLoadingScene},
                                         {art::Machine::LuckyFarm, "LuckyFarm", LuckyFarmLoadingScene},
                                         {art::Machine::Zombieland, "Zombieland", ZombielandLoadingScene}}};
// Used both for drawing the picture and for the rectangle it is shown in, so the picture keeps its
// proportions without any fitting.
constexpr Vector2 TileSize{960, 300};

// Builds one tile for each machine and wires it to the lobby. A tile is a toggle in a group, so
// selecting one switches off the other; the PLAY button on it goes through the same toggle where
// it can. The lobby must exist first, because the tiles subscribe to it.
void BuildTiles(engine::Transform* canvas, RCGameLobby* lobby)
{
    // The insets keep the list between its neighbours: the rewards strip ends at 195 + 290 = 485
    // from the top, and the daily reward reaches 20 + 400 = 420 from the bottom.
    auto* list = ui::Box("Themes", canvas, ui::Frame::Fill({.top = 500, .bottom = 430}));
    auto* view = list->gameObject()->AddComponent<RCLobbyScrollView>();
    auto* content = ui::Box("Content", list, ui::Frame::Fill({.bottom = 60}));
    auto* group = content->gameObject()->AddComponent<engine::ToggleGroup>();
    // Lets the lobby have no tile selected and lets a second tap switch the selected one off.
    // Without it the group would hold on to one selected tile.
    group->allowSwitchOff(true);
    engine::Ref<RCGameLobby> lobbyRef(lobby);
    for (int i = 0; i < static_cast<int>(Tiles.size()); ++i) {
        const TileEntry& entry = Tiles[static_cast<std::size_t>(i)];
        // One data object is shared by the scroll view's list and by the tile's RCGameBack, so
        // both see the same scene name and picture.
        auto data = std::make_shared<RCGameBackData>();
        data->sceneName = entry.scene;
        data->sprite = art::MachineTile(entry.machine, static_cast<int>(TileSize.x), static_cast<int>(TileSize.y));
        view->scenes.push_back(data);

        auto* tile = ui::Box(entry.name, content, ui::GridCell(0, i, 1, 3, {0, 24}, {.left = 60, .right = 60}));
        // The glow of the selected tile, behind the picture.
        auto* selected = ui::Panel(tile, "Selected", ui::Frame::Fill(ui::Insets::All(-14)),
                                   {.fill = Color(1, 0.86f, 0.4f, 0.9f), .radius = 50});
        selected->raycastTarget(false);
        // The image starts without a sprite. The picture is in `data->sprite`, and RCGameBack
        // below is given both the data and the image.
        auto* image = ui::Image(tile, "Image", ui::Frame::At(ui::anchors::Center, TileSize), nullptr, false);
        auto* play = ui::Button(tile, "Play", ui::Frame::At(ui::anchors::BottomRight, {210, 86}, {-26, 26}), "PLAY",
                                nullptr, GreenButton(44));
        // The keyboard starts on the first machine's PLAY.
        if (i == 0)
            ui::Focus::SetFirst(play);
        auto* toggle = tile->gameObject()->AddComponent<engine::Toggle>();
        toggle->targetGraphic(image);
        toggle->graphic(selected);
        toggle->group(group);
        tile->gameObject()->AddComponent<RCToggleTap>();
        auto* back = tile->gameObject()->AddComponent<RCGameBack>();
        back->data = data;
        back->image = image;
        back->playButton = play;
        back->imageOffset = 0;
        engine::GameObject* sender = tile->gameObject();
        engine::Ref<engine::GameObject> senderRef(sender);
        // Fires on switching off as well as on, and the bool is dropped: OnPlay gets just the tile
        // it came from.
        toggle->onValueChanged.Subscribe(lobby, [lobbyRef, senderRef](bool) {
            if (auto* l = lobbyRef.get())
                l->OnPlay(senderRef.get());
        });
        // The play button plays the tile, selected or not.
        engine::Ref<engine::Toggle> toggleRef(toggle);
        // There are two routes to one OnPlay call for this tile. If it is already selected,
        // setting the toggle would change nothing and raise no event, so OnPlay is called
        // directly. If it is not, switching it on raises onValueChanged and the subscription above
        // makes the call; calling OnPlay here too would play it twice.
        play->onClick.Subscribe(lobby, [lobbyRef, senderRef, toggleRef] {
            auto* t = toggleRef.get();
            if (!t)
                return;
            if (t->isOn()) {
                if (auto* l = lobbyRef.get())
                    l->OnPlay(senderRef.get());
            } else {
                t->isOn(true);
            }
        });
    }
    auto* soon = ui::Label(list, "ComingSoon", ui::Frame::Stretch(ui::anchors::BottomStretch, {}, 50),
                           "More machines are on their way", {.size = 34, .color = Color(1, 1, 1, 0.55f)});
    view->sceneBoard = content->gameObject();
    view->comingSoon = soon->gameObject();
    lobby->themesContent = content;
}

// --- daily reward ------------------------------------------------------------------------------

constexpr std::array<float, 7> DayRewards{1000, 2000, 3500, 5000, 7500, 10000, 25000};

// Builds the daily reward board: seven tiles and the button that collects. Vertically the title
// ends at 86 and the tiles start at 96; at the bottom the button ends at 18 + 110 = 128 and the
// tiles stop at 140. The tiles are pushed to `daily->days` in order, so index 0 is day 1 with 1000
// and index 6 is day 7 with 25000.
void BuildDailyReward(engine::Transform* canvas, RCBankCoinPanel* bank)
{
    auto* bottom = ui::Panel(canvas, "Bottom", ui::Frame::Stretch(ui::anchors::BottomStretch, {.left = 20, .right = 20, .bottom = 20}, 400),
                             Plate(40));
    bottom->gameObject()->AddComponent<RCLobbyBottom>();
    ui::Label(bottom->transform(), "Title", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 16}, 70), "DAILY REWARD",
              {.size = 54, .color = Gold, .bold = true, .shadow = Color(0, 0, 0, 0.5f)});
    auto* row = ui::Box("Days", bottom->transform(), ui::Frame::Fill({.left = 24, .right = 24, .top = 96, .bottom = 140}));
    auto* daily = bottom->gameObject()->AddComponent<RCLobbyDailyReward>();
    for (int i = 0; i < static_cast<int>(DayRewards.size()); ++i) {
        auto* tile = ui::Panel(row, "Day" + std::to_string(i + 1), ui::GridCell(i, 0, 7, 1, {12, 0}),
                               {.fill = {Color::FromBytes(96, 64, 160), Color::FromBytes(52, 30, 100)},
                                .radius = 20,
                                .outlineWidth = 3,
                                .outlineColor = Color(1, 1, 1, 0.35f)});
        // The gold face covers the tile's own and is the toggle's graphic, so switching the toggle
        // on is what marks this day. The labels and the coin are built after it and stay readable
        // on top.
        auto* today = ui::Panel(tile->transform(), "Today", ui::Frame::Fill(),
                                {.fill = {Color::FromBytes(255, 220, 100), Color::FromBytes(220, 130, 20)},
                                 .radius = 20,
                                 .outlineWidth = 5,
                                 .outlineColor = Color::white()});
        today->raycastTarget(false);
        ui::Label(tile->transform(), "Day", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 8}, 44),
                  "DAY " + std::to_string(i + 1), {.size = 30, .color = Cream, .bold = true, .shadow = Color(0, 0, 0, 0.6f)});
        ui::Image(tile->transform(), "Coins", ui::Frame::At(ui::anchors::Center, {64, 64}, {0, 2}), art::Coin(64))->raycastTarget(false);
        auto* label = ui::Label(tile->transform(), "Reward", ui::Frame::Stretch(ui::anchors::BottomStretch, {.bottom = 6}, 40), "",
                                {.size = 28, .color = Color::white(), .bold = true, .minSize = 16, .shadow = Color(0, 0, 0, 0.6f)});
        label->spriteSet(CoinSprites());
        // Over the coin of the day already collected.
        auto* tick = ui::Image(tile->transform(), "Claimed", ui::Frame::At(ui::anchors::Center, {72, 72}, {0, 2}),
                               ui::DrawnSprite::Circle(72, {Color::FromBytes(120, 230, 100), Color::FromBytes(30, 140, 50)}, 4,
                                                       Color::white()));
        tick->raycastTarget(false);
        ui::Label(tick->transform(), "Tick", ui::Frame::Fill({.bottom = 4}), "\u2714",
                  {.size = 44, .color = Color::white(), .bold = true, .shadow = Color(0, 0, 0, 0.4f)});
        // Hidden until the day counts as collected; RCLobbyDayReward holds it in `claimed`.
        tick->gameObject()->SetActive(false);
        auto* toggle = tile->gameObject()->AddComponent<engine::Toggle>();
        toggle->graphic(today);
        // The toggle is a lamp here, not a control: code can switch it, but the player cannot.
        // With no transition, being disabled does not tint the tile.
        toggle->interactable(false);
        toggle->transition(engine::Selectable::Transition::None);
        auto* day = tile->gameObject()->AddComponent<RCLobbyDayReward>();
        day->rewardLabel = label;
        day->reward = DayRewards[static_cast<std::size_t>(i)];
        day->claimed = tick->gameObject();
        daily->days.push_back(day);
    }
    auto* collect = ui::Button(bottom->transform(), "Collect", ui::Frame::At(ui::anchors::Bottom, {600, 110}, {0, 18}),
                               "COLLECT", On(daily, [](RCLobbyDailyReward& d) { d.OnCollect(); }), GreenButton(46));
    // Starts disabled, so no reward can be collected before the component has enabled the button
    // it is given in `collect`.
    collect->interactable(false);
    collect->gameObject()->AddComponent<RCButtonTap>();
    daily->collect = collect;
    // The caption is the Text that ui::Button created inside the button. The argument makes the
    // search include inactive objects, so it is found even while hidden.
    daily->caption = collect->GetComponentInChildren<engine::Text>(true);
    daily->coinPanel = bank;
}

// --- the wheel panel and its alert ---------------------------------------------------------------

constexpr float WheelSize = 820;

// Builds the wheel on a canvas of order 10, above the lobby. The higher canvases are the alert at
// 20, the store at 25 and the settings at 30, and a new one has to fit into that order. The wheel,
// the light and the pointer are siblings: only the wheel's own rectangle is handed over to be
// turned, so the other two stay still.
RCBonusWheel* BuildWheelPanel()
{
    auto* canvas = ui::Canvas("WheelCanvas", {.sortingOrder = 10})->transform();
    auto* root = ui::Box("BonusWheel", canvas, ui::Frame::Fill());
    auto* dim = root->gameObject()->AddComponent<engine::Image>();
    dim->color(Color(0.02f, 0, 0.06f, 0));
    // There are two groups: this one spans the whole panel with its dimming, and the one on
    // "Content" leaves the dimming out. The first goes to the animation as `canvas`, and the
    // object with the second as `content`.
    auto* controls = root->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* content = ui::Box("Content", root, ui::Frame::Fill());
    content->gameObject()->AddComponent<engine::CanvasGroup>();
    ui::Label(content, "Title", ui::Frame::At(ui::anchors::Top, {1000, 140}, {0, -150}), "DAILY BONUS WHEEL",
              {.size = 76, .color = Gold, .bold = true, .shadow = Color(0, 0, 0, 0.6f)});
    // Built before the wheel and so drawn behind it. It is 220 larger, which leaves a ring of 110
    // showing all round.
    auto* halo = ui::Image(content, "Ring", ui::Frame::At(ui::anchors::Center, {WheelSize + 220, WheelSize + 220}, {0, 120}),
                           art::WheelHalo(256));
    halo->raycastTarget(false);
    // The halo shines while the panel is open.
    AddShine(halo, false, 1.5f, 0.35f);
    auto* wheelImage = ui::Image(content, "Wheel", ui::Frame::At(ui::anchors::Center, {WheelSize, WheelSize}, {0, 120}),
                                 art::WheelFace(720));
    auto* wheelRect = engine::RectTransform::Of(wheelImage->gameObject());
    // The light stays put over the segment under the pointer; the wheel turns beneath it.
    auto* landed = ui::Image(content, "Landed", ui::Frame::At(ui::anchors::Center, {WheelSize, WheelSize}, {0, 120}),
                             art::WheelLanded(720));
    landed->raycastTarget(false);
    // Off at the start, since no segment has been landed on yet. The wheel holds it in `landed`.
    landed->gameObject()->SetActive(false);
    // Prize labels ride on the wheel, each along its segment's radius.
    const float labelRadius = WheelSize * 0.5f * 0.62f;
    std::vector<engine::Ref<engine::Text>> prizeLabels;
    for (int i = 0; i < RCBonusWheel::SegmentCount; ++i) {
        // The holder sits at the hub and is turned by the segment's angle; the label is then moved
        // straight up in the holder's own turned space, by 820 * 0.5 * 0.62 = 254.2. That puts it
        // on its segment without any sine or cosine. Segment 0 stays at the top, and negative
        // angles run clockwise.
        const float angle = -static_cast<float>(i) * RCBonusWheel::SegmentAngle; // clockwise from the top
        auto* holder = ui::Box("Segment" + std::to_string(i), wheelRect, ui::Frame::At(ui::anchors::Center, {10, 10}));
        holder->localEulerAngles({0, 0, angle});
        // The text comes from the same Prizes table and index as the segment, so changing a prize
        // there changes its label too. The colours and shapes of the face are a separate picture
        // from art::WheelFace.
        auto* label = ui::Label(holder, "Prize", ui::Frame::At(ui::anchors::Center, {270, 90}, {0, labelRadius}),
                                RCUtilities::FormatNumber(RCBonusWheel::Prizes[static_cast<std::size_t>(i)]),
                                {.size = 44, .color = Cream, .bold = true, .minSize = 24, .shadow = Color(0, 0, 0, 0.7f)});
        // Along the radius; the wheel turns each label over on the side where it would read upside down.
        label->transform()->localEulerAngles({0, 0, 90});
        label->gameObject()->name("Prize");
        prizeLabels.emplace_back(label);
    }
    // The pointer's centre is at 120 + 410 + 20 = 550 and it is 150 high, so it reaches down to
    // 475. The wheel's rim is at 530, which lets the tip overlap the wheel by 55.
    ui::Image(content, "Pointer", ui::Frame::At(ui::anchors::Center, {120, 150}, {0, 120 + WheelSize / 2 + 20}),
              art::WheelPointer(120, 150))
        ->raycastTarget(false);

    auto* marks = ui::Box("Days", content, ui::Frame::At(ui::anchors::Bottom, {980, 130}, {0, 330}));
    auto* day = marks->gameObject()->AddComponent<RCBonusWheelDay>();
    // Seven marks from x1 to x7, kept in order so that the index is the day less one. As in the
    // daily reward, the toggles are lamps that only code can switch.
    for (int i = 0; i < 7; ++i) {
        auto* mark = ui::Panel(marks, "Day" + std::to_string(i + 1), ui::GridCell(i, 0, 7, 1, {10, 0}),
                               {.fill = {Color::FromBytes(80, 52, 140), Color::FromBytes(40, 22, 80)},
                                .radius = 18,
                                .outlineWidth = 3,
                                .outlineColor = Color(1, 1, 1, 0.3f)});
        auto* on = ui::Panel(mark->transform(), "On", ui::Frame::Fill(),
                             {.fill = {Color::FromBytes(255, 220, 100), Color::FromBytes(220, 120, 20)},
                              .radius = 18,
                              .outlineWidth = 4,
                              .outlineColor = Color::white()});
        on->raycastTarget(false);
        ui::Label(mark->transform(), "Day", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 6}, 50),
                  "DAY " + std::to_string(i + 1), {.size = 28, .color = Cream, .bold = true, .shadow = Color(0, 0, 0, 0.6f)});
        ui::Label(mark->transform(), "Factor", ui::Frame::Stretch(ui::anchors::BottomStretch, {.bottom = 8}, 60),
                  "x" + std::to_string(i + 1), {.size = 46, .color = Color::white(), .bold = true, .shadow = Color(0, 0, 0, 0.6f)});
        auto* toggle = mark->gameObject()->AddComponent<engine::Toggle>();
        toggle->graphic(on);
        toggle->interactable(false);
        toggle->transition(engine::Selectable::Transition::None);
        day->days.push_back(toggle);
    }

    // Added before the spin button because the button's action needs a pointer to it. Its own
    // fields are filled in at the end, once every part exists.
    auto* wheel = root->gameObject()->AddComponent<RCBonusWheel>();
    auto* spin = ui::Button(content, "Spin", ui::Frame::At(ui::anchors::Bottom, {520, 150}, {0, 130}), "SPIN",
                            On(wheel, [](RCBonusWheel& w) { w.OnSpin(); }), GreenButton(72));
    spin->gameObject()->AddComponent<RCButtonTap>();

    auto* animation = root->gameObject()->AddComponent<RCBonusWheelAnimation>();
    animation->wheelParticle = art::StarParticle();
    animation->canvas = controls;
    animation->duration = 0.5f;
    animation->content = content->gameObject();
    animation->ring = halo->gameObject();
    wheel->rotate = 5;
    wheel->duration = 5.0f;
    wheel->wheel = wheelRect;
    wheel->day = day;
    // The list is moved, not copied; the local one must not be used after this.
    wheel->prizeLabels = std::move(prizeLabels);
    wheel->landed = landed->gameObject();
    return wheel;
}

// Builds the alert that shows the wheel's prize, on a canvas above the wheel's. The wheel is
// needed for `mainWheel`, so it is built first, and the caller then stores the alert in the wheel
// to close the circle.
RCLobbyWheelAlert* BuildWheelAlert(RCBankCoinPanel* bank, RCBonusWheel* wheel)
{
    auto* canvas = ui::Canvas("AlertCanvas", {.sortingOrder = 20})->transform();
    auto* root = ui::Box("WheelAlert", canvas, ui::Frame::Fill());
    // No dimming of its own (the wheel's panel already dims the lobby) and laid out below the
    // hub, so the prize the wheel stopped on stays in sight under the pointer. The catcher
    // keeps taps beside the board from reaching the wheel while the alert is open.
    ui::Image(root, "Catcher", ui::Frame::Fill(), nullptr, false)->color(Color(0, 0, 0, 0));
    auto* group = root->gameObject()->AddComponent<engine::CanvasGroup>();
    // Measured from the screen's centre, the hub is at 120. The ribbon spans 35 to -115 and the
    // board -150 to -650, so both stay under the hub and clear of each other.
    auto* ribbon = ui::Panel(root, "Ribbon", ui::Frame::At(ui::anchors::Center, {1060, 150}, {0, -40}),
                             {.fill = {Color::FromBytes(236, 40, 80), Color::FromBytes(150, 10, 44)},
                              .radius = 20,
                              .outlineWidth = 5,
                              .outlineColor = Gold});
    // The title has a holder of its own beside the ribbon instead of being its child, so the alert
    // can move the two independently.
    auto* titleHolder = ui::Box("TitleHolder", root, ui::Frame::At(ui::anchors::Center, {1000, 150}, {0, -40}));
    // The alert turns the title's shine on while it is open.
    AddShine(ui::Label(titleHolder, "Title", ui::Frame::Fill(), "YOU WON!",
                       {.size = 90, .color = Gold, .bold = true, .shadow = Color(0, 0, 0, 0.6f)}));
    auto* boardHolder = ui::Box("BoardHolder", root, ui::Frame::At(ui::anchors::Center, {900, 500}, {0, -400}));
    auto* board = ui::Panel(boardHolder, "Board", ui::Frame::Fill(), Plate(44));
    auto* inner = board->gameObject()->AddComponent<engine::CanvasGroup>();
    ui::Label(board->transform(), "Caption", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 50}, 70),
              "Bonus wheel prize", {.size = 46, .color = Cream});
    auto* reward = ui::Label(board->transform(), "Reward", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 140}, 150), "",
                             {.size = 110, .color = Gold, .bold = true, .minSize = 50, .shadow = Color(0, 0, 0, 0.6f)});
    reward->spriteSet(CoinSprites());
    auto* layout = ui::Box("Layout", board->transform(), ui::Frame::Stretch(ui::anchors::BottomStretch, {.left = 50, .right = 50, .bottom = 50}, 130));
    // Must come before the buttons, whose actions refer to it.
    auto* alert = root->gameObject()->AddComponent<RCLobbyWheelAlert>();
    TapSound(ui::Button(layout, "Collect", ui::Frame::Stretch(ui::anchors::LeftStretch, {}, 380), "COLLECT",
                        On(alert, [](RCLobbyWheelAlert& a) { a.OnCollect(); }), GreenButton(50)));
    TapSound(ui::Button(layout, "Double", ui::Frame::Stretch(ui::anchors::RightStretch, {}, 380), "DOUBLE",
                        On(alert, [](RCLobbyWheelAlert& a) { a.OnDouble(); }), GoldButton(50)));
    // Takes the same right-hand place as "Double", so only one of the two can be reached at a
    // time. The row is 900 - 100 = 800 wide; two buttons of 380 leave a gap of 40.
    TapSound(ui::Button(layout, "Share", ui::Frame::Stretch(ui::anchors::RightStretch, {}, 380), "SHARE",
                        On(alert, [](RCLobbyWheelAlert& a) { a.OnShare(); }), GoldButton(50)));
    alert->fireworks = art::CoinParticle();
    alert->ribbon = engine::RectTransform::Of(ribbon->gameObject());
    alert->title = titleHolder;
    alert->board = boardHolder;
    alert->canvas = group;
    alert->innerCanvas = inner;
    alert->coinPanel = bank;
    alert->rewardLabel = reward;
    alert->mainWheel = wheel;
    return alert;
}

} // namespace

// Puts the whole lobby together. On the main canvas the build order is also the drawing order, so
// the background comes first and the drop-down menu last. The order also follows the pointers
// handed on: the bank before the rewards and the store, the lobby before the tiles, the settings
// before the menu, the wheel before its alert.
void BuildLobbyScene(engine::Scene&)
{
    // The sound manager may be absent; the lobby is then built without choosing any music.
    if (RCSoundManager* sounds = RCSoundManager::instance.get())
        sounds->SceneMusic(MusicFor(GameLobbyScene));
    auto* canvas = ui::Canvas("Canvas")->transform();
    ui::Panel(canvas, "Background", ui::Frame::Fill(),
              {.fill = {Color::FromBytes(60, 24, 96), Night}, .radius = 0});
    ui::Image(canvas, "Glow", ui::Frame::At(ui::anchors::Top, {1400, 1000}, {0, 200}),
              ui::DrawnSprite::RadialGradient(256, 256, Color(1, 0.6f, 0.9f, 0.22f), Color(1, 0.6f, 0.9f, 0)), false)
        ->raycastTarget(false);

    auto* bar = ui::Panel(canvas, "Top", ui::Frame::Stretch(ui::anchors::TopStretch, {}, 170),
                          {.fill = {Color::FromBytes(110, 40, 150), Color::FromBytes(60, 18, 96)},
                           .radius = 0,
                           .shadowColor = Color(0, 0, 0, 0.45f)})->transform();
    ui::ColorBox(bar, "Edge", ui::Frame::Stretch(ui::anchors::BottomStretch, {}, 6), Gold)->raycastTarget(false);
    RCBankCoinPanel* bank = BuildBank(bar);

    // Starts 25 below the 170-high top bar. Its height of 290 holds the two plates of 280.
    auto* rewards = ui::Box("Rewards", canvas, ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 195}, 290));
    RCLobbyWheel* wheelButton = BuildWheelButton(rewards);
    BuildPresent(rewards, bank);

    // The lobby component lives on an object outside the canvases, as it draws nothing itself. The
    // wheel is given to it further down.
    auto* lobby = engine::GameObject::Create("Lobby")->AddComponent<RCGameLobby>();
    BuildTiles(canvas, lobby);
    BuildDailyReward(canvas, bank);

    RCSettingsPanel* settings = nullptr;
    {
        // The modal panel lies over the whole lobby on a canvas of its own.
        auto* modal = ui::Canvas("SettingsCanvas", {.sortingOrder = 30})->transform();
        settings = BuildSettingsPanel(modal);
    }
    BuildMenu(canvas, bar, settings);

    RCBonusWheel* wheel = BuildWheelPanel();
    wheel->alert = BuildWheelAlert(bank, wheel);
    lobby->wheel = wheel;

    {
        // Over the lobby and its alerts, under the settings panel.
        auto* storeCanvas = ui::Canvas("StoreCanvas", {.sortingOrder = 25})->transform();
        RCGameStore* store = BuildCoinStore(storeCanvas, bank, LobbyStore());
        engine::Ref<RCGameStore> storeRef(store);
        // The bank's button gets its click only now that the store exists. The lookup is used
        // without a test, so BuildBank must keep putting a Button on the bank's object.
        bank->GetComponent<engine::Button>()->onClick.Subscribe(store, [storeRef] {
            if (RCGameStore* s = storeRef.get())
                s->Appear();
        });
    }

    engine::Ref<RCGameLobby> lobbyRef(lobby);
    // Joins the plate to the lobby in the same way. The click goes to the lobby's OnWheel and not
    // straight to the wheel panel, which the lobby holds in `wheel`.
    wheelButton->gameObject()->GetComponent<engine::Button>()->onClick.Subscribe(lobby, [lobbyRef] {
        if (auto* l = lobbyRef.get())
            l->OnWheel();
    });
}

// Registers the lobby and the three loading screens by name; nothing is built until a scene is
// loaded. This has to run before the first of them is asked for. The machine scenes themselves are
// not registered here.
void RegisterLobbyScenes()
{
    engine::SceneManager::AddScene(GameLobbyScene, BuildLobbyScene);
    engine::SceneManager::AddScene(CrownLoadingScene, BuildCrownLoadingScene);
    engine::SceneManager::AddScene(LuckyFarmLoadingScene, BuildLuckyFarmLoadingScene);
    engine::SceneManager::AddScene(ZombielandLoadingScene, BuildZombielandLoadingScene);
}

} // namespace content
