#pragma once
// What the window system under an SDL window offers, asked without starting OpenGL.

struct SDL_Window;

namespace engine {

// Whether the X server offers direct rendering (DRI2 or DRI3). Without it OpenGL can only
// rasterise on the CPU, and asking OpenGL itself would load Mesa and start its threads for
// nothing. Unknown (not X11, no libX11) counts as offered: then OpenGL is asked.
bool OffersDirectRendering(SDL_Window* window);

} // namespace engine
