#include "Bot.h"
#include "Reach.h"

#include "content/ContentFolder.h"
#include "content/scenes/Bootstrap.h"
#include "content/shaders/GameShaders.h"
#include "sdk/ads/SandboxAds.h"
#include "sdk/consent/ConsentSandbox.h"

#include "Bonus/RCCard.h"
#include "Bonus/RCLFBGStartAlert.h"
#include "Bonus/RCLFBSWinAlert.h"
#include "Bonus/RCLFBonusGame.h"
#include "Bonus/RCRCWinAlert.h"
#include "Bonus/RCZLBGGrave.h"
#include "Bonus/RCZLBGStartAlert.h"
#include "Bonus/RCZLBGWinAlert.h"
#include "Bonus/RCZLBonusGame.h"
#include "Bonus/RCZLGamble.h"
#include "Bonus/RCZLGambleAlert.h"
#include "Bonus/RCZLGambleContent.h"
#include "Game/RCGameSettings.h"
#include "Game/SaveFile.h"
#include "SlotUI/RCAlert.h"
#include "SlotUI/RCBankCoinPanel.h"
#include "SlotUI/RCBottomPanel.h"
#include "SlotUI/RCLevelUpAlert.h"
#include "SlotUI/RCWinCelebration.h"
#include "Slots/RCFreeGamePanel.h"
#include "Slots/RCReels.h"
#include "Slots/RCSymbol.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/WorkerPool.h"
#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// How long the screen may show nothing new before the bot calls it stuck, in game seconds.
constexpr double StuckSeconds = 90;
// A reward label counts up for 1 s once the ribbon has grown (0.5 s): it is read after this.
constexpr double AlertSettleSeconds = 1.8;

using bot::Centre;
using bot::Reachable;

// The click goes to a screen position, so whatever lies on top there receives it. Call it after
// Reachable has said yes, which also establishes that there is a current event system.
void Click(engine::Selectable* button) { engine::EventSystem::current()->SimulateClick(Centre(button->gameObject())); }

// The text without rich-text tags.
std::string PlainText(const engine::Text* label)
{
    // Tags must go before digits are read: "<size=30>12</size>" leaves "12", where the raw text
    // would give 3012. A null label gives an empty text.
    std::string plain;
    bool tag = false;
    for (char c : label ? label->text() : std::string()) {
        if (c == '<')
            tag = true;
        else if (c == '>')
            tag = false;
        else if (!tag)
            plain += c;
    }
    return plain;
}

// A whole number as a label shows it (digits only; group separators and the coin dropped).
long WholeNumber(const engine::Text* label)
{
    long value = 0;
    bool any = false;
    for (char c : PlainText(label))
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            any = true;
        }
    // -1 tells a label without digits from one that shows 0. "1,500" gives 1500, but "12.5" gives
    // 125, so a label that may hold a fraction needs GeneralNumber.
    return any ? value : -1;
}

// A number in the general format ("1500", "12.5").
double GeneralNumber(const engine::Text* label)
{
    std::string digits;
    for (char c : PlainText(label))
        if ((c >= '0' && c <= '9') || c == '.' || c == '-')
            digits += c;
    // "1,500" reads as 1500 and "12.5" as 12.5, for the comma is dropped and the point kept. A
    // label without any of these characters gives -1.
    return digits.empty() ? -1 : std::strtod(digits.c_str(), nullptr);
}

bool SameAmount(double shown, Coins value) { return shown == static_cast<double>(value); }

using bot::Amount;

// A button among the descendants of `root` by its object's name.
engine::Button* ButtonNamed(engine::GameObject* root, std::string_view name)
{
    if (!root)
        return nullptr;
    for (engine::Button* b : root->GetComponentsInChildren<engine::Button>(true))
        if (b->gameObject()->name() == name)
            return b;
    return nullptr;
}

// The button that collects (or starts) an alert: never the double or share button.
engine::Button* MainButton(RCAlert* alert)
{
    for (const char* name : {"Collect", "Start"})
        if (engine::Button* b = ButtonNamed(alert->gameObject(), name))
            return b;
    return nullptr;
}

} // namespace

