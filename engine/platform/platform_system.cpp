/*
 * Does the platform services' per-frame work from one shared object, with quit signals handled
 * last.
 */
#include "engine/platform/platform_system.h"

#include "engine/platform/app.h"
#include "engine/platform/http/http.h"
#include "engine/platform/quit_signals.h"
#include "engine/platform/store/prefs.h"
#include "engine/core/time.h"

namespace brakmoor {

PlatformSystem& PlatformSystem::Global() {
    static PlatformSystem system;
    return system;
}

void PlatformSystem::BeginFrame() {
    Prefs::Global().SetPlaySeconds(Time::unscaledTime());
    Http::Global().Poll();
    App::Global().Poll();
    // Acknowledging disarms the timer that would end the process; the flag stays set, so later
    // frames ask to quit again.
    if (QuitSignals::Received()) {
        QuitSignals::Acknowledge();
        App::Global().Quit();
    }
}

}  // namespace brakmoor
