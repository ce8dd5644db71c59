#pragma once
// The paytable's line with the machine's exact return at the bet the player is on, as the par
// sheet computes it from the machine's table when the screen is built (never a typed number).
// Follows the bet step while the paytable is open.
//
// Scene data: label, panel (the machine's bottom panel), returns (by bet step, from step 1;
// filled by SetReturns, or taken from `pending` once it is ready: a sheet with a big bonus
// takes a while, and the screen need not wait for it).

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <future>
#include <string>
#include <vector>

namespace engine {
class Text;
}

class RCBottomPanel;
struct RCParSheet;

class RCInfoReturn final : public engine::Behaviour {
public:
    engine::Ref<engine::Text> label;
    engine::Ref<RCBottomPanel> panel;
    std::vector<double> returns;
    std::shared_future<std::vector<double>> pending;

    // The return of every step of the sheet.
    void SetReturns(const RCParSheet& sheet);
    static std::vector<double> ReturnsOf(const RCParSheet& sheet);
    // "Return to player at this bet: 95.8%"
    static std::string ReturnText(double value);
    // Shows the return of the panel's current step; nothing without a label or a step outside
    // the list.
    void Refresh();

protected:
    void OnEnable() override;
    void Update() override;

private:
    int _shownStep = 0;
};