double BotReport::observedReturn() const
{
    // A gambled win is already in lineWins, so its stake is taken off again: a win of 10 gambled
    // to 20 counts 10 - 10 + 20 = 20, and one lost counts 0. Level rewards are left out.
    const double paid = totals.lineWins + totals.bonusCoins + totals.freeGames + totals.gamblePaid - totals.gambleStaked;
    return totals.stakes > 0 ? paid / totals.stakes : 0;
}

const char* BotGambleName(BotGamble gamble)
{
    switch (gamble) {
    case BotGamble::Never: return "never";
    case BotGamble::Always: return "always";
    case BotGamble::Random: return "random";
    }
    return "?";
}

// The bot's own choices come from this generator and not from engine::Random, so they take no
// draws out of the game's sequence.
Bot::Bot(BotOptions options) : _options(std::move(options)), _random(_options.seed ^ 0x9E3779B9u) { }

// The engine's state is shared by the whole process, and Open resets it as well, so two bots
// cannot play side by side.
Bot::~Bot() { engine::Engine::Reset(); }

RCBankCoinPanel* Bot::bank() const { return _bank.get(); }
RCReels* Bot::reels() const { return _reels.get(); }

// A spin's symbols are drawn when it starts, so one clock step serves throughout.
void Bot::Step()
{
    const double dt = _options.frameTime;
    engine::Input::BeginFrame();
    engine::Engine::Frame(dt);
    // Answers the sandboxes give from worker threads reach the game at the same frame every run.
    sdk::ads::SandboxAds::Flush();
    sdk::consent::ConsentSandbox::JoinWorkers();
    // So does the art a loading screen has drawn on other threads, which its wait follows.
    engine::WorkerPool::WaitForAll();
    ++_report.frames;
    _now += dt;
    _report.gameSeconds = _now;
}

bool Bot::Fail(std::string problem)
{
    // Keeps the first problem, since later ones may only follow from it, and returns false so that
    // a caller can report and leave in one statement.
    _report.ok = false;
    if (_report.problem.empty())
        _report.problem = std::move(problem);
    return false;
}

bool Bot::Open()
{
    try {
        _table = LoadMachineTable(content::MachineTablePath(_options.machine.c_str()));
    } catch (const std::exception& e) {
        return Fail(std::string("the machine's table: ") + e.what());
    }
    engine::Engine::Reset();
    engine::Application::persistentDataPath(_options.dataDir);
    if (_options.startCoins >= 0) {
        // The record the player starts with: the one in the folder (or a new one) with this bank.
        // The exact bank beside it, with meters that start there.
        const std::filesystem::path folder(_options.dataDir);
        SaveStore store(folder / RCGameSettings::FileName);
        LoadResult loaded = store.Load();
        loaded.data.coins = static_cast<float>(_options.startCoins);
        if (SaveResult saved = WriteMetersFile(folder / RCGameSettings::MetersFileName,
                                               RCMeters::StartingAt(_options.startCoins));
            !saved)
            return Fail("could not write the starting meters: " + saved.message);
        if (SaveResult saved = store.Save(loaded.data); !saved)
            return Fail("could not write the starting record: " + saved.message);
    }
    content::RegisterGameShaders();
    content::RegisterGameScenes();
    if (!engine::SceneManager::CanStreamedLevelBeLoaded(_options.machine))
        return Fail("there is no machine scene '" + _options.machine + "'");
    content::OpenAfterBootstrap(_options.machine);
    engine::Random::InitState(_options.seed);
    engine::SceneManager::LoadScene(content::BootstrapScene);
    for (int i = 0; i < 200 && !_reels; ++i) {
        Step();
        if (engine::SceneManager::GetActiveScene().name() == _options.machine)
            _reels = engine::Object::FindObjectOfType<RCReels>();
    }
    content::OpenAfterBootstrap("");
    RCReels* machine = _reels.get();
    if (!machine || !machine->basePanel || !machine->basePanel->coins)
        return Fail("the machine '" + _options.machine + "' did not open");
    _bank = machine->basePanel->coins.get();
    RCGameSettings::instance->turbo(_options.turbo);
    // What the screen holds is built with it: looked up once, not every frame.
    for (RCAlert* alert : engine::Object::FindObjectsOfType<RCAlert>(true))
        _alerts.emplace_back(alert);
    _gamble = static_cast<engine::Object*>(engine::Object::FindObjectOfType<RCZLGamble>(true));
    _mill = static_cast<engine::Object*>(engine::Object::FindObjectOfType<RCLFBonusGame>(true));
    _graves = static_cast<engine::Object*>(engine::Object::FindObjectOfType<RCZLBonusGame>(true));
    // The bet label counts to the bet once the panel has loaded.
    for (int i = 0; i * _options.frameTime < 1.0; ++i)
        Step();
    if (!SetBet())
        return false;
    _ledger = RCGameSettings::instance->coins();
    _stakedAtStart = RCGameSettings::instance->meters().Total().staked;
    _report.ledger = _ledger;
    _lastProgress = _now;
    if (!Check())
        return false;
    _report.ok = true;
    return true;
}

