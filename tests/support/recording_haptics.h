#pragma once
// A haptics service that keeps the effects it is asked to play, in order, for tests of
// who rumbles when.

#include "engine/platform/services/haptics.h"

#include <vector>

namespace brakmoor {

class RecordingHaptics : public HapticsService {
public:
    explicit RecordingHaptics(std::vector<HapticEffect>& played) : played_(played) {}
    void Play(HapticEffect effect) override { played_.push_back(effect); }

private:
    std::vector<HapticEffect>& played_;
};

}  // namespace brakmoor
