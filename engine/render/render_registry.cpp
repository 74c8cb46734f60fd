#include "engine/render/render_registry.h"

#include "engine/core/engine.h"

#include <memory>

namespace brakmoor {
namespace {

struct PerEngine {
    Engine* engine = nullptr;
    std::unique_ptr<RenderRegistry> registry;
};

PerEngine& Slot() {
    static PerEngine slot;
    return slot;
}

}  // namespace

RenderRegistry* RenderRegistry::TryInstance() {
    PerEngine& slot = Slot();
    Engine* engine = Engine::TryInstance();
    if (!engine || slot.engine != engine) return nullptr;
    return slot.registry.get();
}

RenderRegistry& RenderRegistry::Instance() {
    if (RenderRegistry* existing = TryInstance()) return *existing;
    PerEngine& slot = Slot();
    Engine& engine = Engine::Instance();
    slot.engine = &engine;
    slot.registry = std::make_unique<RenderRegistry>();
    engine.AddShutdownCallback([] {
        Slot().registry.reset();
        Slot().engine = nullptr;
    });
    return *slot.registry;
}

}  // namespace brakmoor