// Presses the bet buttons until the label shows the step asked for; the bet is then read from
// the label, as the player reads it.
bool Bot::SetBet()
{
    RCBottomPanel* panel = _reels->basePanel.get();
    engine::GameObject* bar = panel->gameObject();
    auto shownBet = [&] { return WholeNumber(panel->betLabel.get()); };
    if (_options.betStep > 0) {
        // A step beyond the table's highest is brought down to it: 30 asked of a machine with 20
        // steps plays step 20. Zero or less skips the buttons and keeps the bet the machine opened
        // with.
        const int step = std::min(_options.betStep, _table.maxStep);
        // The limit leaves room for presses that do not land: with 20 steps there are 84 rounds,
        // though crossing the whole range takes 19 presses.
        for (int i = 0; i < 4 * _table.maxStep + 4; ++i) {
            const long bet = shownBet();
            if (bet == static_cast<long>(step) * _table.minBet)
                break;
            // With a minimum bet of 20 and step 3 the target is 60: a label at 40 calls for
            // BetPlus, one at 80 for BetMinus.
            engine::Button* button = ButtonNamed(bar, bet < static_cast<long>(step) * _table.minBet ? "BetPlus" : "BetMinus");
            if (!button)
                return Fail("the bet buttons are missing");
            if (Reachable(button))
                Click(button);
            // The label counts towards a new bet, so it gets 0.4 s before it is read again; an
            // earlier look could see a number in between and press once too often.
            for (int f = 0; f * _options.frameTime < 0.4; ++f)
                Step();
        }
    }
    const long bet = shownBet();
    // Catches an unreadable label, which reads as -1, and one caught between two steps: 47 is no
    // multiple of a minimum bet of 20.
    if (bet <= 0 || bet % _table.minBet != 0)
        return Fail("the bet label shows '" + (panel->betLabel ? panel->betLabel->text() : std::string()) + "'");
    if (_options.betStep > 0 && bet != static_cast<long>(std::min(_options.betStep, _table.maxStep)) * _table.minBet)
        return Fail("the bet buttons did not reach step " + std::to_string(_options.betStep));
    _bet = static_cast<int>(bet);
    return true;
}

