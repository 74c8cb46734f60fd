/*
 * Wraps each frame of a run in measurement, bot, recording and replay. BeginFrame settles the time
 * step and takes the starting marks; EndFrame subtracts them, publishes the view, lets the bot act
 * on it and passes the totals to the report, whose tally then feeds the recorder, the stop
 * conditions and the comparison in Finish. The two must alternate, since EndFrame works from the
 * marks of the last BeginFrame.
 */
#include "app/run/play_session.h"

#include "app/run/cpu_clock.h"
#include "app/run/heap_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace brakmoor {
namespace {

// The second field of statm is the resident size in pages, hence the page-size factor; 0 when the
// file cannot be opened or read.
int64_t ResidentBytes() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    if (!file) return 0;
    long pages = 0, resident = 0;
    const bool read = std::fscanf(file, "%ld %ld", &pages, &resident) == 2;
    std::fclose(file);
    return read ? static_cast<int64_t>(resident) * sysconf(_SC_PAGESIZE) : 0;
}

}  // namespace

PlaySession::PlaySession(Engine& engine, Options options)
    : engine_(engine), options_(std::move(options)), view_(std::make_unique<PlayView>()), report_(options_.seed) {
    if (options_.autoplay) bot_ = std::make_unique<AutoplayBot>(options_.seed, options_.aimAssist);
}

double PlaySession::BeginFrame(double frameTime) {
    // The replay goes first so the recorder stores the step really taken, and the marks come last
    // so that neither one's work here counts in the frame.
    if (options_.replay) frameTime = options_.replay->BeginFrame(frameTime);
    if (options_.recorder) options_.recorder->BeginFrame(frameTime);
    allocationsAtStart_ = HeapCounter::allocations();
    driverAllocationsAtStart_ = HeapCounter::driverAllocations();
    cpuAtStart_ = ThreadCpuMs();
    wallAtStart_ = WallMs();
    return frameTime;
}

void PlaySession::EndFrame(double renderCpuMs) {
    // Both clocks are read before publishing, so the view and the bot add to the frame's
    // allocations but not to its times. With 9 ms of work and 4 ms of drawing, the simulation took
    // 5 ms.
    const double frameMs = WallMs() - wallAtStart_;
    const double workMs = ThreadCpuMs() - cpuAtStart_;
    const double simMs = workMs - renderCpuMs;
    publisher_.Publish(*view_);
    if (bot_) bot_->Step(*view_);
    // What the frame, the view and the bot's touches cost, as one frame of play.
    const int64_t allocations = HeapCounter::allocations() - allocationsAtStart_;
    const int64_t driverAllocations = HeapCounter::driverAllocations() - driverAllocationsAtStart_;
    report_.AddFrame(*view_, simMs, frameMs, workMs, allocations, engine_.time().time, driverAllocations);
    if (!options_.report.empty()) LogMemoryEveryMinute();
    // After the frame was counted: keeping a run's recording writes a file, outside play.
    if (options_.recorder) options_.recorder->EndFrame(*view_, Figures());
    if (options_.replay) options_.replay->EndFrame();
}

// The order must match RecordedFigures::kNames, since a replay compares and names the values by
// index. Game time becomes whole microseconds, 1.5 s being 1500000, so it compares as an integer.
RecordedFigures PlaySession::Figures() const {
    const RunReport::Tally& tally = report_.tally();
    RecordedFigures figures;
    figures.values = {tally.frames,          static_cast<int64_t>(std::llround(tally.gameSeconds * 1e6)),
                      tally.levelsWon,       tally.levelReached,
                      tally.deaths,          tally.coinsCollected,
                      tally.coinsSpent,      tally.balance,
                      tally.upgradesBought,  tally.bossFightsWon};
    return figures;
}

// Long runs show how memory goes: one line a game minute (after the frame was counted,
// so the line's own allocations are not the frame's).
void PlaySession::LogMemoryEveryMinute() {
    // Truncation gives whole minutes, so 125 s is minute 2; loggedMinute_ starts at 0, so the
    // first line comes at 60 s.
    const auto minute = static_cast<int64_t>(engine_.time().time / 60.0);
    if (minute <= loggedMinute_) return;
    loggedMinute_ = minute;
    Log::Info("memory at minute {}: heap {} bytes in use, {} bytes resident", minute, HeapCounter::liveBytes(),
              ResidentBytes());
}

bool PlaySession::ShouldStop() const {
    if (sceneLoadFailed()) return true;
    if (options_.replay && options_.replay->ShouldStop()) return true;
    if (options_.untilDeaths > 0 && report_.tally().deaths >= options_.untilDeaths) return true;
    // The level is compared only while the view says it is ready.
    return options_.untilLevel > 0 && view_->levelReady && view_->level >= options_.untilLevel;
}

bool PlaySession::sceneLoadFailed() const { return engine_.scenes().failedLoads() > 0; }

bool PlaySession::Finish() {
    const RunReport::Tally& tally = report_.tally();
    if (tally.playFrames > 0 && tally.playDriverAllocations > 0) {
        Log::Info("GL driver: {} allocations of its own in the {} counted frames ({:.1f} a frame), outside "
                  "heap_allocs_per_play_frame",
                  tally.playDriverAllocations, tally.playFrames,
                  static_cast<double>(tally.playDriverAllocations) / static_cast<double>(tally.playFrames));
    }
    // A failure is remembered rather than returned at once, so the report is still written after a
    // recording or replay fails.
    bool ok = true;
    std::string error;
    if (options_.recorder && !options_.record.empty() && !options_.recorder->Write(options_.record, Figures(), error)) {
        Log::Error("{}", error);
        ok = false;
    }
    if (options_.replay && !options_.replay->Finish(Figures())) ok = false;
    if (!options_.report.empty() && !report_.Write(options_.report, error)) {
        Log::Error("{}", error);
        ok = false;
    }
    return ok;
}

}  // namespace brakmoor
