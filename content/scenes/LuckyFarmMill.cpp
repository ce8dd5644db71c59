/*
 * Draws the mill bonus and builds its objects: a fixed wheel of segments, a hub with arrows that
 * turns over it, the totals, the spin button and two alerts. One RCLFBGMillTable drives it, and
 * its segment order decides the wedges, the icons and the rewards, so DrawWheel and SegmentAngle
 * must agree on where segment 0 lies. MillArtAhead requests the same sprites and icon sizes as the
 * builders. The build order is mill, bonus game, alerts, because each points at the one before;
 * the game gets its win alert last.
 */
#include "content/scenes/LuckyFarmMill.h"

#include "content/art/ArtCache.h"
#include "content/art/CrownArt.h"
#include "content/art/Paint.h"
#include "content/scenes/AlertBuilder.h"
#include "uikit/Kit.h"

#include "Bonus/RCLFBGAlertBoard.h"
#include "Bonus/RCLFBGArrow.h"
#include "Bonus/RCLFBGMill.h"
#include "Bonus/RCLFBGReward.h"
#include "Bonus/RCLFBGStartAlert.h"
#include "Bonus/RCLFBSWinAlert.h"
#include "Bonus/RCLFBonusGame.h"
#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCButtonTap.h"
#include "Slots/RCReels.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <tuple>