// The bank shown, the bank saved and the ledger, which must be one number.
bool Bot::Check()
{
    RCBankCoinPanel* bank = _bank.get();
    RCGameSettings* settings = RCGameSettings::instance.get();
    if (!bank || !settings)
        return Fail("the bank panel or the settings holder is gone");
    const Coins shown = bank->bank();
    if (SaveResult flushed = settings->Flush(); !flushed)
        return Fail("the record could not be saved: " + flushed.message);
    // The save's single-precision coins and the exact bank beside them.
    Coins saved = 0;
    float savedSingle = 0;
    try {
        savedSingle = ReadSaveFile(settings->filePath()).coins;
        saved = ReadSavedMeters(settings->metersPath()).bank;
    } catch (const std::exception& e) {
        return Fail(std::string("the saved record could not be read: ") + e.what());
    }
    _report.ledger = _ledger;
    const std::string at = "spin " + std::to_string(std::max(1L, _report.spins)) + ": ";
    if (shown != _ledger || saved != _ledger || !CoinsAgree(_ledger, savedSingle)) {
        _report.failedSpin = std::max(1L, _report.spins);
        _report.difference = shown - _ledger;
        return Fail(at + "the ledger has " + CoinsText(_ledger) + ", the bank shows " + CoinsText(shown) + " (" +
                    CoinsText(shown - _ledger) + "), the saved record has " + CoinsText(saved) + " (" +
                    CoinsText(saved - _ledger) + ") and " + Amount(savedSingle) + " in single precision");
    }
    if (const auto violation = settings->MetersViolation()) {
        _report.failedSpin = std::max(1L, _report.spins);
        return Fail(at + "the meters do not balance: " + *violation);
    }
    if (const Coins staked = settings->meters().Total().staked - _stakedAtStart;
        static_cast<double>(staked) != _report.totals.stakes) {
        _report.failedSpin = std::max(1L, _report.spins);
        return Fail(at + "the meters count " + CoinsText(staked) + " coins staked, the ledger " +
                    Amount(_report.totals.stakes));
    }
    // The label has finished counting: it shows the same amount.
    if (bank->text && bank->text->text() != bank->Format(_ledger)) {
        _report.failedSpin = std::max(1L, _report.spins);
        return Fail("spin " + std::to_string(_report.failedSpin) + ": the bank label shows '" + bank->text->text() +
                    "' for " + CoinsText(_ledger));
    }
    return true;
}

// The win of the grid on screen by the machine's table: every line walked from its first
// cell, wilds standing in, a scatter or another symbol ending the run; the line bet is the
// total bet divided by the lines in whole coins. Written here from the rules, not taken from
// the game's evaluator, so a fault there shows as a difference.
Coins Bot::LineWin(bool freeGame, int& scatters) const
{
    RCReels* machine = _reels.get();
    std::array<std::array<RCSymbolType, 3>, 5> grid{};
    std::array<std::array<const RCSymbol*, 3>, 5> views{};
    scatters = 0;
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 3; ++r) {
            const RCSymbol* view = machine->CellToSymbol({c, r});
            views[c][r] = view;
            // A grown wild covers its column; a blank view shows nothing and pays nothing.
            grid[c][r] = view->replacement ? RCSymbolType::SymbolWild
                                           : view->blank() ? RCSymbolType::SymbolNone : view->type;
            if (grid[c][r] == RCSymbolType::SymbolScatter)
                ++scatters;
        }
    const Coins lineBet = _bet / static_cast<Coins>(_table.lines.size());
    Coins total = 0;
    for (const RCLine& line : _table.lines) {
        RCSymbolType type = RCSymbolType::SymbolNone;
        std::vector<const RCSymbol*> run;
        for (const RCCell& cell : line.line) {
            const RCSymbolType t = grid[cell.column][cell.row];
            const RCSymbol* view = views[cell.column][cell.row];
            if (t == RCSymbolType::SymbolScatter)
                break;
            if (std::find(run.begin(), run.end(), view) != run.end())
                continue;
            if (run.empty() || type == RCSymbolType::SymbolWild)
                type = t;
            else if (t != RCSymbolType::SymbolWild && t != type)
                break;
            run.push_back(view);
        }
        if (type == RCSymbolType::SymbolNone)
            continue;
        const RCMachineSymbol* symbol = _table.Symbol(type);
        const float pays = symbol ? symbol->rule.Win(static_cast<int>(run.size())) : 0;
        if (pays > 0)
            total += static_cast<Coins>(std::llround(static_cast<double>(pays) * static_cast<double>(lineBet)));
    }
    if (freeGame)
        scatters = 0;
    return total;
}

// The multiplier the free-game panel shows ("X3"); 1 when it shows none.
int Bot::FreeGameMultiplier() const
{
    RCFreeGamePanel* panel = _reels->freeGamePanel.get();
    // The cast of a missing panel gives null as well, so one test covers no panel and a panel
    // without a multiplier.
    auto* themed = dynamic_cast<RCZLFreeGamePanel*>(panel);
    if (!themed || !themed->multiplierLabel || !themed->multiplierLabel->isActiveAndEnabled())
        return 1;
    const long shown = WholeNumber(themed->multiplierLabel.get());
    return shown > 0 ? static_cast<int>(shown) : 1;
}

