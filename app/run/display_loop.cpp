/*
 * Steps the game in whole frames and shows the newest on a display, in a window or offscreen.
 * Start sets up the renderer and returns the loop; the caller then alternates Step and
 * WaitUntilDue until Step returns false, and calls Finish for the final screenshot. In a window
 * the pacer says how many game frames a Step owes.
 */
#include "app/run/display_loop.h"

#include "app/run/play_session.h"
#include "app/startup_trace.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/optional_library.h"
#include "engine/platform/app.h"
#include "engine/render/png_writer.h"

namespace brakmoor {
namespace {

bool SaveScreenshot(const Display& display, const std::string& path) {
    std::string error;
    if (!display.SaveScreenshot(path, error)) {
        Log::Error("screenshot: {}", error);
        return false;
    }
    Log::Info("screenshot: {}", path);
    return true;
}

}  // namespace

// The initialisers read display_ and options_ because the parameters have been moved from, so both
// members must be declared before those that use them.
DisplayLoop::DisplayLoop(Engine& engine, std::unique_ptr<Display> display, PlaySession& session, StartupTrace& startup,
                         Options options)
    : engine_(engine),
      display_(std::move(display)),
      session_(session),
      startup_(startup),
      options_(std::move(options)),
      offscreen_(display_->mode() == DisplayMode::Offscreen),
      pacer_(App::Global().targetFrameRate()),
      shots_(options_.screenshot.empty() ? "screenshot.png" : options_.screenshot) {}

std::unique_ptr<DisplayLoop> DisplayLoop::Start(Engine& engine, std::unique_ptr<Display> display,
                                                PlaySession& session, StartupTrace& startup, Options options) {
    std::unique_ptr<DisplayLoop> loop(new DisplayLoop(engine, std::move(display), session, startup, std::move(options)));
    engine.AddSystem(&loop->drawing_.opening());
    loop->renderer_ = std::make_unique<RenderSystem>(*loop->display_);
    engine.AddSystem(&loop->drawing_.closing());
    // Dropping the loop here runs its destructor, which takes both systems out of the engine
    // again.
    if (!loop->renderer_->ok()) return nullptr;
    startup.Mark("shaders");
    loop->lastShown_ = FramePacer::Now();
    return loop;
}

DisplayLoop::~DisplayLoop() {
    // The engine holds pointers into drawing_, so they must go before this object does.
    engine_.RemoveSystem(&drawing_.opening());
    engine_.RemoveSystem(&drawing_.closing());
    renderer_.reset();
}

bool DisplayLoop::Step() {
    if (!FramesLeft()) return false;
    if (!display_->PumpEvents() || App::Global().quitRequested() || session_.ShouldStop()) return false;
    pacer_.SetTargetFrameRate(App::Global().targetFrameRate());
    // Offscreen frames follow each other at once, so screenshots repeat exactly.
    const int due = offscreen_ ? 1 : pacer_.Due(FramePacer::Now());
    // Nothing is owed yet: the run goes on, and the caller's WaitUntilDue sleeps.
    if (due == 0) return true;
    const double start = FramePacer::Now();
    bool shotDue = false;
    for (int i = 0; i < due && FramesLeft() && !session_.ShouldStop(); ++i) {
        ++frame_;
        // Of several frames owed, only the last is drawn. With frames = 10, frame_ = 8 and due =
        // 3, the limit ends the batch at frame 10, so the second test draws that one.
        renderer_->SetDrawing(i + 1 == due || frame_ == options_.frames);
        engine_.Frame(session_.BeginFrame(pacer_.frameTime()));
        session_.EndFrame(drawing_.cpuMs());
        // Stays set for the rest of the batch, so a multiple passed in an undrawn frame still gets
        // its screenshot after Present.
        shotDue = shotDue || (options_.screenshotEvery > 0 && frame_ % options_.screenshotEvery == 0);
    }
    renderer_->SetDrawing(true);
    display_->Present();
    startup_.AfterFrame();
    OptionalLibrary::ReleaseLoads();
    const double end = FramePacer::Now();
    engine_.time().shownWork = end - start;
    engine_.time().shownInterval = end - lastShown_;
    lastShown_ = end;
    if (shotDue) SaveScreenshot(*display_, NumberedPath(shots_, ++shot_));
    return true;
}

void DisplayLoop::WaitUntilDue() const {
    if (!offscreen_) pacer_.SleepUntilDue();
}

bool DisplayLoop::Finish() {
    // A screenshot that was asked for and not written fails the run.
    return options_.screenshot.empty() || SaveScreenshot(*display_, options_.screenshot);
}

}  // namespace brakmoor
