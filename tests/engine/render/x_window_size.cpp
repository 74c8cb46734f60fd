// The window's size as the X server has it, apart from the tests: X11's headers define
// macros (None, Status, Bool) that would break GoogleTest's.
#include "tests/engine/render/x_window_size.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace brakmoor {

bool XWindowSize(SDL_Window* window, int& width, int& height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    ::Window root;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    if (!XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth)) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace brakmoor
