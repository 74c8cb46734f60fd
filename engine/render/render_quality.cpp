/*
 * Finds the engine's quality settings; Find copes with no engine and creates nothing, so callers
 * must handle null.
 */
#include "engine/render/render_quality.h"

#include "engine/core/engine.h"

namespace brakmoor {

RenderQuality& RenderQuality::Instance() { return Engine::Instance().Module<RenderQuality>(); }

const RenderQuality* RenderQuality::Find() {
    const Engine* engine = Engine::TryInstance();
    return engine ? engine->FindModule<RenderQuality>() : nullptr;
}

}  // namespace brakmoor
