#include "engine/platform/platform_system.h"

#include "engine/platform/app.h"
#include "engine/platform/http.h"

namespace brakmoor {

PlatformSystem& PlatformSystem::Instance() {
    static PlatformSystem system;
    return system;
}

void PlatformSystem::BeginFrame() {
    Http::Instance().Poll();
    App::Instance().Poll();
}

}  // namespace brakmoor