// Follows the reels: each spin's stop is read off the grid.
bool Bot::ObserveReels()
{
    RCReels* machine = _reels.get();
    const bool freeGame = machine->freeGame();
    if (freeGame && !_freeGame) {
        _freeTotal = 0;
        _lastProgress = _now;
    }
    if (!freeGame && _freeGame && _freeTotal > 0)
        _expectReward = true;
    _freeGame = freeGame;

    if (!machine->enable()) {
        if (!_spinning) {
            _spinning = true;
            _spinIsFree = freeGame;
            _lastProgress = _now;
        }
        QuickStop();
        return true;
    }
    if (!_spinning)
        return true;
    _spinning = false;
    _lastProgress = _now;
    if (_options.keepGrids)
        _report.grids.push_back(machine->Grid());
    int scatters = 0;
    const Coins win = LineWin(_spinIsFree, scatters);
    if (_spinIsFree) {
        ++_report.totals.freeSpins;
        // Each free-spin win times the panel's multiplier when it is 2 or more.
        const int multiplier = FreeGameMultiplier();
        _freeTotal = _freeTotal + (multiplier >= 2 ? multiplier * win : win);
        if (RCFreeGamePanel* panel = machine->freeGamePanel.get(); panel && panel->winLabel) {
            if (const double shown = GeneralNumber(panel->winLabel.get()); !SameAmount(shown, _freeTotal))
                return Fail("spin " + std::to_string(_report.spins) + ": the free-spin total shows '" +
                            panel->winLabel->text() + "', the grid makes it " + CoinsText(_freeTotal));
        }
        return true;
    }
    _pending = win;
    _report.totals.lineWins += static_cast<double>(win);
    if (RCBottomPanel* panel = machine->basePanel.get(); panel && panel->winLabel) {
        if (const double shown = GeneralNumber(panel->winLabel.get()); !SameAmount(shown, win))
            return Fail("spin " + std::to_string(_report.spins) + ": the win shows '" + panel->winLabel->text() +
                        "', the grid pays " + Amount(win));
    }
    if (scatters >= 3)
        _expectBonus = true;
    return true;
}

bool Bot::HandleAlerts(bool& busy)
{
    RCReels* machine = _reels.get();
    std::vector<RCAlert*> open;
    for (const auto& ref : _alerts)
        if (RCAlert* alert = ref.get(); alert && alert->active() && !alert->closing())
            open.push_back(alert);
    for (auto it = _alertSeen.begin(); it != _alertSeen.end();)
        it = std::find(open.begin(), open.end(), it->first) == open.end() ? _alertSeen.erase(it) : std::next(it);
    if (open.empty())
        return true;
    busy = true;
    for (RCAlert* alert : open) {
        if (dynamic_cast<RCRCWinAlert*>(alert) || dynamic_cast<RCLFBGStartAlert*>(alert)
            || dynamic_cast<RCZLBGStartAlert*>(alert))
            _expectBonus = false;
        const auto [seen, added] = _alertSeen.emplace(alert, _now);
        if (_now - seen->second < AlertSettleSeconds)
            continue;
        engine::Button* button = MainButton(alert);
        if (!button)
            return Fail("an alert without a collect button: " + alert->gameObject()->name());
        if (!Reachable(button))
            continue;
        auto* reward = dynamic_cast<RCAlertRewardAnim*>(alert);
        const long shown = reward ? WholeNumber(reward->rewardLabel.get()) : 0;
        const std::string spin = "spin " + std::to_string(_report.spins) + ": ";
        if (auto* levelUp = dynamic_cast<RCLevelUpAlert*>(alert)) {
            // The reward of the level the alert names: 440 x level squared.
            const long level = WholeNumber(levelUp->level.get());
            if (level <= 0)
                return Fail(spin + "the level-up alert names no level");
            const Coins credit = Coins{440} * level * level;
            if (shown != credit)
                return Fail(spin + "the level " + std::to_string(level) + " reward shows " + std::to_string(shown) +
                            ", it is " + CoinsText(credit));
            _ledger = _ledger + credit;
            _report.totals.levelRewards += static_cast<double>(credit);
            ++_report.totals.levelUps;
        } else if (dynamic_cast<RCRCWinAlert*>(alert) || dynamic_cast<RCLFBSWinAlert*>(alert)
                   || dynamic_cast<RCZLBGWinAlert*>(alert)) {
            // The pending win of the spin that started the bonus, then the bonus coins the
            // alert counted up to (whole coins: bonus coins are fixed amounts).
            if (shown < 0)
                return Fail(spin + "the bonus alert shows no coins");
            _ledger = _ledger + _pending;
            _pending = 0;
            const Coins coins = shown;
            if (coins > 0)
                _ledger = _ledger + coins;
            _report.totals.bonusCoins += static_cast<double>(coins);
            ++_report.totals.bonuses;
            _inBonus = false;
        } else if (dynamic_cast<RCZLGambleAlert*>(alert)) {
            if (shown != _stake)
                return Fail(spin + "the gamble pays " + std::to_string(shown) + ", the cards make it " + CoinsText(_stake));
            _ledger = _ledger + _stake;
            _report.totals.gamblePaid += static_cast<double>(_stake);
            _stake = 0;
            _pending = 0;
        } else if (alert == machine->rewardAlert.get()) {
            if (!_expectReward)
                return Fail(spin + "a free-spin reward alert opened with no free-spin total");
            if (shown != _freeTotal)
                return Fail(spin + "the free spins pay " + std::to_string(shown) + ", the grids make it " +
                            CoinsText(_freeTotal));
            _ledger = _ledger + _freeTotal;
            _report.totals.freeGames += static_cast<double>(_freeTotal);
            _freeTotal = 0;
            _expectReward = false;
        } else if (dynamic_cast<RCLFBGStartAlert*>(alert) || dynamic_cast<RCZLBGStartAlert*>(alert)) {
            _inBonus = true;
        } else if (reward) {
            return Fail(spin + "an alert the bot does not know pays " + std::to_string(shown) + ": " +
                        alert->gameObject()->name());
        }
        Click(button);
        _lastProgress = _now;
        return true;
    }
    return true;
}

