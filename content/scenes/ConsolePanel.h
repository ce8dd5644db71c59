#pragma once
// The debug console's panel: a dark sheet over the top of the screen with the scrolling text,
// a clear button, a clear-settings button and the game-speed slider with its label. Built
// under the console's own object, before the console wakes.

class DConsole;

namespace content {

void BuildConsolePanel(DConsole& console);

} // namespace content
