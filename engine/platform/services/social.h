#pragma once
// The game's social network: whichever SocialService is plugged in (the local log
// unless a real SDK replaces it).

#include "engine/platform/services/social_service.h"

#include <memory>
#include <utility>

namespace brakmoor {

class Social {
public:
    static Social& Global();
    Social();
    ~Social();

    bool IsInitialized() { return service().IsInitialized(); }
    void Init(SocialService::InitDone onComplete, SocialService::CoverChanged onCoverChanged) {
        service().Init(std::move(onComplete), std::move(onCoverChanged));
    }
    void ActivateApp() { service().ActivateApp(); }

    // Null puts the local log back.
    void SetService(std::unique_ptr<SocialService> service);
    SocialService& service();

private:
    std::unique_ptr<SocialService> service_;
};

}  // namespace brakmoor