// Plays the gamble across many calls: notice a new deal, pick a card, read it once it turns, then
// collect or go on. The content object identifies the deal, and _chosen, _revealed and _won belong
// to that deal.
bool Bot::HandleGamble(bool& busy)
{
    auto* gamble = static_cast<RCZLGamble*>(_gamble.get());
    if (!gamble || !gamble->open()) {
        // Collecting clears _gambling with its click, so the stake then outlives the closing panel
        // and waits for the gamble alert to pay it.
        if (_gambling && !_collect) {
            // A loss closes the gamble: the stake is gone.
            _gambling = false;
            _stake = 0;
        }
        return true;
    }
    busy = true;
    RCZLGambleContent* content = gamble->content();
    if (!content)
        return true;
    if (_deal.get() != content) {
        // A new deal: after a winning reveal the stake has doubled.
        if (_deal && _won)
            _stake = _stake * 2;
        _deal = content;
        _chosen.reset();
        _revealed = false;
        _won = false;
        _lastProgress = _now;
    }
    if (_collect) {
        // Collected once the doubled stake stands on a new deal.
        if (!_won && Reachable(gamble->collectButton.get())) {
            Click(gamble->collectButton.get());
            _collect = false;
            _gambling = false;
            _lastProgress = _now;
        }
        return true;
    }
    const std::vector<RCCard*> cards = content->cards();
    if (cards.size() < 2)
        return true;
    if (!_chosen) {
        std::vector<RCCard*> faceDown;
        for (std::size_t i = 1; i < cards.size(); ++i)
            if (!cards[i]->flip() && Reachable(cards[i]->GetComponent<engine::Button>()))
                faceDown.push_back(cards[i]);
        // Waits until the dealer's card, the first in the list, lies face up, because its rank is
        // stored with the choice and decides the result later.
        if (!content->enable() || faceDown.empty() || !cards[0]->flip())
            return true;
        RCCard* pick = faceDown[std::uniform_int_distribution<std::size_t>(0, faceDown.size() - 1)(_random)];
        _houseRank = cards[0]->cardValue().rankIndex();
        _chosen = static_cast<engine::Object*>(pick);
        Click(pick->GetComponent<engine::Button>());
        _lastProgress = _now;
        return true;
    }
    auto* chosen = static_cast<RCCard*>(_chosen.get());
    if (!_revealed && chosen && chosen->flip()) {
        _revealed = true;
        // The player wins with a higher rank than the dealer's; a tie loses.
        _won = chosen->cardValue().rankIndex() > _houseRank;
        // With Always the bot collects after its first win and makes no draw here; with Random it
        // collects after about half of its wins and otherwise lets the doubled stake ride.
        if (_won && (_options.gamble == BotGamble::Always || std::uniform_int_distribution<int>(0, 1)(_random) == 0))
            _collect = true;
    }
    return true;
}

