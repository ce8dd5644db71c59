#pragma once
// A small machine built from the real components: a reel set of 5 x 3 tiles of 100 units under
// a bank, a bottom panel, a free-game panel on page 1 of a paged view, a top panel with a store
// that counts its openings, and a reward alert. Each column draws from the letters it is given
// (SlotTestGrid's letters, all equally likely), so a test decides what lands.

#include "Scripts/SlotUI/SlotUITestFixture.h"
#include "Scripts/Slots/SlotTestGrid.h"

#include "Slots/RCExpandWild.h"
#include "Slots/RCFindMatchManager.h"
#include "Slots/RCFreeGamePanel.h"
#include "Slots/RCReel.h"
#include "Slots/RCReelAutoSpin.h"
#include "Slots/RCReels.h"
#include "Slots/RCReelsAnimation.h"
#include "Slots/RCSymbol.h"

#include "SlotUI/RCAlert.h"
#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCBottomPanel.h"
#include "SlotUI/RCTopPanel.h"

#include "Game/RCGameManager.h"
#include "Game/RCGameStore.h"

#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"

#include <array>
#include <string>
#include <vector>

// Stands in for the real store, so a test can tell that the machine asked for it and how often.
class CountingStore final : public RCGameStore {
public:
    void Appear() override { ++opened; }
    int opened = 0;
};

class SlotMachineTest : public SlotUITest {
protected:
    // Letters each weight entry stands for, in table order.
    static constexpr const char* Letters = "ABCWS";
    // Number of paylines; an even bet is split over them, so 25 plays 5 a line.
    static constexpr int LineCount = 5;
    static constexpr float Tile = 100;

    // Adds what the machine needs to find when it wakes: its sounds, the match manager and the
    // game manager. The final frame lets these start before Build is called.
    void SetUp() override
    {
        SlotUITest::SetUp();
        // The machine's own sounds, with sources as the manager's Awake makes them.
        RCSoundManager* sounds = RCSoundManager::instance.get();
        for (const char* name : {"spin_start", "spin_stop", "reel_stop", "Win_1"}) {
            // 800 samples at 8000 a second, a tenth of a second of silence.
            auto clip = engine::AudioClip::Create(name, 8000, 1, std::vector<std::int16_t>(800));
            auto* source = sounds->gameObject()->AddComponent<engine::AudioSource>();
            // Otherwise adding a source could start its clip, and the play counts would not begin
            // at 0.
            source->playOnAwake(false);
            source->clip(clip);
            sounds->sounds.push_back({clip, false, source, 1.0f});
        }
        Spawn<RCFindMatchManager>("Match");
        manager = Spawn<RCGameManager>("Manager");
        Step();
    }

    // The reel set type is RCReels or a theme's, and so the bottom panel; `columns[c]` lists
    // what column c draws.
    template <typename Reels = RCReels, typename FreePanel = RCFreeGamePanel, typename BottomPanel = RCBottomPanel>
    Reels* Build(float coins, std::array<std::string, 5> columns, int totalBet = 25)
    {
        settings->SetBankOutsidePlay(coins);
        engine::GameObject* root = Sleeping("Machine");
        auto* bankObject = Rect("Bank", root->transform())->gameObject();
        bank = bankObject->AddComponent<RCBankCoinPanel>();
        auto* bottomObject = Rect("Bottom", root->transform())->gameObject();
        spinButton = ButtonAt("Spin", bottomObject->transform());
        spinButton->targetGraphic(spinButton->gameObject()->AddComponent<engine::Image>());
        betButton = ButtonAt("BetUp", bottomObject->transform());
        bottom = bottomObject->AddComponent<BottomPanel>();
        bottom->coins = bank;
        bottom->spinButton = spinButton;
        bottom->minBet = totalBet;
        bottom->maxStep = 4;

        auto* pager = Rect("Pager", root->transform(), {400, 100})->gameObject()->AddComponent<engine::PagedScrollView>();
        auto* content = Rect("Content", pager->transform(), {800, 100});
        pager->content(content);
        Rect("Page0", content, {400, 100});
        freePanel = Rect("Page1", content, {400, 100})->gameObject()->AddComponent<FreePanel>();
        pager->snapDuration(0);
        scrollView = pager;

        auto* topObject = Rect("Top", root->transform())->gameObject();
        store = topObject->AddComponent<CountingStore>();
        top = topObject->AddComponent<RCTopPanel>();
        top->store = store;
        alertObject = Rect("RewardAlert", root->transform())->gameObject();
        rewardAlert = alertObject->AddComponent<RCAlertRewardAnim>();
        rewardAlert->coinPanel = bank;

        auto* set = Rect("Reels", root->transform(), {5 * Tile, 3 * Tile});
        Rect("Line", set)->gameObject()->AddComponent<engine::Image>();
        Reels* reels = set->gameObject()->AddComponent<Reels>();
        set->gameObject()->AddComponent<RCReelAutoSpin>();
        set->gameObject()->AddComponent<RCExpandWild>();
        set->gameObject()->AddComponent<RCReelsAnimation>();
        reels->reel = ReelTemplate(columns);
        for (int i = 0; i < LineCount; ++i)
            reels->lines.push_back(LineOf(i));
        reels->basePanel = bottom;
        reels->freeGamePanel = freePanel;
        reels->scrollView = pager;
        reels->topPanel = top;
        reels->rewardAlert = rewardAlert;
        root->SetActive(true);
        Step(); // Start: the reels are built
        return reels;
    }

