/*
 * Builds a scene renderer for a display, logs a failed set-up, and joins the running engine, if
 * there is one, so that the frame loop can call Render. The destructor undoes this, and the
 * registry's count of drawing systems rises and falls with it.
 */
#include "engine/render/render_system.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/display.h"
#include "engine/render/gl.h"
#include "engine/render/render_registry.h"
#include "engine/render/scene_renderer.h"

namespace brakmoor {

RenderSystem::RenderSystem(Display& display)
    : engine_(Engine::TryInstance()),
      renderer_(std::make_unique<SceneRenderer>(display.targetFramebuffer(), display.width(), display.height())) {
    ok_ = renderer_->Init(error_);
    if (!ok_) Log::Error("renderer: {}", error_);
    if (engine_) {
        engine_->AddSystem(this);
        ++RenderRegistry::Instance().drawingSystems;
    }
}

RenderSystem::~RenderSystem() {
    // engine_ is a plain pointer, so it is used only while it is still the current engine.
    if (engine_ && Engine::TryInstance() == engine_) {
        engine_->RemoveSystem(this);
        if (RenderRegistry* registry = engine_->FindModule<RenderRegistry>()) --registry->drawingSystems;
    }
}

void RenderSystem::Render() {
    if (ok_ && drawing_) renderer_->Render();
}

void RenderSystem::Finish() { glFinish(); }

void RenderSystem::ClearTarget(Display& display, const Color& color) {
    glBindFramebuffer(GL_FRAMEBUFFER, display.targetFramebuffer());
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, display.width(), display.height());
    glClearColor(color.r, color.g, color.b, color.a);
    // glClear obeys the depth mask: with depth writes off, the old depth would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void RenderSystem::KeepStillShadows(bool keep) { renderer_->KeepStillShadows(keep); }

const RenderStats& RenderSystem::lastFrame() const { return renderer_->stats(); }

}  // namespace brakmoor