bool Bot::StartGamble()
{
    RCBottomPanel* panel = _reels->basePanel.get();
    engine::Button* button = nullptr;
    if (auto* crown = dynamic_cast<RCRCBottomPanel*>(panel))
        button = crown->gamble.get();
    else if (auto* zombie = dynamic_cast<RCZLBottomPanel*>(panel))
        button = zombie->gambleButton.get();
    if (!button || _pending <= 0 || _options.gamble == BotGamble::Never)
        return true;
    if (_options.gamble == BotGamble::Random && std::uniform_int_distribution<int>(0, 1)(_random) == 1)
        return true;
    // The button slides in after a win.
    for (double waited = 0; !Reachable(button); waited += _options.frameTime) {
        if (waited > 3)
            return Fail("spin " + std::to_string(_report.spins) + ": a win of " + CoinsText(_pending) +
                        " offers no gamble button");
        Step();
    }
    Click(button);
    _stake = _pending;
    _pending = 0;
    _gambling = true;
    _collect = false;
    _deal.reset();
    _won = false;
    _report.totals.gambleStaked += _stake;
    ++_report.totals.gambles;
    _lastProgress = _now;
    return Settle();
}

// With quickStop, the spin button a few frames into every spin (a fixed count, so the bot's own
// draws, which pick in the bonuses, stay the same as without).
void Bot::QuickStop()
{
    RCReels* machine = _reels.get();
    if (!_options.quickStop || !machine->turning()) {
        _turningFrames = 0;
        return;
    }
    engine::Button* button = machine->basePanel->spinButton.get();
    if (++_turningFrames < 3 || !Reachable(button))
        return;
    _turningFrames = 0;
    Click(button);
    ++_report.totals.quickStops;
}

// One frame's look at the screen; at most one click.
bool Bot::HandleScreen(bool& busy)
{
    busy = false;
    RCReels* machine = _reels.get();
    if (!machine)
        return Fail("the machine screen closed");
    if (!ObserveReels())
        return false;
    // A consent form asks before any personalised ad: the bot answers as a player who declines.
    if (engine::GameObject* form = engine::GameObject::Find(sdk::consent::ConsentSandbox::FormName)) {
        busy = true;
        if (engine::Button* decline = ButtonNamed(form, "Decline"); decline && Reachable(decline)) {
            Click(decline);
            _lastProgress = _now;
        }
        return true;
    }
    // A big win's full-screen moment: tapped through, as a player does (it pays nothing).
    if (RCReels* machine = _reels.get(); machine && machine->celebration && machine->celebration->showing()) {
        busy = true;
        if (engine::Button* tap = machine->celebration->GetComponent<engine::Button>(); tap && Reachable(tap)) {
            Click(tap);
            _lastProgress = _now;
        }
        return true;
    }
    // An alert may open over the gamble (a level-up the stake brought): it is collected first,
    // as a player would, and the gamble goes on under it.
    bool alertOpen = false;
    const double progress = _lastProgress;
    if (!HandleAlerts(alertOpen))
        return false;
    if (alertOpen && _lastProgress != progress) {
        busy = true;
        return true;
    }
    if (!HandleGamble(busy) || busy || alertOpen) {
        busy = true;
        return _report.problem.empty();
    }
    if (auto* mill = static_cast<RCLFBonusGame*>(_mill.get()); mill && mill->active()) {
        busy = true;
        engine::Button* spin = ButtonNamed(mill->gameObject(), "Spin");
        if (!mill->running() && mill->millSpins() > 0 && spin && Reachable(spin)) {
            Click(spin);
            _lastProgress = _now;
        }
        return true;
    }
    if (auto* graves = static_cast<RCZLBonusGame*>(_graves.get()); graves && graves->enable() && graves->select() > 0) {
        busy = true;
        std::vector<engine::Toggle*> closed;
        for (const auto& grave : graves->graves)
            if (grave && !grave->enable() && grave->toggle() && Reachable(grave->toggle()))
                closed.push_back(grave->toggle());
        if (!closed.empty()) {
            Click(closed[std::uniform_int_distribution<std::size_t>(0, closed.size() - 1)(_random)]);
            _lastProgress = _now;
        }
        return true;
    }
    busy = _inBonus || _expectBonus || _expectReward || _freeGame || _spinning || !machine->enable();
    // The bank label counts up after a credit.
    if (!busy && _bank && _bank->text && _bank->text->text() != _bank->Format(_bank->bank()))
        busy = true;
    return true;
}

