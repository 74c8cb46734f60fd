/*
 * Plays haptic effects on an SDL device that is looked for at the first Play and then kept until
 * destruction.
 */
#include "engine/platform/sdl/sdl_haptics.h"

#include "engine/core/log.h"

#include <SDL.h>

namespace brakmoor {

SdlHaptics::~SdlHaptics() {
    // The device has to be closed while the haptic subsystem is still up, so the subsystem is
    // released second, and only if this object started it.
    if (device_) SDL_HapticClose(static_cast<SDL_Haptic*>(device_));
    if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::OpenDevice() {
    // Set before anything can fail, so a failed search is not repeated, or logged again, at every
    // effect.
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        Log::Info("Haptics: no haptics support ({}); haptic effects do nothing", SDL_GetError());
        return;
    }
    subsystemStarted_ = true;
    for (int index = 0; index < SDL_NumHaptics(); ++index) {
        SDL_Haptic* haptic = SDL_HapticOpen(index);
        if (!haptic) continue;
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
            device_ = haptic;
            Log::Info("Haptics: rumbling on {}", SDL_HapticName(index) ? SDL_HapticName(index) : "a haptic device");
            return;
        }
        // Opened but unable to rumble: it is closed before the next index is tried, as only the
        // chosen device is kept.
        SDL_HapticClose(haptic);
    }
    Log::Info("Haptics: no rumble device; haptic effects do nothing");
}

void SdlHaptics::Play(HapticEffect effect) {
    if (!tried_) OpenDevice();
    if (!device_) return;
    const HapticRumble rumble = RumbleOf(effect);
    SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(device_), rumble.strength, rumble.milliseconds);
}

}  // namespace brakmoor
