#pragma once
// Seam for a social-network SDK.

#include <functional>

namespace brakmoor {

class SocialService {
public:
    // Runs once initialisation has ended, successfully or not.
    using InitDone = std::function<void(bool initialized)>;
    // The SDK is about to cover (false) or uncover (true) the game.
    using CoverChanged = std::function<void(bool gameShown)>;

    virtual ~SocialService() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Init(InitDone onComplete, CoverChanged onCoverChanged) = 0;
    virtual void ActivateApp() = 0;
};

}  // namespace brakmoor
