/*
 * Plays each effect twice over, once through a replaceable haptics service and once as a rumble on
 * the open game controllers.
 */
#include "engine/platform/services/haptics.h"

#include "engine/platform/sdl/sdl_game_controllers.h"
#include "engine/platform/sdl/sdl_haptics.h"

#include <utility>

namespace brakmoor {

Haptics& Haptics::Global() {
    static Haptics haptics;
    return haptics;
}

Haptics::Haptics() = default;
Haptics::~Haptics() = default;

void Haptics::Play(HapticEffect effect) {
    service().Play(effect);
    // A controller in the hands rumbles too, whichever service plays on the device.
    const HapticRumble rumble = RumbleOf(effect);
    SdlGameControllers::Rumble(rumble.strength, rumble.milliseconds);
}

void Haptics::SetService(std::unique_ptr<HapticsService> service) { service_ = std::move(service); }

HapticsService& Haptics::service() {
    // Created on demand, so a service set before the first Play means the SDL one is never built
    // unless null is set later.
    if (!service_) service_ = std::make_unique<SdlHaptics>();
    return *service_;
}

}  // namespace brakmoor
