#pragma once
// The win presenter: shows the results of a spin one at a time, drawing a line's overlay
// across the reels and playing the run's symbol animations. Without a continuation it cycles
// the results until the next spin; with one it shows each once at double speed, then runs it.
// A scatter result starts the theme's bonus the first time it is shown.

#include "Slots/RCListNavigation.h"
#include "Slots/RCPayline.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine

class RCMessageBar;
class RCReels;

class RCReelsAnimation : public engine::Behaviour {
public:
    using Paylines = std::vector<std::shared_ptr<RCPayline>>;
    using List = RCListNavigation<std::shared_ptr<RCPayline>>;

    // Shown this long, then hidden this long, times the pass's speed factor.
    static constexpr float ShowSeconds = 1.5f;
    static constexpr float HideSeconds = 0.5f;

    // Where the amount of the line being shown is written, over the middle of its run; optional.
    engine::Ref<engine::Text> lineAmount;
    // Coins one unit of a line's pay is worth: the line bet, times a free game's multiplier.
    float lineCoins = 0;
    // Where the line being shown is read out in words (optional), with the symbols' names.
    engine::Ref<RCMessageBar> message;
    std::map<RCSymbolType, std::string> symbolNames;

    // Ignored for no results or while results are held.
    void StartAnimatePlayLines(const Paylines& paylines, std::function<void()> callback);
    void StopAnimatePlayLines();

    engine::Routine AnimatePaylines(std::shared_ptr<List> paylines);
    engine::Routine AnimatePaylinesFreeGame(std::shared_ptr<List> paylines, std::function<void()> callback);
    void StartPayline(RCPayline& payline, float multiplier);
    void ScatterPayline(RCScatterPlayLine& payline);
    void SetLineForPayline(const RCPayline& payline);
    void StopPayline(const RCPayline& payline);
    void DestroyParticlePayline(const RCPayline& payline);
    // The line's amount over its run, or hidden (null).
    void ShowLineAmount(const RCPayline* payline);
    // "LINE 7 · 3 × Carrot · 150": the line shown, in words.
    std::string LineText(const RCPayline& payline) const;

    bool holdsResults() const { return static_cast<bool>(_paylines); }
    const List* paylines() const { return _paylines.get(); }
    engine::Image* line() const;

protected:
    void Awake() override;

private:
    engine::Ref<RCReels> _reels;
    engine::Ref<engine::Image> _line;
    engine::RoutineHandle _paylineRoutine;
    std::shared_ptr<List> _paylines;
};