namespace content {

namespace {

namespace ui = uikit;
using engine::Color;
using engine::Vector2;

constexpr int WheelSize = 900;            // the wheel's texture and box, in reference pixels
// Half of WheelSize, so the disc just touches the edges of its texture; a larger radius would be
// cut off there. Measured from the same centre, the dark well ends at 112 + 6 = 118, the wedges at
// 450 - 34 = 416 and the rim at 450.
constexpr float WheelRadius = 450;
constexpr float RimWidth = 34;
constexpr float HubRadius = 112;
constexpr float SegmentRadius = 318;      // where a segment's node (icon and caption) sits
constexpr float ArrowBase = 104;          // arrows start at the hub's edge...
// Also the width of the arrow's texture. The tip of the box ends at 104 + 162 = 266 from the
// centre, short of the segment nodes' centres at 318.
constexpr float ArrowLength = 162;        // ...and point out towards the icons
constexpr float FirstSegmentAngle = 90;   // segment 0 at the top
constexpr float ArrowZero = -8;           // the stop rule's 8 degrees, taken back

const Color Cream = Color::FromBytes(255, 246, 220);
const Color Straw = Color::FromBytes(255, 214, 90);
const Color Bark = Color::FromBytes(92, 52, 22);
const ui::PanelStyle Plate{.fill = {Color::FromBytes(122, 74, 34), Color::FromBytes(78, 44, 18)},
                           .radius = 26,
                           .outlineWidth = 5,
                           .outlineColor = Straw,
                           .shadowColor = Color(0, 0, 0, 0.45f)};

ui::ButtonStyle RoundButton(Color top, Color bottom, int captionSize = 52)
{
    return {.face = {.fill = {top, bottom}, .radius = 40, .outlineWidth = 5, .outlineColor = Cream,
                     .shadowColor = Color(0, 0, 0, 0.5f)},
            .caption = {.size = captionSize, .bold = true, .shadow = Color(0, 0, 0, 0.6f)}};
}
// Globals in one file are initialised from top to bottom, so these styles must stay below Cream,
// which RoundButton reads, and above FarmAlert, which copies them.
const ui::ButtonStyle GreenButton = RoundButton(Color::FromBytes(120, 214, 70), Color::FromBytes(36, 120, 30));
const ui::ButtonStyle GoldButton = RoundButton(Color::FromBytes(255, 220, 110), Color::FromBytes(200, 120, 20));

engine::Transform* T(engine::Component* c) { return c->transform(); }

// The smallest size is half the asked one by integer division, so a caption of 28 gets a minSize
// of 14 and the big 92 values get 46.
engine::Text* Caption(engine::Transform* parent, std::string name, const ui::Frame& frame, std::string text, int size,
                      Color color = Cream)
{
    return ui::Label(parent, std::move(name), frame, std::move(text),
                     {.size = size, .color = color, .bold = true, .minSize = size / 2, .shadow = Color(0, 0, 0, 0.65f)});
}

void Tap(engine::Button* button) { button->gameObject()->AddComponent<RCButtonTap>(); }

// Runs `action` on the target at each click. The handler keeps a Ref instead of the raw pointer
// and looks it up every time, so a click that comes after the target has gone does nothing. Inside
// this template T is the type parameter and hides the helper function T().
template <typename T, typename F> void OnClick(engine::Button* button, T* target, F action)
{
    engine::Ref<T> self(target);
    button->onClick += [self, action] {
        if (T* t = self.get())
            action(*t);
    };
}

// Brings the mill to life while it waits for the player: the shown arrows breathe and glow and
// the hint by the spin button pulses; all of it rests while the hub turns.
class MillDecorations final : public engine::Behaviour {
public:
    engine::Ref<RCLFBonusGame> game;
    engine::Ref<engine::GameObject> hint;

protected:
    // Polls the game once a frame instead of being told of changes. With no game or no mill it
    // leaves before touching anything, so the hint and the arrows keep their last state.
    void Update() override
    {
        RCLFBonusGame* g = game.get();
        RCLFBGMill* m = g ? g->mill.get() : nullptr;
        if (!m)
            return;
        // The player can act only when the bonus is active, the hub is at rest and a mill spin is
        // left; if one of the three fails, the arrows and the hint are told to rest.
        const bool waiting = g->active() && !g->running() && g->millSpins() > 0;
        // Arrows are told their state on every frame, not just on a change, so one that is
        // switched on in the middle of the bonus joins in on the next update. Hidden arrows are
        // skipped.
        for (const auto& arrow : m->arrows)
            if (engine::GameObject* object = arrow.get(); object && object->activeSelf())
                if (auto* a = object->GetComponent<RCLFBGArrow>())
                    a->animate(waiting);
        // The tutorial and the hint are touched only when the state flips, so the tutorial
        // animation is not started again on each frame.
        if (waiting != _hinting) {
            _hinting = waiting;
            g->AnimateTutorial(waiting);
            if (engine::GameObject* h = hint.get())
                h->SetActive(waiting);
        }
    }

private:
    // Starts false to match the hint, which the builder leaves inactive. If the two began
    // differently, the hint would stay wrong until the first flip.
    bool _hinting = false;
};

// ---- What each segment looks like --------------------------------------------------------------

struct SegmentLook {
    const char* emoji;
    const char* caption;
    Color colour;
};

// Gives a reward type its icon, caption and wedge colour, used by the drawn wheel, by the segment
// nodes and by the art made ahead. The captions are fixed text, so a reward whose amount changes
// needs its caption changed here too.
SegmentLook LookOf(RCLFBGRewardTypes type)
{
    const Color coins = Color::FromBytes(246, 178, 44);
    const Color spins = Color::FromBytes(92, 178, 70);
    const Color multiplier = Color::FromBytes(214, 84, 60);
    const Color mill = Color::FromBytes(70, 140, 210);
    // There is no default case, so a compiler with switch warnings on can point out a new reward
    // type that has no look yet. At run time such a value falls through to the grey question mark
    // below.
    switch (type) {
    case RCLFBGRewardTypes::Coins_500: return {"\U0001F4B0", "500", coins};
    case RCLFBGRewardTypes::Coins_1000: return {"\U0001F4B0", "1000", coins};
    case RCLFBGRewardTypes::Coins_2000: return {"\U0001F4B0", "2000", coins};
    case RCLFBGRewardTypes::Coins_3000: return {"\U0001F4B0", "3000", coins};
    case RCLFBGRewardTypes::FreeSpins_2: return {"\U0001F340", "+2 FREE", spins};
    case RCLFBGRewardTypes::FreeSpins_5: return {"\U0001F340", "+5 FREE", spins};
    case RCLFBGRewardTypes::FreeSpins_10: return {"\U0001F340", "+10 FREE", spins};
    case RCLFBGRewardTypes::Multiplier_1: return {"\u26A1", "X +1", multiplier};
    case RCLFBGRewardTypes::Multiplier_2: return {"\u26A1", "X +2", multiplier};
    case RCLFBGRewardTypes::MillSpins_1: return {"\U0001F504", "+1 SPIN", mill};
    case RCLFBGRewardTypes::MillArrow_1: return {"\U0001F3F9", "+1 ARROW", mill};
    case RCLFBGRewardTypes::ExpandWild: return {"\U0001F69C", "WILD", Color::FromBytes(160, 96, 200)};
    }
    return {"\u2753", "?", Color::FromBytes(128, 128, 128)};
}

// Blends each channel, alpha included: t = 0 gives a and t = 1 gives b. t is not clamped, so
// callers keep it between 0 and 1.
Color Mix(Color a, Color b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t}; }

// ---- Drawn art --------------------------------------------------------------------------------

// The wheel: a wedge per segment in its reward's colour, lighter towards the rim, dark seams
// between the wedges, a wooden rim with bolts and a dark well where the hub sits.
Image DrawWheel(const std::vector<RCLFBGRewardTypes>& segments);

std::shared_ptr<engine::Sprite> WheelSprite(const std::vector<RCLFBGRewardTypes>& segments)
{
    // The key lists the types in wheel order, for example "wheel:0:4:4" for types numbered 0, 4
    // and 4, so another order or another set gets its own picture. Colours and sizes are not part
    // of the key.
    std::string key = "wheel";
    for (RCLFBGRewardTypes type : segments)
        key += ":" + std::to_string(static_cast<int>(type));
    return art::KeptSprite("mill", key, "MillWheel", [&] { return DrawWheel(segments); });
}

// Colours the disc pixel by pixel from its distance and angle to the centre, then adds the bolts
// on top. The list must hold at least one segment, because its size divides the circle and bounds
// the index.
Image DrawWheel(const std::vector<RCLFBGRewardTypes>& segments)
{
    const int n = static_cast<int>(segments.size());
    const float step = 360.0f / static_cast<float>(n);
    Image image(WheelSize, WheelSize);
    const float c = WheelSize / 2.0f;
    for (int y = 0; y < WheelSize; ++y)
        for (int x = 0; x < WheelSize; ++x) {
            // Measured from the middle of the pixel, with dy turned to point up although image
            // rows run down. Angles therefore grow counterclockwise, as they do in SegmentAngle
            // and Polar.
            const float dx = static_cast<float>(x) + 0.5f - c;
            const float dy = c - (static_cast<float>(y) + 0.5f);
            const float r = std::hypot(dx, dy);
            // A one pixel soft edge: a pixel at r = 449.6 gets a coverage of 0.4, one at 449 or
            // less gets 1, and those from 450 outwards are left untouched.
            const float coverage = std::clamp(WheelRadius - r, 0.0f, 1.0f);
            if (coverage <= 0)
                continue;
            Color colour;
            // The rim is tested first, then the well, and what remains between 118 and 416 belongs
            // to the wedges.
            if (r > WheelRadius - RimWidth) {
                // Wood, with a grain that follows the rim and a bolt at every seam.
                const float grain = 0.5f + 0.5f * std::sin(r * 0.9f) * 0.4f;
                colour = Mix(Color::FromBytes(150, 92, 40), Color::FromBytes(96, 56, 22), grain);
                // Distance to the nearer side of the rim, so both its inner and its outer border
                // get a dark line three pixels wide: r = 418 gives min(2, 32) = 2 and is drawn in
                // Bark.
                const float edge = std::min(r - (WheelRadius - RimWidth), WheelRadius - r);
                if (edge < 3)
                    colour = Bark;
            } else if (r < HubRadius + 6) {
                colour = Color::FromBytes(50, 30, 12);
            } else {
                // Turns the angle so that 0 is the leading edge of segment 0, half a step before
                // its middle. With 12 segments the step is 30: straight up is 90 - 90 + 15 = 15,
                // the middle of wedge 0, and 120 degrees gives 45, the middle of wedge 1.
                float a = std::atan2(dy, dx) * 180.0f / std::numbers::pi_v<float> - FirstSegmentAngle + step / 2;
                // atan2 gives -180 to 180, so the shifted angle can be negative, and fmod keeps
                // that sign. With 12 segments, -180 becomes -255 and then 105, which is wedge 3 on
                // the left.
                a = std::fmod(a, 360.0f);
                if (a < 0)
                    a += 360.0f;
                // Adding 360 to a tiny negative angle can round to exactly 360, which would give
                // index n; the min keeps such a pixel in the last wedge.
                const int k = std::min(static_cast<int>(a / step), n - 1);
                const SegmentLook look = LookOf(segments[static_cast<std::size_t>(k)]);
                // Runs from about 0.02 at the edge of the well to 1 at the rim, so each wedge goes
                // from a darkened to a lightened version of its colour; r = 264 is halfway.
                const float t = (r - HubRadius) / (WheelRadius - RimWidth - HubRadius);
                colour = Mix(Mix(look.colour, Color::black(), 0.25f), Mix(look.colour, Color::white(), 0.3f), t);
                // Every second wedge is a little darker, which helps to tell apart two neighbours
                // with the same reward.
                if (k % 2)
                    colour = Mix(colour, Color::black(), 0.08f);
                // Seams: the distance to the nearest wedge edge, in pixels.
                const float within = a - static_cast<float>(k) * step;
                // Degrees become arc length by multiplying with the radius, so a seam is equally
                // wide near the hub and near the rim. At r = 318 one degree is about 5.6 pixels; a
                // fixed angle would give seams that widen outwards.
                const float seam = std::min(within, step - within) * std::numbers::pi_v<float> / 180.0f * r;
                // Bark at the very edge, fading into the wedge colour over 2.5 pixels on either
                // side.
                if (seam < 2.5f)
                    colour = Mix(Bark, colour, seam / 2.5f);
            }
            // Coverage becomes the alpha, and the colour is multiplied by it before it is stored,
            // so half covered edge pixels do not carry full-strength colour.
            colour.a = coverage;
            image.at(x, y) = Image::Premultiply(colour);
        }
    // Bolts on the rim, one per seam.
    for (int k = 0; k < n; ++k) {
        // Half a step past the middle of segment k is the seam after it: with 12 segments, bolt 0
        // sits at 90 + 15 = 105 degrees. Bolts come after the pixel loop, which would otherwise
        // paint over them.
        const float a = (FirstSegmentAngle + (static_cast<float>(k) + 0.5f) * step) * std::numbers::pi_v<float> / 180.0f;
        // The middle of the rim is at 450 - 17 = 433, so a bolt of radius 8 covers 425 to 441 and
        // stays on the wood.
        const float bx = c + std::cos(a) * (WheelRadius - RimWidth / 2);
        const float by = c - std::sin(a) * (WheelRadius - RimWidth / 2);
        paint::FillShape(image, paint::Circle(bx, by, 8), Fill(Color::FromBytes(255, 226, 140), Color::FromBytes(170, 120, 40)),
                         by - 8, by + 8);
    }
    return image;
}

// The hub: four sails of a windmill on a round cap, so that its turning shows.
std::shared_ptr<engine::Sprite> HubSprite()
{
    return art::KeptSprite("mill", "hub", "MillHub", [] {
        const int size = 260;
        Image image(size, size);
        const float c = size / 2.0f;
        for (int i = 0; i < 4; ++i) {
            // Sails are a quarter turn apart and start 0.35 radians, about 20 degrees, off the
            // axes. The cap is painted after them, to cover the place where they meet.
            const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 2 + 0.35f;
            const Vector2 tip{c + std::cos(a) * 118, c - std::sin(a) * 118};
            paint::FillShape(image, paint::Stroke({{c, c}, tip}, 30), Fill(Color::FromBytes(250, 240, 215)));
            paint::StrokeShape(image, paint::Stroke({{c, c}, tip}, 30), 3, Bark);
        }
        paint::FillShape(image, paint::Circle(c, c, 46), Fill(Color::FromBytes(200, 60, 40), Color::FromBytes(120, 24, 16)),
                         c - 46, c + 46);
        paint::StrokeShape(image, paint::Circle(c, c, 46), 5, Straw);
        return image;
    });
}

// An arrow pointing right (+x), its base on the left edge.
std::shared_ptr<engine::Sprite> ArrowSprite()
{
    return art::KeptSprite("mill", "arrow", "MillArrow", [] {
        const int w = static_cast<int>(ArrowLength), h = 64;
        Image image(w, h);
        const float cy = h / 2.0f;
        // The shaft ends at x = 122, inside the head that begins at x = 108, so the two shapes
        // overlap and their union has no gap.
        const paint::Distance shaft = paint::Stroke({{8, cy}, {w - 40.0f, cy}}, 18);
        const paint::Distance head = [=](float x, float y) {
            // A triangle from (w - 54, 4) (w - 54, h - 4) to the tip (w - 3, cy).
            const float tipX = static_cast<float>(w) - 3, baseX = static_cast<float>(w) - 54;
            const float dxBase = baseX - x;
            const float slope = (cy - 4) / (tipX - baseX);
            const float half = (tipX - x) * slope;
            // Negative inside the triangle: the point must be right of the base and within the
            // half height, which shrinks from 28 at the base to 0 at the tip. For (130, 32) this
            // is max(-22, -15.9) / 1.14, about -14. The division turns the vertical gap to a
            // slanted side into a true distance, which keeps the outline even there.
            return std::max(dxBase, std::fabs(y - cy) - half) / std::sqrt(1 + slope * slope);
        };
        // The smaller of two distances is the union of the shapes, so the glow, the fill and the
        // outline follow one silhouette without a line between shaft and head.
        const paint::Distance arrow = [=](float x, float y) { return std::min(shaft(x, y), head(x, y)); };
        paint::Glow(image, arrow, 5, Color(0, 0, 0, 0.6f));
        paint::FillShape(image, arrow, Fill(Color::FromBytes(255, 236, 120), Color::FromBytes(226, 140, 20)));
        paint::StrokeShape(image, arrow, 3, Bark);
        return image;
    });
}

// ---- The alerts -----------------------------------------------------------------------------

const AlertStyle FarmAlert{
    .ribbon = {.fill = {Color::FromBytes(120, 200, 70), Color::FromBytes(40, 120, 30)},
               .radius = 30,
               .outlineWidth = 5,
               .outlineColor = Straw,
               .shadowColor = Color(0, 0, 0, 0.5f)},
    .title = {.size = 84, .color = Color::FromBytes(255, 244, 170), .bold = true, .minSize = 40,
              .shadow = Color(0.1f, 0.2f, 0, 0.9f)},
    .board = {.fill = {Color::FromBytes(140, 88, 40), Color::FromBytes(84, 46, 18)},
              .radius = 44,
              .outlineWidth = 6,
              .outlineColor = Straw,
              .shadowColor = Color(0, 0, 0, 0.5f),
              .shadowOffset = {0, -14}},
    .plate = Plate,
    .plateY = -90,
    .main = GreenButton,
    .twice = GoldButton,
    .share = RoundButton(Color::FromBytes(90, 160, 255), Color::FromBytes(30, 70, 180), 44)};

// Builds the alert that opens the bonus; its one button runs OnStart. It hangs under the canvas
// and not under the bonus panel, so the panel's own state does not govern it.
RCLFBGStartAlert* StartAlert(engine::Transform* canvas, RCLFBonusGame* game)
{
    const AlertParts parts = BuildAlert(canvas, "MillStartAlert", "MILL BONUS!", {900, 560}, FarmAlert, {.button = "START"});
    auto* b = T(parts.board);
    ui::Image(b, "Mill", ui::Frame::At(ui::anchors::Top, {150, 150}, {0, -40}), art::Icon("\U0001F33B", 150));
    Caption(b, "Text", ui::Frame::Stretch(ui::anchors::TopStretch, {.left = 50, .right = 50, .top = 200}, 150),
            "Spin the mill!\nEvery arrow wins what it points at.", 40);
    auto* alert = parts.root->gameObject()->AddComponentWith<RCLFBGStartAlert>([&](RCLFBGStartAlert& a) {
        WireAlert(a, parts, art::CoinParticle());
        a.bonusGame = game;
    });
    WireAlertButtons(alert, parts, [](RCLFBGStartAlert& a) { a.OnStart(); });
    return alert;
}

// Builds the alert that closes the bonus, with the coin reward and up to three plates beside each
// other. The plates and their labels go to the board script, the bank, game and reels to the alert
// itself, and the button runs OnCollect.
RCLFBSWinAlert* WinAlert(engine::Transform* canvas, RCLFBonusGame* game, RCBankCoinPanel* bank, RCReels* reels)
{
    const AlertParts parts = BuildAlert(canvas, "MillWinAlert", "MILL WIN!", {960, 780}, FarmAlert, {.reward = true});
    auto* b = T(parts.board);
    // What the bonus gives, side by side; a row keeps the ones shown centred.
    auto* row = ui::Box("Plates", b, ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 50}, 200));
    ui::Row(row, {.spacing = 30, .controlChildSize = false, .expand = false});
    // Makes one plate with a heading and a value and returns both, since the board script needs
    // the plate's object as well as its label.
    auto value = [&](const char* name, const char* heading, std::string text, Color colour) {
        auto* plate = ui::Panel(row, name, ui::Frame::At(ui::anchors::Center, {280, 200}), Plate);
        Caption(T(plate), "Heading", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 10}, 44), heading, 32, Straw);
        return std::pair{plate, Caption(T(plate), "Value", ui::Frame::Fill({.top = 54, .bottom = 10}), std::move(text), 92, colour)};
    };
    // Named pairs rather than structured bindings, which clang 14 cannot capture in the lambdas below.
    engine::Image *spins = nullptr, *multiplier = nullptr;
    engine::Text *spinsLabel = nullptr, *multiplierLabel = nullptr;
    std::tie(spins, spinsLabel) = value("FreeSpins", "FREE SPINS", "0", Cream);
    std::tie(multiplier, multiplierLabel) = value("Multiplier", "MULTIPLIER", "X0", Color::FromBytes(255, 170, 140));
    auto* wild = ui::Panel(row, "ExpandWild", ui::Frame::At(ui::anchors::Center, {280, 200}), Plate);
    Caption(T(wild), "Heading", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 10}, 44), "EXPANDING", 32, Straw);
    ui::Image(T(wild), "Icon", ui::Frame::Fill({.top = 56, .bottom = 12}), art::Icon("\U0001F69C", 128));
    auto* boardScript = parts.board->gameObject()->AddComponentWith<RCLFBGAlertBoard>([&](RCLFBGAlertBoard& board) {
        board.freeSpinsObject = spins->gameObject();
        board.freeSpinsLabel = spinsLabel;
        board.multiplierObject = multiplier->gameObject();
        board.multiplierLabel = multiplierLabel;
        board.expandWildObject = wild->gameObject();
    });
    auto* alert = parts.root->gameObject()->AddComponentWith<RCLFBSWinAlert>([&](RCLFBSWinAlert& a) {
        WireAlert(a, parts, art::CoinParticle());
        a.coinPanel = bank;
        a.rewardLabel = parts.reward;
        a.boardScript = boardScript;
        a.bonusGame = game;
        a.reels = reels;
    });
    WireAlertButtons(alert, parts, [](RCLFBSWinAlert& a) { a.OnCollect(); });
    return alert;
}

