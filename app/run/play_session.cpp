#include "app/run/play_session.h"

#include "app/run/cpu_clock.h"
#include "app/run/heap_counter.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"

#include <unistd.h>

#include <cstdio>

namespace brakmoor {
namespace {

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

void PlaySession::BeginFrame() {
    allocationsAtStart_ = HeapCounter::allocations();
    driverAllocationsAtStart_ = HeapCounter::driverAllocations();
    cpuAtStart_ = ThreadCpuMs();
    wallAtStart_ = WallMs();
}

void PlaySession::EndFrame(double renderCpuMs) {
    const double frameMs = WallMs() - wallAtStart_;
    const double simMs = ThreadCpuMs() - cpuAtStart_ - renderCpuMs;
    publisher_.Publish(*view_);
    if (bot_) bot_->Step(*view_);
    // What the frame, the view and the bot's touches cost, as one frame of play.
    const int64_t allocations = HeapCounter::allocations() - allocationsAtStart_;
    const int64_t driverAllocations = HeapCounter::driverAllocations() - driverAllocationsAtStart_;
    report_.AddFrame(*view_, simMs, frameMs, allocations, engine_.time().time, driverAllocations);
    if (!options_.report.empty()) LogMemoryEveryMinute();
}

// Long runs show how memory goes: one line a game minute (after the frame was counted,
// so the line's own allocations are not the frame's).
void PlaySession::LogMemoryEveryMinute() {
    const auto minute = static_cast<int64_t>(engine_.time().time / 60.0);
    if (minute <= loggedMinute_) return;
    loggedMinute_ = minute;
    Log::Info("memory at minute {}: heap {} bytes in use, {} bytes resident", minute, HeapCounter::liveBytes(),
              ResidentBytes());
}

bool PlaySession::ShouldStop() const {
    if (sceneLoadFailed()) return true;
    if (options_.untilDeaths > 0 && report_.tally().deaths >= options_.untilDeaths) return true;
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
    if (options_.report.empty()) return true;
    std::string error;
    if (report_.Write(options_.report, error)) return true;
    Log::Error("{}", error);
    return false;
}

}  // namespace brakmoor
