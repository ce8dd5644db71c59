/*
 * Keeps one shared record of the screen's size, density and safe area, which the setters write and
 * the getters read. Size and density are corrected on the way in, but the safe area is stored as
 * given and cut to the current size at each read, so size and area may arrive in either order.
 */
#include "engine/device/Screen.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <optional>

namespace engine {

namespace {

struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 96;
    std::optional<Rect> safeArea;
};

ScreenState& State()
{
    static ScreenState state;
    return state;
}

} // namespace

int Screen::width() { return State().width; }
// Never zero: layout code divides by the screen size, and a minimised window reports 0.
void Screen::width(int pixels) { State().width = std::max(pixels, 1); }
int Screen::height() { return State().height; }
void Screen::height(int pixels) { State().height = std::max(pixels, 1); }
float Screen::dpi() { return State().dpi; }
// Zero, negative and NaN values all fail the comparison and become 96.
void Screen::dpi(float dotsPerInch) { State().dpi = dotsPerInch > 0 ? dotsPerInch : 96; }

Rect Screen::safeArea()
{
    const auto& state = State();
    const float w = static_cast<float>(state.width);
    const float h = static_cast<float>(state.height);
    if (!state.safeArea)
        return {0, 0, w, h};
    const Rect& a = *state.safeArea;
    const float x0 = std::clamp(a.xMin(), 0.0f, w);
    const float y0 = std::clamp(a.yMin(), 0.0f, h);
    // The lower bound is x0, so the width cannot go negative: an area from 100 to 1200 on a 1080
    // wide screen gives 980.
    const float x1 = std::clamp(a.xMax(), x0, w);
    const float y1 = std::clamp(a.yMax(), y0, h);
    return {x0, y0, x1 - x0, y1 - y0};
}

void Screen::safeArea(Rect area) { State().safeArea = area; }
void Screen::ClearSafeArea() { State().safeArea.reset(); }
void Screen::Reset() { State() = ScreenState{}; }
[[maybe_unused]] const bool screenResets = Engine::JoinReset([] { Screen::Reset(); });

} // namespace engine