// Degrees run counterclockwise from the right, with y pointing up: Polar(90, 318) is (0, 318), the
// place of segment 0 at the top of the wheel.
Vector2 Polar(float degrees, float radius)
{
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    return {std::cos(a) * radius, std::sin(a) * radius};
}

} // namespace

// The middle of a segment, counted counterclockwise from the top: with 12 segments, segment 3 is
// at 90 + 3 * 30 = 180, on the left. DrawWheel places its wedges by the same rule, so a change
// here must be made there too.
float SegmentAngle(int segment, int segments)
{
    return FirstSegmentAngle + static_cast<float>(segment) * 360.0f / static_cast<float>(segments);
}

// The arrow's angle in the hub's own frame, before any turn. Arrow 0 is at -8 whatever the number
// of segments, and each further arrow is ArrowSpacing whole segments on, so all of them keep the
// same offset to the segments.
float ArrowAngle(int arrow, int segments)
{
    return ArrowZero + static_cast<float>(RCLFBGMill::ArrowSpacing * arrow) * 360.0f / static_cast<float>(segments);
}

void MillArtAhead(art::ArtJobs& jobs, const RCLFBGMillTable& mill)
{
    // Each job holds its own copy of the segments, so it does not depend on the caller's table
    // still being there when it runs.
    jobs.push_back([segments = mill.segments] {
        WheelSprite(segments);
        HubSprite();
        ArrowSprite();
    });
    jobs.push_back([segments = mill.segments] {
        for (RCLFBGRewardTypes type : segments)
            art::Icon(LookOf(type).emoji, 96);
        // The mill on its alert, the tractor of the wild, the totals' tractor, the tutorial's hand.
        art::Icon("\U0001F33B", 150);
        // These sizes must match the ones the builders ask for: an icon requested here at another
        // size would be work that the scene does not use.
        art::Icon("\U0001F69C", 128);
        art::Icon("\U0001F69C", 110);
        art::Icon("\U0001F446", 120);
    });
}

