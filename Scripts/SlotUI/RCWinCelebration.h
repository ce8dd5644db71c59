#pragma once
// How a spin's win is greeted. An ordinary win gets a short banner with its amount; a win of 10,
// 25 or 50 times the total bet is a Big, Mega or Epic win: a full-screen moment where the amount
// counts up over a coin shower with the tier's own sound. A tap (or Space or Escape; Enter
// presses the tap button through the keyboard focus, the only control left to it) skips the
// count to the total; the next tap, or a few seconds at the total, closes it. While it
// is open, what the spin would do next (auto-spin, the next free spin) waits for it.
//
// It only shows: what a spin pays is credited by the reel set and its panels as before.
//
// Scene data: banner (its object pops in and out) with bannerAmount; screen (the full-screen
// group, hidden and letting input through while closed; a button on it takes the taps), title,
// amount, hint, coinShower (a looping effect started under `screen` and stopped at closing).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

#include <array>
#include <functional>

namespace engine {
class CanvasGroup;
class GameObject;
class Text;
} // namespace engine

class RCWinCelebration final : public engine::Behaviour {
public:
    enum class Tier { None, Ordinary, Big, Mega, Epic };
    // Wins of at least this many total bets reach Big, Mega and Epic.
    static constexpr std::array<float, 3> TierBets{10, 25, 50};
    static Tier TierFor(float win, float totalBet);
    // "BIG WIN!", "MEGA WIN!", "EPIC WIN!"; empty below Big.
    static const char* TitleOf(Tier tier);
    // The sound each full-screen tier plays.
    static const char* SoundOf(Tier tier);

    engine::Ref<engine::GameObject> banner;
    engine::Ref<engine::Text> bannerAmount;
    engine::Ref<engine::CanvasGroup> screen;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> amount;
    engine::Ref<engine::Text> hint;
    engine::Prefab coinShower;
    // How long the amount counts up, per full-screen tier (Big, Mega, Epic), and how long the
    // total stays before the moment closes by itself.
    std::array<float, 3> countSeconds{3.0f, 4.5f, 6.0f};
    float holdSeconds = 2.5f;
    float bannerSeconds = 1.6f;

    // Greets `win` and gives back `next` to run once the greeting lets the game go on: at once
    // for a banner or no win, when the full-screen moment closes otherwise.
    std::function<void()> Celebrate(float win, float totalBet, std::function<void()> next);
    // A tap on the full-screen moment: to the total, or closed when there already.
    void OnTap();
    void Close();

    bool showing() const { return _showing; }
    bool counting() const { return _showing && !_atTotal; }
    Tier tier() const { return _tier; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowBanner(float win);
    void Open(Tier tier, float win);
    void AtTotal();
    void ScreenVisible(bool on);

    Tier _tier = Tier::None;
    bool _showing = false;
    bool _atTotal = false;
    float _win = 0;
    int _countId = 0;
    int _holdId = 0;
    int _fadeId = 0;
    int _bannerId = 0;
    engine::Ref<engine::GameObject> _shower;
    std::function<void()> _next;
};
