#pragma once
// Seam for a haptics package: the game asks only for an effect type.

#include <cstdint>

namespace brakmoor {

enum class HapticEffect { Selection, LightImpact };

// How an effect feels as a rumble, for the backends that only rumble.
struct HapticRumble {
    float strength;  // 0..1
    uint32_t milliseconds;
};

constexpr HapticRumble RumbleOf(HapticEffect effect) {
    return effect == HapticEffect::LightImpact ? HapticRumble{0.5f, 25} : HapticRumble{0.25f, 12};
}

class HapticsService {
public:
    virtual ~HapticsService() = default;
    // Never fails visibly: a device without haptics does nothing.
    virtual void Play(HapticEffect effect) = 0;
};

}  // namespace brakmoor
