#pragma once
// Haptic effects as short rumbles of the first SDL haptic device that can rumble.
// Without one, effects do nothing and one line says so.

#include "engine/platform/services/haptics_service.h"

namespace brakmoor {

class SdlHaptics : public HapticsService {
public:
    SdlHaptics() = default;
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void Play(HapticEffect effect) override;
    bool hasDevice() const { return device_ != nullptr; }

private:
    void OpenDevice();

    bool tried_ = false;
    bool subsystemStarted_ = false;
    void* device_ = nullptr;  // SDL_Haptic, opened on first use
};

}  // namespace brakmoor
