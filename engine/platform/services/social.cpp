/*
 * Holds the one social service in use, replaceable at run time, and creates the local logging one
 * when none is set.
 */
#include "engine/platform/services/social.h"

#include "engine/platform/services/local_social.h"

#include <utility>

namespace brakmoor {

Social& Social::Global() {
    static Social social;
    return social;
}

Social::Social() = default;
Social::~Social() = default;

void Social::SetService(std::unique_ptr<SocialService> service) { service_ = std::move(service); }

SocialService& Social::service() {
    if (!service_) service_ = std::make_unique<LocalSocial>();
    return *service_;
}

}  // namespace brakmoor