    // Lines 1-3 are the rows (middle, top, bottom), 4 and 5 the V and the inverted V.
    static RCLine LineOf(int index)
    {
        static const int rows[LineCount][5] = {
            {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2}, {0, 0, 0, 0, 0}, {2, 1, 0, 1, 2}, {0, 1, 2, 1, 0}};
        RCLine line;
        line.number = index + 1;
        for (int c = 0; c < 5; ++c)
            line.line.push_back({c, rows[index][c]});
        return line;
    }

    // A pays 2 / 5 / 10 / 20 for 2 to 5, B 0 / 5 / 10 / 20, C nothing, the wild 50 for 5.
    static RCSymbolTemplate SymbolData()
    {
        // Each add call appends to both lists, which keeps data and percents in the same order.
        // That order must match Letters, because the enabled table is matched to the percents by
        // position.
        RCSymbolTemplate data;
        auto add = [&](RCSymbolType type, std::vector<float> reward) {
            RCSymbolData entry;
            entry.type = type;
            entry.rule.reward = std::move(reward);
            data.data.push_back(entry);
            data.percents.push_back({1, type});
        };
        // The reward for n of a kind is at index n - 1, so three A pay 5.
        add(RCSymbolType::Symbol_3, {0, 2, 5, 10, 20});
        add(RCSymbolType::Symbol_4, {0, 0, 5, 10, 20});
        add(RCSymbolType::Symbol_5, {});
        add(RCSymbolType::SymbolWild, {0, 0, 0, 0, 50});
        add(RCSymbolType::SymbolScatter, {});
        // Half a second for the growth of a wild; the timings in the expanding-wild test are
        // worked out from it.
        data.wildExpand.animationData.duration = 0.5f;
        return data;
    }

    // Makes one row per letter and one flag per column. For columns A, B, A, B, A the row of A is
    // true, false, true, false, true, and the rows of C, W and S are all false.
    static RC2DBoolArray Enabled(const std::array<std::string, 5>& columns)
    {
        RC2DBoolArray enabled;
        for (const char* letter = Letters; *letter; ++letter) {
            RC2DBoolArray::Row row;
            for (const std::string& column : columns)
                row.l1.push_back(column.find(*letter) != std::string::npos);
            enabled.l0.push_back(row);
        }
        return enabled;
    }

    // Nests two templates: the reel holds the symbol template and creates its symbols from it
    // later. Both lambdas keep copies of what they need, since the locals here are gone by the
    // time the templates are used.
    static engine::Prefab ReelTemplate(const std::array<std::string, 5>& columns)
    {
        engine::Prefab symbol = engine::Prefab::WithData(
            "Symbol", SymbolData(), [](const RCSymbolTemplate& data, engine::Transform* parent) {
                auto* rect = engine::RectTransform::Create("Symbol", parent);
                rect->gameObject()->AddComponent<engine::Image>();
                auto* view = rect->gameObject()->AddComponent<RCRCSymbol>();
                view->data = data.data;
                view->percents = data.percents;
                view->wildExpand = data.wildExpand;
                view->wildExpandStay = data.wildExpandStay;
                return rect->gameObject();
            });
        const RC2DBoolArray enabled = Enabled(columns);
        return engine::Prefab("Reel", [symbol, enabled](engine::Transform* parent) {
            auto* rect = engine::RectTransform::Create("Reel", parent);
            auto* reel = rect->gameObject()->AddComponent<RCReel>();
            reel->symbol = symbol;
            // Every reel gets the table for all five columns, not just its own flags.
            reel->symbolEnabled = enabled;
            return rect->gameObject();
        });
    }

    // From the next spin on, column c draws only from `columns[c]`.
    void Force(RCReels* reels, const std::array<std::string, 5>& columns)
    {
        // Swaps only the generators, so symbols already on the reels stay until a spin replaces
        // them. The reels must have been built, which Build ensures. The table is made in the same
        // way as in Build, so the letters keep their meaning.
        const RC2DBoolArray enabled = Enabled(columns);
        const RCSymbolTemplate data = SymbolData();
        for (int c = 0; c < 5; ++c)
            reels->reels[static_cast<std::size_t>(c)]->reelRandom(RCReelRandom(data.percents, enabled, c));
    }

    // Seconds of play in frames of 1/60 s.
    void Play(double seconds)
    {
        // Adding 0.5 rounds to the nearest frame. Without it, a product that falls just under a
        // whole number would lose a frame to the cast.
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        Frames(frames);
    }

    // These pointers are null until Build sets them, apart from manager, which SetUp sets. They do
    // not own anything: once the machine is destroyed or the engine reset, they must not be used
    // until the next SetUp and Build.
    RCGameManager* manager = nullptr;
    RCBankCoinPanel* bank = nullptr;
    RCBottomPanel* bottom = nullptr;
    engine::Button* spinButton = nullptr;
    engine::Button* betButton = nullptr;
    RCFreeGamePanel* freePanel = nullptr;
    engine::PagedScrollView* scrollView = nullptr;
    CountingStore* store = nullptr;
    RCTopPanel* top = nullptr;
    engine::GameObject* alertObject = nullptr;
    RCAlertRewardAnim* rewardAlert = nullptr;
};
