#include "engine/platform/services/haptics.h"

#include "engine/platform/sdl/sdl_haptics.h"

#include <utility>

namespace brakmoor {

Haptics& Haptics::Global() {
    static Haptics haptics;
    return haptics;
}

Haptics::Haptics() = default;
Haptics::~Haptics() = default;

void Haptics::Play(HapticEffect effect) { service().Play(effect); }

void Haptics::SetService(std::unique_ptr<HapticsService> service) { service_ = std::move(service); }

HapticsService& Haptics::service() {
    if (!service_) service_ = std::make_unique<SdlHaptics>();
    return *service_;
}

}  // namespace brakmoor
