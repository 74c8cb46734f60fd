// The busiest frame of real play (play_stage.h) drawn offscreen and finished with
// glFinish, in real time: through the engine, and the same captured frame through the
// hand-written GL loop of bench/support/raw_frame.h (the floor). Both draw the stage's
// warm-up frames first.

#include "bench/support/play_stage.h"
#include "bench/support/frame_capture.h"
#include "bench/support/raw_frame.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_registry.h"

#include <benchmark/benchmark.h>

namespace brakmoor::bench {
namespace {

void Counters(benchmark::State& state, const PlayStage& stage, int drawCalls) {
    state.counters["drawCalls"] = drawCalls;
    state.counters["segments"] = stage.segments;
    state.counters["opponents"] = stage.opponents;
    state.counters["bullets"] = stage.bullets;
    state.counters["particles"] = stage.particles;
    state.counters["hitNumbers"] = stage.hitNumbers;
    state.counters["physicsObjects"] = stage.physicsObjects;
    state.counters["liveColliders"] = stage.liveColliders;
    // The game's own GPU memory (uploaded textures and meshes, the renderer's buffers and
    // shadow map), beside the process's resident memory that the software driver swells.
    const RenderStats& gpu = RenderRegistry::Instance().lastFrame;
    state.counters["gpuTextureMB"] = static_cast<double>(gpu.gpuTextureBytes) / (1 << 20);
    state.counters["gpuMeshMB"] = static_cast<double>(gpu.gpuMeshBytes) / (1 << 20);
    state.counters["gpuBufferMB"] = static_cast<double>(gpu.gpuBufferBytes) / (1 << 20);
}

// shadows: the player's switch; off, the same frame draws no shadow map and samples none.
void PlayFrameBusy(benchmark::State& state, bool shadows) {
    PlayStage stage;
    if (!stage.ok()) {
        state.SkipWithError(stage.error().c_str());
        return;
    }
    RenderQuality::Instance().shadows = shadows;
    for (auto _ : state) {
        stage.render().Render();
        RenderSystem::Finish();
    }
    Counters(state, stage, stage.render().lastFrame().drawCalls);
    state.counters["shadowDrawCalls"] = stage.render().lastFrame().shadowDrawCalls;
    state.counters["shadowMapKept"] = stage.render().lastFrame().shadowMapKept ? 1 : 0;
}

void BM_PlayFrameBusy(benchmark::State& state) { PlayFrameBusy(state, true); }
BENCHMARK(BM_PlayFrameBusy)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same frame with the main camera stepping back and forth half a unit each frame, as
// a running camera does: the shadow fit changes every frame, so nothing of the map is
// kept and every caster is drawn.
void BM_PlayFrameBusyViewMoving(benchmark::State& state) {
    PlayStage stage;
    if (!stage.ok()) {
        state.SkipWithError(stage.error().c_str());
        return;
    }
    RenderQuality::Instance().shadows = true;
    Transform* eye = Camera::main()->transform();
    const Vector3 home = eye->position();
    int frame = 0;
    for (auto _ : state) {
        eye->SetPosition(home + Vector3(0, 0, (++frame % 2) * 0.5f));
        stage.render().Render();
        RenderSystem::Finish();
    }
    eye->SetPosition(home);
    Counters(state, stage, stage.render().lastFrame().drawCalls);
    state.counters["shadowDrawCalls"] = stage.render().lastFrame().shadowDrawCalls;
}
BENCHMARK(BM_PlayFrameBusyViewMoving)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PlayFrameBusyNoShadows(benchmark::State& state) { PlayFrameBusy(state, false); }
BENCHMARK(BM_PlayFrameBusyNoShadows)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PlayFrameBusyRawGL(benchmark::State& state) {
    PlayStage stage;
    RawFrame raw;
    std::string error;
    if (!stage.ok() || !raw.Init(CaptureFrame(PlayStage::kWidth, PlayStage::kHeight), error)) {
        state.SkipWithError(stage.ok() ? error.c_str() : stage.error().c_str());
        return;
    }
    int drawCalls = 0;
    for (int i = 0; i < 5; ++i) raw.Draw(stage.display().targetFramebuffer());
    RenderSystem::Finish();
    for (auto _ : state) {
        drawCalls = raw.Draw(stage.display().targetFramebuffer());
        RenderSystem::Finish();
    }
    Counters(state, stage, drawCalls);
}
BENCHMARK(BM_PlayFrameBusyRawGL)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brakmoor::bench
