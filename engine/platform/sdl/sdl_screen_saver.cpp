/*
 * Switches SDL's screen saver off or on, doing nothing while SDL's video subsystem is not running.
 */
#include "engine/platform/sdl/sdl_screen_saver.h"

#include <SDL.h>

namespace brakmoor {

void SdlKeepScreenAwake(bool keepAwake) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (keepAwake) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

}  // namespace brakmoor
