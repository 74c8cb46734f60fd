/*
 * Finds the live preloader through its static instance and destroys its whole game object.
 */
#include "tests/support/preloader_skip.h"

#include "engine/core/game_object.h"
#include "game/ui/preloader_screen.h"

namespace brakmoor {

void SkipPreloader() {
    if (PreloaderScreen* preloader = PreloaderScreen::instance()) Destroy(preloader->gameObject());
}

}  // namespace brakmoor
