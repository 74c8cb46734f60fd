// Whole offscreen frames: the engine drawing a busy scene, the same frame drawn by a
// hand-written GL loop (the floor), and an empty frame. Each iteration is one frame
// finished with glFinish, timed in real time; both cases draw the same warm-up frames
// first.

#include "bench/support/bench_scene.h"
#include "bench/support/frame_capture.h"
#include "bench/support/raw_frame.h"
#include "bench/support/showcase_scene.h"
#include "engine/core/engine.h"
#include "engine/render/display.h"
#include "engine/render/render_system.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

namespace brakmoor {
namespace {

using namespace brakmoor::bench;

// The engine on an offscreen display with the showcase built and its warm-up frames drawn.
struct WarmShowcase {
    Engine engine;
    std::unique_ptr<Display> display;
    std::unique_ptr<RenderSystem> render;
    std::unique_ptr<ShowcaseScene> scene;

    // False, with the benchmark skipped for the cause, when no display opens.
    bool Open(benchmark::State& state) {
        std::string error;
        display = Display::Open(DisplayMode::Offscreen, kWidth, kHeight, error);
        if (!display) {
            state.SkipWithError(error.c_str());
            return false;
        }
        render = std::make_unique<RenderSystem>(*display);
        scene = BuildShowcase();
        WarmUpShowcase(*scene);
        return true;
    }
};

void BM_ShowcaseFrame(benchmark::State& state) {
    WarmShowcase showcase;
    if (!showcase.Open(state)) return;
    for (auto _ : state) {
        showcase.render->Render();
        RenderSystem::Finish();
    }
    const RenderStats& stats = showcase.render->lastFrame();
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["shadowDrawCalls"] = stats.shadowDrawCalls;
    state.counters["renderersDrawn"] = stats.renderersDrawn;
    state.counters["uiCommands"] = stats.uiCommands;
}
BENCHMARK(BM_ShowcaseFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

// The engine builds the scene and draws the warm-up frames, then its frame is captured
// and only the hand-written loop draws.
void BM_ShowcaseFrameRawGL(benchmark::State& state) {
    WarmShowcase showcase;
    if (!showcase.Open(state)) return;
    RawFrame raw;
    std::string error;
    if (!raw.Init(CaptureFrame(kWidth, kHeight), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const uint32_t target = showcase.display->targetFramebuffer();
    int drawCalls = 0;
    for (int i = 0; i < 5; ++i) raw.Draw(target);
    RenderSystem::Finish();
    for (auto _ : state) {
        drawCalls = raw.Draw(target);
        RenderSystem::Finish();
    }
    state.counters["drawCalls"] = drawCalls;
}
BENCHMARK(BM_ShowcaseFrameRawGL)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_EmptyFrame(benchmark::State& state) {
    std::string error;
    auto display = Display::Open(DisplayMode::Offscreen, kWidth, kHeight, error);
    if (!display) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        RenderSystem::ClearTarget(*display, {0.2f, 0.3f, 0.4f, 1});
        display->Present();
        RenderSystem::Finish();
    }
}
BENCHMARK(BM_EmptyFrame)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace brakmoor
