/*
 * Finds or makes the running engine's registry and keeps room in its renderer list for every
 * renderer counted, so that enabling one does not reallocate.
 */
#include "engine/render/render_registry.h"

#include "engine/core/engine.h"

#include <algorithm>
#include <memory>

namespace brakmoor {
RenderRegistry* RenderRegistry::TryInstance() {
    Engine* engine = Engine::TryInstance();
    return engine ? engine->FindModule<RenderRegistry>() : nullptr;
}

RenderRegistry& RenderRegistry::Instance() { return Engine::Instance().Module<RenderRegistry>(); }

void RenderRegistry::NoteRendererMade() {
    if (!Engine::TryInstance()) return;
    RenderRegistry& registry = Instance();
    ++registry.rendererCount_;
    const size_t room = registry.renderers.capacity();
    // At least doubling keeps reallocation rare: with room for 8, the ninth renderer reserves 16.
    if (room < registry.rendererCount_) registry.renderers.reserve(std::max(registry.rendererCount_, 2 * room));
}

void RenderRegistry::NoteRendererGone() {
    RenderRegistry* registry = TryInstance();
    if (registry && registry->rendererCount_ > 0) --registry->rendererCount_;
}

}  // namespace brakmoor
