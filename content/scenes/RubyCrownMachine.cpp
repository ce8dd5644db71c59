/*
 * Supplies what sets the Ruby Crown machine apart from the shared builder: a struct of type names,
 * colours and static functions with which the Register, Build and ArtAheadOf templates are
 * instantiated. Its bonus reads nothing from the machine table and consists of one alert.
 * BuildBonus ties that alert and the reels to one another, and Decorate adds the pillars and the
 * title's free-game plate. The art asked for ahead has to match what those steps draw.
 */
#include "content/scenes/MachineBuilder.h"

#include "Bonus/RCLFBGAlertBoard.h"
#include "Bonus/RCRCWinAlert.h"
#include "Slots/RCRCBlock.h"
#include "Slots/RCRCFreeGameInterface.h"

namespace content::machine {

namespace {

// Ruby Crown's bonus: an alert with the free spins, their multiplier and the bonus coins.
RCRCWinAlert* RubyWinAlert(engine::Transform* canvas, RCBankCoinPanel* bank, const Palette& p)
{
    const AlertParts parts = AlertLayout(canvas, "WinAlert", "RUBY BONUS!", {940, 660}, true, p);
    auto* b = T(parts.board);
    // The label lies inside a box of its own, and it is that box which has to move, so the new
    // frame goes to the label's parent and not to the label.
    ui::Apply(engine::RectTransform::Of(parts.reward->transform()->parent()->gameObject()),
              ui::Frame::At(ui::anchors::Center, {560, 120}, {0, -50}));
    // The board of what the bonus gives: free spins and their multiplier.
    auto* spins = ui::Panel(b, "FreeSpins", ui::Frame::At(ui::anchors::Top, {400, 200}, {-210, -50}), p.Plate());
    // The heading takes 10 to 54 from the plate's top (10 + 44), and the value's top inset of 54
    // starts where it ends; change one and the other has to follow.
    Caption(T(spins), "Heading", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 10}, 44), "FREE SPINS", 34, p.rim);
    auto* spinsLabel = Caption(T(spins), "Value", ui::Frame::Fill({.top = 54, .bottom = 10}), "0", 96, p.text);
    // Placed at +210 against the other plate's -210: the distance of 420 less the width of 400
    // leaves a gap of 20.
    auto* multiplier = ui::Panel(b, "Multiplier", ui::Frame::At(ui::anchors::Top, {400, 200}, {210, -50}), p.Plate());
    Caption(T(multiplier), "Heading", ui::Frame::Stretch(ui::anchors::TopStretch, {.top = 10}, 44), "MULTIPLIER", 34, p.rim);
    auto* multiplierLabel = Caption(T(multiplier), "Value", ui::Frame::Fill({.top = 54, .bottom = 10}), "X0", 96,
                                    Color::FromBytes(150, 255, 160));
    // The script is given the plates as well as their labels, so it can address a whole plate and
    // not just its number. It is made before the alert because the alert keeps a pointer to it.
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

// A decorative ruby pillar beside the reels with a glint running up and down it.
void Pillar(engine::Transform* parent, std::string name, float x, const Palette& p)
{
    auto* pillar = ui::Panel(parent, name, ui::Frame::At(ui::anchors::Center, {40, ReelWindow.y + 20}, {x, 0}),
                             {.fill = {Color::FromBytes(250, 70, 110), Color::FromBytes(120, 6, 40)},
                              .radius = 20,
                              .outlineWidth = 3,
                              .outlineColor = p.rim});
    // Clips the glint to the pillar, which it overshoots at the ends of its run.
    pillar->gameObject()->AddComponent<engine::RectMask2D>();
    // The glint starts out of sight. Its centre is 100 above the window's half height and it is
    // 180 high, so its lower edge is at half height + 10, just where the pillar, 20 higher than
    // the window, ends.
    auto* glint = ui::Image(T(pillar), "Blick", ui::Frame::At(ui::anchors::Center, {40, 180}, {0, ReelWindow.y / 2 + 100}),
                            art::Glint(40, 180), false);
    glint->raycastTarget(false);
    pillar->gameObject()->AddComponentWith<RCRCBlock>([&](RCRCBlock& block) { block.blick = glint->gameObject(); });
}

// The type names choose the classes the shared templates work with. BonusTable is also the type
// ReadBonus returns and BuildBonus and ArtAhead accept, so the three change together;
// std::monostate stands for a bonus without data.
struct RubyCrown {
    using Reels = RCRCReels;
    using TopPanel = RCRCTopPanel;
    using Info = RCInfo;
    using BottomPanel = RCRCBottomPanel;
    using FreeGamePanel = RCRCFreeGamePanel;
    using Symbol = RCRCSymbol;
    using Gamble = RCRCGamble;
    using BonusTable = std::monostate;

