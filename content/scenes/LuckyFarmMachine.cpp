/*
 * Describes one slot machine to the shared machine templates: LuckyFarm names the script types,
 * the look and the bonus hooks, and Register, Build and ArtAheadOf are instantiated with it at the
 * end. ReadBonus produces the mill's table, and the art and build hooks each take such a table and
 * pass it on to the mill's own code.
 */
#include "content/scenes/MachineBuilder.h"

#include "Bonus/RCLFBGMillTable.h"
#include "content/scenes/LuckyFarmMill.h"

namespace content::machine {

namespace {

// A traits type: it holds only aliases and static functions, so it is used as a template argument
// and carries no state.
struct LuckyFarm {
    using Reels = RCLFReels;
    using TopPanel = RCLFTopPanel;
    using Info = RCLFInfo;
    using BottomPanel = RCLFBottomPanel;
    using FreeGamePanel = RCLFFreeGamePanel;
    using Symbol = RCLFSymbol;
    using Gamble = void;
    using BonusTable = RCLFBGMillTable;

    static const MachineTheme& Theme()
    {
        // Made on the first call and returned by reference after that, so the art is not asked for
        // before someone needs the theme.
        static const MachineTheme theme{
            .scene = LuckyFarmScene,
            .loadingScene = LuckyFarmLoadingScene,
            .name = "Lucky Farm",
            .art = art::LuckyFarmArt(),
            .palette = {.rim = Color::FromBytes(255, 230, 130),
                        .text = Color::FromBytes(255, 250, 230),
                        .topBar = {Color::FromBytes(70, 150, 60), Color::FromBytes(30, 90, 30)},
                        .bottomBar = {Color::FromBytes(120, 70, 30), Color::FromBytes(66, 36, 14)},
                        .plate = {Color::FromBytes(60, 36, 16), Color::FromBytes(34, 20, 8)},
                        .board = {Color::FromBytes(130, 80, 36), Color::FromBytes(70, 40, 16)},
                        .ribbon = {Color::FromBytes(230, 70, 50), Color::FromBytes(150, 30, 20)},
                        .frame = {Color::FromBytes(196, 120, 60), Color::FromBytes(120, 64, 26)},
                        .frameOutline = Color::FromBytes(255, 236, 190),
                        .reelWindow = {Color::FromBytes(250, 240, 210), Color::FromBytes(220, 200, 150)},
                        .divider = Color(0.45f, 0.28f, 0.1f, 0.25f),
                        .button = Color::FromBytes(230, 80, 50),
                        .buttonDark = Color::FromBytes(150, 36, 20),
                        .titleShadow = Color(0.25f, 0.12f, 0, 0.9f)},
            .scatterNote = "3, 4 or 5 spins of the mill and 5, 7 or 10 free spins;\n"
                           "the mill pays coins, spins, arrows, a multiplier or the expanding wild",
            .bonus = "the mill",
        };
        return theme;
    }
    static BonusTable ReadBonus(const RCMachineTable& table, const std::string& file)
    {
        // The mill's settings sit in the same document as the machine's, so no second file is
        // opened here.
        return ReadMillTable(table.document, file);
    }
    static void BuildBonus(engine::Transform* canvas, const BonusTable& mill, RCBankCoinPanel* bank, Reels* reels)
    {
        // The builder has already linked the win alert to the bonus game, so the reels are given
        // only the start alert.
        reels->alert = BuildLuckyFarmBonus(canvas, mill, bank, reels).startAlert;
    }
    static void ArtAhead(art::ArtJobs& jobs, const RCMachineTable&, const BonusTable& mill) { MillArtAhead(jobs, mill); }
    static void Decorate(engine::Transform*, engine::Image*, Reels*) { }
};

} // namespace

void RegisterLuckyFarm() { Register<LuckyFarm>(); }
void BuildLuckyFarm(const std::filesystem::path& table) { Build<LuckyFarm>(table); }
art::ArtJobs LuckyFarmArt(const std::filesystem::path& table) { return ArtAheadOf<LuckyFarm>(table); }

} // namespace content::machine