// Plays on until the base game waits for the next spin.
bool Bot::Settle()
{
    for (;;) {
        bool busy = false;
        if (!HandleScreen(busy))
            return false;
        if (!busy)
            return true;
        // Clicks and reel starts and stops renew _lastProgress, so the limit applies to one quiet
        // stretch and a long bonus may run well beyond 90 s.
        if (_now - _lastProgress > StuckSeconds) {
            std::string what = _expectBonus ? "a bonus that did not open"
                               : _expectReward ? "a free-spin reward alert that did not open"
                               : _freeGame ? "free games"
                               : _inBonus ? "a bonus game"
                               : _gambling ? "the gamble"
                               : "the reels";
            return Fail("spin " + std::to_string(_report.spins) + ": stuck for " + Amount(StuckSeconds) +
                        " s waiting on " + what);
        }
        Step();
    }
}

bool Bot::PressSpin()
{
    RCBottomPanel* panel = _reels->basePanel.get();
    engine::Button* button = panel->spinButton.get();
    for (double waited = 0; !Reachable(button); waited += _options.frameTime) {
        if (waited > 10)
            return Fail("spin " + std::to_string(_report.spins + 1) + ": the spin button cannot be pressed");
        Step();
        bool busy = false;
        if (!HandleScreen(busy))
            return false;
    }
    // The pending win first, then the bet, as the player is told.
    Coins bank = _ledger;
    if (_pending > 0)
        bank = bank + _pending;
    if (bank < _bet) {
        _report.outOfCoins = true;
        return false;
    }
    _ledger = bank - _bet;
    _pending = 0;
    ++_report.spins;
    _report.totals.stakes += _bet;
    Click(button);
    _lastProgress = _now;
    Step();
    if (_reels->enable())
        return Fail("spin " + std::to_string(_report.spins) + ": the spin button did not start the reels");
    return true;
}

long Bot::ResidentKb() const
{
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    // The second number is the resident size in pages: 2500 pages of 4096 bytes make 10000 kB.
    // Where the file cannot be read the result is 0.
    if (!(statm >> pages >> resident))
        return 0;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

const BotReport& Bot::Run()
{
    const auto start = std::chrono::steady_clock::now();
    if (_report.ok) {
        while (_report.spins < _options.spins) {
            if (!PressSpin()) {
                // Running out of coins is an ordinary end of play: the problem stays empty, so the
                // report still comes out as ok.
                if (_report.outOfCoins) {
                    _report.problem = "";
                    break;
                }
                break;
            }
            // The order matters: Settle brings the screen to rest, StartGamble may stake the win
            // and settles again, and Check then compares amounts that have stopped moving. The
            // first failure skips the rest.
            if (!Settle() || !StartGamble() || !Check())
                break;
            // A reading after 1000 spins, to set against the one at the end; a shorter run does
            // not take it.
            if (_report.spins == 1000)
                _report.rssKbAt1000 = ResidentKb();
        }
        _report.ok = _report.problem.empty();
    }
    _report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes, the unit ResidentKb uses, so the figures can be compared
    // directly.
    _report.peakKb = usage.ru_maxrss;
    _report.rssKbAtEnd = ResidentKb();
    return _report;
}
