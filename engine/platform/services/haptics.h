#pragma once
// The game's haptics: a selection tick and a light impact, played by whichever
// HapticsService is plugged in (SDL rumble unless a real package replaces it).

#include "engine/platform/services/haptics_service.h"

#include <memory>

namespace brakmoor {

class Haptics {
public:
    static Haptics& Global();
    Haptics();
    ~Haptics();

    void Play(HapticEffect effect);
    void SelectionTick() { Play(HapticEffect::Selection); }
    void LightImpact() { Play(HapticEffect::LightImpact); }

    // Null puts the SDL rumble back.
    void SetService(std::unique_ptr<HapticsService> service);
    HapticsService& service();

private:
    std::unique_ptr<HapticsService> service_;
};

}  // namespace brakmoor
