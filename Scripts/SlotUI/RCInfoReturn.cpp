/*
 * Keeps one return per bet step and writes the one for the bottom panel's current step into the
 * label. The list comes at once through SetReturns or later from the pending future, which Refresh
 * polls without blocking. Update calls Refresh while that future is held or the step differs from
 * the one shown.
 */
#include "SlotUI/RCInfoReturn.h"

#include "SlotUI/RCBottomPanel.h"
#include "Slots/RCParSheet.h"

#include "engine/ui/Text.h"

#include <chrono>
#include <cmath>
#include <cstdio>

std::vector<double> RCInfoReturn::ReturnsOf(const RCParSheet& sheet)
{
    std::vector<double> out;
    for (int step = 1; step <= sheet.maxStep; ++step)
        out.push_back(sheet.Return(step));
    return out;
}

void RCInfoReturn::SetReturns(const RCParSheet& sheet)
{
    returns = ReturnsOf(sheet);
    // No listed step is 0, so an open paytable rewrites its line at the next Update.
    _shownStep = 0;
}

std::string RCInfoReturn::ReturnText(double value)
{
    char buffer[64];
    // 0.9583 becomes 958.3, rounds to 958 and prints as 95.8%.
    std::snprintf(buffer, sizeof buffer, "Return to player at this bet: %.1f%%", std::round(value * 1000) / 10);
    return buffer;
}

void RCInfoReturn::Refresh()
{
    if (pending.valid() && pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        try {
            returns = pending.get();
        } catch (const std::exception&) {
            // Never worked out (the game is closing): the line stays empty.
        }
        pending = {};
    }
    engine::Text* text = label.get();
    const RCBottomPanel* bottom = panel.get();
    if (!text || !bottom)
        return;
    const int step = bottom->step();
    if (step < 1 || step > static_cast<int>(returns.size()))
        return;
    _shownStep = step;
    text->text(ReturnText(returns[static_cast<std::size_t>(step) - 1]));
}

void RCInfoReturn::OnEnable() { Refresh(); }

void RCInfoReturn::Update()
{
    if (const RCBottomPanel* bottom = panel.get(); (bottom && bottom->step() != _shownStep) || pending.valid())
        Refresh();
}
