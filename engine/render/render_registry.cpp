/*
 * Finds the engine's registry; TryInstance creates nothing, so components can still leave when no
 * engine is left.
 */
#include "engine/render/render_registry.h"

#include "engine/core/engine.h"

#include <memory>

namespace brakmoor {
RenderRegistry* RenderRegistry::TryInstance() {
    Engine* engine = Engine::TryInstance();
    return engine ? engine->FindModule<RenderRegistry>() : nullptr;
}

RenderRegistry& RenderRegistry::Instance() { return Engine::Instance().Module<RenderRegistry>(); }

}  // namespace brakmoor