LuckyFarmBonus BuildLuckyFarmBonus(engine::Transform* canvas, const RCLFBGMillTable& table, RCBankCoinPanel* bank,
                                   RCReels* reels)
{
    // The table must have at least one segment, since both angle functions divide by this count.
    const int n = static_cast<int>(table.segments.size());
    auto* panelRect = ui::Box("MillBonus", canvas, ui::Frame::Fill());
    auto* panelObject = panelRect->gameObject();
    panelObject->AddComponent<engine::CanvasGroup>();
    ui::Panel(panelRect, "Backdrop", ui::Frame::Fill(),
              {.fill = {Color::FromBytes(120, 196, 240), Color::FromBytes(70, 150, 60)}, .radius = 0});
    Caption(panelRect, "Title", ui::Frame::At(ui::anchors::Top, {1000, 140}, {0, -70}), "LUCKY MILL", 96,
            Color::FromBytes(255, 240, 150));

    // The wheel and its segments stay put; the hub with the arrows turns over them.
    auto* wheel = ui::Image(panelRect, "Wheel", ui::Frame::At(ui::anchors::Center, {WheelSize, WheelSize}, {0, 210}),
                            WheelSprite(table.segments));
    std::vector<engine::Ref<RCLFBGReward>> rewards;
    for (int k = 0; k < n; ++k) {
        const RCLFBGRewardTypes type = table.segments[static_cast<std::size_t>(k)];
        const SegmentLook look = LookOf(type);
        // Segment nodes are children of the wheel and not of the hub, so the icons and captions
        // stay upright and in place while the arrows turn.
        auto* node = ui::Box("Segment" + std::to_string(k), T(wheel),
                             ui::Frame::At(ui::anchors::Center, {150, 150}, Polar(SegmentAngle(k, n), SegmentRadius)));
        ui::Image(node, "Icon", ui::Frame::At(ui::anchors::Center, {84, 84}, {0, 22}), art::Icon(look.emoji, 96));
        Caption(node, "Caption", ui::Frame::At(ui::anchors::Center, {150, 44}, {0, -42}), look.caption, 28);
        // Added in segment order, so the index in this list is the index of the segment in the
        // table.
        rewards.emplace_back(node->gameObject()->AddComponentWith<RCLFBGReward>([type](RCLFBGReward& r) { r.type = type; }));
    }

    // Has the same centre and size as the wheel, so positions given by Polar mean the same in both
    // and the hub turns around the wheel's middle.
    auto* hubRect = ui::Box("Mill", T(wheel), ui::Frame::At(ui::anchors::Center, {WheelSize, WheelSize}));
    std::vector<engine::Ref<engine::GameObject>> arrows;
    for (int i = 0; i < table.arrows; ++i) {
        const float angle = ArrowAngle(i, n);
        auto* arrow = ui::Box("Arrow" + std::to_string(i), hubRect,
                              ui::Frame::At(ui::anchors::Center, {ArrowLength, 64}, Polar(angle, ArrowBase)));
        // With the pivot in the middle of the left edge, the placed point is the arrow's base and
        // the rotation turns about it. Arrow 0 has its base at about (103, -14), and using the
        // same angle for place and rotation makes it point straight outwards.
        arrow->pivot({0, 0.5f});
        arrow->localEulerAngles({0, 0, angle});
        auto* glow = ui::Image(arrow, "Glow", ui::Frame::Fill({.left = -24, .right = -24, .top = -24, .bottom = -24}),
                               DrawnSprite::RadialGradient(128, 64, Color::white(), Color(1, 1, 1, 0), "ArrowGlow"), false);
        // Alpha 0, so the glow starts unseen; the arrow's script receives its object below.
        glow->color(Color(1.0f, 0.9504018f, 0, 0));
        ui::Image(arrow, "Pointer", ui::Frame::Fill(), ArrowSprite(), false);
        arrow->gameObject()->AddComponentWith<RCLFBGArrow>([glow](RCLFBGArrow& a) { a.glow = glow->gameObject(); });
        // Only arrow 0 shows until the bonus wins more.
        arrow->gameObject()->SetActive(i == 0);
        // Hidden arrows are listed too, so the mill knows all of them from the start and their
        // order matches their angles.
        arrows.emplace_back(arrow->gameObject());
    }
    ui::Image(hubRect, "Cap", ui::Frame::At(ui::anchors::Center, {260, 260}), HubSprite(), false);
    auto* mill = hubRect->gameObject()->AddComponentWith<RCLFBGMill>([&](RCLFBGMill& m) {
        m.arrows = arrows;
        m.rewards = rewards;
    });

    // The totals the mill has won, each shown once there is something in it.
    auto* totals = ui::Box("Totals", panelRect, ui::Frame::At(ui::anchors::Center, {1040, 170}, {0, -370}));
    ui::Row(totals, {.spacing = 24, .controlChildSize = false, .expand = false});
    auto total = [&](const char* name, const char* heading, std::string emoji) {
        auto* plate = ui::Panel(totals, name, ui::Frame::At(ui::anchors::Center, {240, 170}), Plate);
        Caption(T(plate), "Heading", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 8}, 40), heading, 28, Straw);
        if (!emoji.empty()) {
            ui::Image(T(plate), "Icon", ui::Frame::Fill({.top = 50, .bottom = 10}), art::Icon(emoji, 110));
            // The pair's type is spelled out because a lambda needs one return type: a bare
            // nullptr would deduce a different pair from the one returned below. This plate has no
            // label, so only its first member is used.
            return std::pair<engine::Image*, engine::Text*>{plate, nullptr};
        }
        return std::pair{plate, Caption(T(plate), "Value", ui::Frame::Fill({.top = 46, .bottom = 8}), "0", 64)};
    };
    // Named pairs rather than structured bindings, which clang 14 cannot capture in the lambda below.
    engine::Image *coinPlate = nullptr, *spinsPlate = nullptr, *multiplierPlate = nullptr, *wildPlate = nullptr;
    engine::Text *coinLabel = nullptr, *spinsLabel = nullptr, *multiplierLabel = nullptr;
    std::tie(coinPlate, coinLabel) = total("Coins", "COINS", "");
    std::tie(spinsPlate, spinsLabel) = total("FreeSpins", "FREE SPINS", "");
    std::tie(multiplierPlate, multiplierLabel) = total("Multiplier", "MULTIPLIER", "");
    wildPlate = total("ExpandWild", "WILD", "\U0001F69C").first;

    // The mill's own counters either side of the spin button.
    auto* spinsLeft = ui::Panel(panelRect, "MillSpins", ui::Frame::At(ui::anchors::Center, {260, 170}, {-360, -620}), Plate);
    // The counters start with texts that fit the fresh state: no spins yet, and one arrow, the
    // only one left active above.
    auto* millSpinLabel = Caption(T(spinsLeft), "Value", ui::Frame::Fill(ui::Insets::All(10)), "Mill \nSpins: 0", 40);
    auto* arrowsShown = ui::Panel(panelRect, "MillArrows", ui::Frame::At(ui::anchors::Center, {260, 170}, {360, -620}), Plate);
    auto* millArrowsLabel = Caption(T(arrowsShown), "Value", ui::Frame::Fill(ui::Insets::All(10)), "Mill \nArrows: 1", 40);
    auto* spin = ui::Button(panelRect, "Spin", ui::Frame::At(ui::anchors::Center, {360, 170}, {0, -620}), "SPIN", nullptr,
                            RoundButton(Color::FromBytes(255, 120, 60), Color::FromBytes(190, 40, 20), 72));
    Tap(spin);
    auto* hint = ui::Image(panelRect, "Tutorial", ui::Frame::At(ui::anchors::Center, {120, 120}, {150, -740}),
                           art::Icon("\U0001F446", 120));

    auto* game = panelObject->AddComponentWith<RCLFBonusGame>([&](RCLFBonusGame& g) {
        g.mill = mill;
        g.tutorial = hint->gameObject();
        g.coinLabel = coinLabel;
        g.coinEnable = coinPlate->gameObject();
        g.multiplierLabel = multiplierLabel;
        g.multilierEnable = multiplierPlate->gameObject();
        g.freeSpinsLabel = spinsLabel;
        g.freeSpinsEnable = spinsPlate->gameObject();
        g.millSpinLabel = millSpinLabel;
        g.millArrowsLabel = millArrowsLabel;
        g.expandWildObject = wildPlate->gameObject();
    });
    // Hidden only after the game has been handed their objects; the row centres whichever plates
    // are shown later.
    for (engine::Image* plate : {coinPlate, spinsPlate, multiplierPlate, wildPlate})
        plate->gameObject()->SetActive(false);
    hint->gameObject()->SetActive(false);
    panelObject->AddComponentWith<MillDecorations>([&](MillDecorations& d) {
        d.game = game;
        d.hint = hint->gameObject();
    });
    OnClick(spin, game, [](RCLFBonusGame& g) { g.OnSpin(); });

    LuckyFarmBonus bonus;
    bonus.bonusGame = game;
    bonus.startAlert = StartAlert(canvas, game);
    bonus.winAlert = WinAlert(canvas, game, bank, reels);
    // The alerts need the game when they are built and the game needs the win alert, so this last
    // link closes the circle once both exist.
    game->alert = bonus.winAlert;
    return bonus;
}

} // namespace content
