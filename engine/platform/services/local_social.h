#pragma once
// A social service kept on the device: initialising opens social.log in the data
// directory, and activations are written there. It never covers the game.
// Init reports its result through the callback before returning.

#include "engine/platform/services/event_log_file.h"
#include "engine/platform/services/social_service.h"

#include <string>

namespace brakmoor {

class LocalSocial : public SocialService {
public:
    static constexpr const char* kFileName = "social.log";

    // An empty directory means the app's data directory, read at Init.
    explicit LocalSocial(std::string directory = {});

    bool IsInitialized() const override { return file_.isOpen(); }
    void Init(InitDone onComplete, CoverChanged onCoverChanged) override;
    void ActivateApp() override;

private:
    std::string directory_;
    EventLogFile file_;
    CoverChanged onCoverChanged_;
};

}  // namespace brakmoor
