#pragma once
// Seam for a haptics package: the game asks only for an effect type.

namespace brakmoor {

enum class HapticEffect { Selection, LightImpact };

class HapticsService {
public:
    virtual ~HapticsService() = default;
    // Never fails visibly: a device without haptics does nothing.
    virtual void Play(HapticEffect effect) = 0;
};

}  // namespace brakmoor
