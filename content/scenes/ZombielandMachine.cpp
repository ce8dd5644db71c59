/*
 * Supplies the Zombieland theme to the shared machine templates: its classes, its colours and a
 * bonus read from the machine's own table. ReadBonus parses the graves once into a BonusTable,
 * which is then handed both to BuildBonus for the objects and to ArtAhead for the drawing jobs, so
 * the two work from the same list.
 */
#include "content/scenes/MachineBuilder.h"

#include "Bonus/RCZLBGGravesTable.h"
#include "content/scenes/ZombielandGraves.h"

namespace content::machine {

namespace {

struct Zombieland {
    using Reels = RCZLReel;
    using TopPanel = RCZLTopPanel;
    using Info = RCSettingsPanel;
    using BottomPanel = RCZLBottomPanel;
    using FreeGamePanel = RCZLFreeGamePanel;
    using Symbol = RCZLSymbol;
    using Gamble = RCZLGamble;
    using BonusTable = RCZLBGGravesTable;

    static const MachineTheme& Theme()
    {
        // Made on the first call and shared by reference after that, so callers must not expect a
        // copy of their own.
        static const MachineTheme theme{
            .scene = ZombielandScene,
            .loadingScene = ZombielandLoadingScene,
            .name = "Zombieland",
            .art = art::ZombielandArt(),
            .palette = {.rim = Color::FromBytes(160, 240, 110),
                        .text = Color::FromBytes(236, 232, 206),
                        .topBar = {Color::FromBytes(54, 36, 80), Color::FromBytes(22, 14, 36)},
                        .bottomBar = {Color::FromBytes(40, 28, 60), Color::FromBytes(14, 10, 24)},
                        .plate = {Color::FromBytes(30, 22, 44), Color::FromBytes(12, 8, 20)},
                        .board = {Color::FromBytes(56, 40, 84), Color::FromBytes(20, 14, 34)},
                        .ribbon = {Color::FromBytes(110, 170, 60), Color::FromBytes(40, 80, 24)},
                        .frame = {Color::FromBytes(110, 110, 124), Color::FromBytes(50, 50, 62)},
                        .frameOutline = Color::FromBytes(190, 230, 170),
                        .reelWindow = {Color::FromBytes(26, 30, 40), Color::FromBytes(8, 10, 14)},
                        .divider = Color(0.6f, 1, 0.6f, 0.1f),
                        .button = Color::FromBytes(120, 80, 170),
                        .buttonDark = Color::FromBytes(50, 26, 90),
                        .titleShadow = Color(0.05f, 0.12f, 0, 0.9f)},
            .scatterNote = "as many graves to open;\nthe hands hold coins, free spins and multipliers",
            .bonus = "the graves",
        };
        return theme;
    }
    static BonusTable ReadBonus(const RCMachineTable& table, const std::string& file)
    {
        return ParseGravesTable(table.document, file);
    }
    static void BuildBonus(engine::Transform* canvas, const BonusTable& graves, RCBankCoinPanel* bank, Reels* reels)
    {
        // The reels need just the start alert. The panel and the win alert can be dropped from the
        // returned struct because they already point to one another and the start alert points to
        // the panel.
        reels->alert = BuildZombielandGraves(canvas, graves, bank, reels).startAlert;
    }
    static void ArtAhead(art::ArtJobs& jobs, const RCMachineTable& table, const BonusTable& graves)
    {
        // The wisps of the symbols, one per line, and the one of their effect.
        int lines = 0;
        for (const RCLine& line : table.lines)
            lines = std::max(lines, line.number);
        // The number is copied into the job, which therefore does not touch the table when it runs
        // later.
        jobs.push_back([lines] {
            art::SpiritFrames(lines, SpiritSize);
            art::SpiritFrames(1, 48);
        });
        GravesArtAhead(jobs, graves);
    }
    // Nothing is added to the frame or the title, but the function has to exist, as the shared
    // templates expect the same set from a theme.
    static void Decorate(engine::Transform*, engine::Image*, Reels*) { }
};

} // namespace

void RegisterZombieland() { Register<Zombieland>(); }
void BuildZombieland(const std::filesystem::path& table) { Build<Zombieland>(table); }
art::ArtJobs ZombielandArt(const std::filesystem::path& table) { return ArtAheadOf<Zombieland>(table); }

} // namespace content::machine