    static const MachineTheme& Theme()
    {
        // Built once, on the first call. The language guards that first call between threads,
        // which matters because the art job below may call Theme() from a painter's thread. The
        // named fields have to stay in the order in which MachineTheme and Palette declare them.
        static const MachineTheme theme{
            .scene = CrownSlotsScene,
            .loadingScene = CrownLoadingScene,
            .name = "Ruby Crown",
            .art = art::RubyCrownArt(),
            .palette = {.rim = Color::FromBytes(255, 206, 84),
                        .text = Color::FromBytes(255, 240, 205),
                        .topBar = {Color::FromBytes(120, 16, 48), Color::FromBytes(54, 4, 22)},
                        .bottomBar = {Color::FromBytes(90, 10, 38), Color::FromBytes(36, 2, 16)},
                        .plate = {Color::FromBytes(60, 6, 26), Color::FromBytes(30, 2, 12)},
                        .board = {Color::FromBytes(96, 20, 70), Color::FromBytes(40, 6, 30)},
                        .ribbon = {Color::FromBytes(235, 50, 90), Color::FromBytes(140, 8, 44)},
                        .frame = {Color::FromBytes(255, 214, 110), Color::FromBytes(170, 100, 16)},
                        .frameOutline = Color::FromBytes(255, 246, 210),
                        .reelWindow = {Color::FromBytes(40, 8, 40), Color::FromBytes(14, 2, 14)},
                        .divider = Color(1, 0.8f, 0.5f, 0.12f),
                        .button = Color::FromBytes(230, 50, 80),
                        .buttonDark = Color::FromBytes(130, 10, 40),
                        .titleShadow = Color(0.3f, 0, 0.05f, 0.9f)},
            .scatterNote = "8, 12 or 15 free spins\nwith wins x2 or x3, and 1000, 2500 or 5000 coins",
            .bonus = "free spins",
        };
        return theme;
    }
    static BonusTable ReadBonus(const RCMachineTable&, const std::string&) { return {}; }
    static void BuildBonus(engine::Transform* canvas, const BonusTable&, RCBankCoinPanel* bank, Reels* reels)
    {
        RCRCWinAlert* alert = RubyWinAlert(canvas, bank, Theme().palette);
        // The link runs both ways: the reels need the alert and the alert needs the reels. Neither
        // pointer is set anywhere else in the theme.
        alert->reels = reels;
        reels->alert = alert;
    }
    static void ArtAhead(art::ArtJobs& jobs, const RCMachineTable&, const BonusTable&)
    {
        // The sizes repeat those in Pillar and Decorate. If they drift apart, the job draws
        // pictures the build does not ask for, and the build has to get its own. The job captures
        // nothing, so it does not depend on the tables outliving this call.
        jobs.push_back([] {
            art::Glint(40, 180);
            art::TitlePlate(true, 760, 110, Theme().art);
        });
    }
    static void Decorate(engine::Transform* frame, engine::Image* title, Reels* reels)
    {
        const Palette& p = Theme().palette;
        // The pillar is 40 wide and centred 34 outside the window's edge, so 14 stay free between
        // them.
        Pillar(frame, "BlockLeft", -(ReelWindow.x / 2 + 34), p);
        Pillar(frame, "BlockRight", ReelWindow.x / 2 + 34, p);
        title->gameObject()->AddComponentWith<RCRCFreeGameInterface>([&](RCRCFreeGameInterface& i) {
            i.freeGameSprite = art::TitlePlate(true, 760, 110, Theme().art);
            i.reels = reels;
        });
    }
};

} // namespace

void RegisterRubyCrown() { Register<RubyCrown>(); }
void BuildRubyCrown(const std::filesystem::path& table) { Build<RubyCrown>(table); }
art::ArtJobs RubyCrownArt(const std::filesystem::path& table) { return ArtAheadOf<RubyCrown>(table); }

} // namespace content::machine
