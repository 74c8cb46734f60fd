#pragma once
// Plugs the renderer into the frame loop: in the engine's Render step it draws every
// enabled camera into the display's target. Headless runs simply never make one.
// Needs the display's GL context current; adds itself to the running engine and
// removes itself when it goes.

#include "engine/core/engine_system.h"
#include "engine/core/math.h"
#include "engine/render/render_stats.h"

#include <memory>
#include <string>

namespace brakmoor {

class Display;
class Engine;
class SceneRenderer;

class RenderSystem final : public EngineSystem {
public:
    explicit RenderSystem(Display& display);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // False when the GPU programs could not be built (error() says why); it then draws nothing.
    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

    void Render() override;
    // Frames run only to catch up with the wall clock are not drawn.
    void SetDrawing(bool drawing) { drawing_ = drawing; }
    // Off, every shadow caster is drawn every frame instead of keeping a map of the still
    // ones (the picture is the same; for comparing the two).
    void KeepStillShadows(bool keep);
    // Waits until the GPU has finished the frame (benchmarks time whole frames).
    static void Finish();
    // Fills the display's target with one colour (an empty frame).
    static void ClearTarget(Display& display, const Color& color);
    const RenderStats& lastFrame() const;

private:
    Engine* engine_;
    std::unique_ptr<SceneRenderer> renderer_;
    bool ok_ = false;
    bool drawing_ = true;
    std::string error_;
};

}  // namespace brakmoor
