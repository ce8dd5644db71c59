#include "engine/backend/sdl/WindowSystem.h"

// Xlib's macros (None, Bool, ...) clash with our names, so this stays in a file of its own.
#include <SDL.h>
#include <SDL_syswm.h>

#include <initializer_list>

namespace engine {

bool OffersDirectRendering(SDL_Window* window)
{
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11)
        return true;
    // SDL has libX11 loaded already; this only takes another reference.
    void* x11 = SDL_LoadObject("libX11.so.6");
    if (!x11)
        return true;
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    const auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(x11, "XQueryExtension"));
    bool offered = !query;
    for (const char* name : {"DRI3", "DRI2"}) {
        int opcode = 0, event = 0, error = 0;
        if (query && query(wm.info.x11.display, name, &opcode, &event, &error))
            offered = true;
    }
    SDL_UnloadObject(x11);
    return offered;
}


} // namespace engine
