#pragma once
// The report of one run: what happened (from the PlayView after every frame), what the
// frames cost and how much memory the game held, written as one JSON object with
// exactly the keys
//   seed, frames, game_seconds, levels_won, level_reached, deaths, coins_collected,
//   coins_spent, balance, upgrades_bought, boss_fights_won, sim_ms_p50, sim_ms_p99,
//   frame_ms_p99, work_ms_p99, heap_allocs_per_play_frame, play_frames_counted, peak_heap_mb,
//   peak_rss_mb, store_syncs
// Coins gained (pick-ups and rewards) count as collected, coins paid (upgrades,
// worlds) as spent, so balance = balance at load + collected - spent. The heap figure
// covers the running and boss-fight frames after the first won level (not the dying, nor
// the wait between a beaten boss and the popup); it is null when there were none.
// store_syncs counts the disk syncs the preference store asked for in the whole run.
// work_ms is the game thread's CPU time in a whole frame, drawing included: offscreen,
// frame_ms also holds the waits for the software driver's own threads, work_ms does not.

#include "app/run/frame_times.h"
#include "game/autoplay_view/play_view.h"

#include <cstdint>
#include <string>

namespace brakmoor {

class RunReport {
public:
    struct Tally {
        int64_t frames = 0;
        double gameSeconds = 0;
        int64_t levelsWon = 0;
        int32_t levelReached = 0;
        int64_t deaths = 0;
        int64_t coinsCollected = 0;
        int64_t coinsSpent = 0;
        int64_t balance = 0;
        int64_t upgradesBought = 0;
        int64_t bossFightsWon = 0;
        int64_t playAllocations = 0;
        // The GL driver's own blocks in the same frames, kept out of the figure above.
        int64_t playDriverAllocations = 0;
        int64_t playFrames = 0;
    };

    explicit RunReport(uint64_t seed) : seed_(seed) {}

    // One frame: its cost, the allocations made in it and what the screen showed after it.
    void AddFrame(const PlayView& view, double simMs, double frameMs, double workMs, int64_t allocations,
                  double gameSeconds, int64_t driverAllocations = 0);

    const Tally& tally() const { return tally_; }
    // The JSON text, with the memory figures read now.
    std::string ToJson() const;
    // A regular file (or none) is written beside and renamed over, so a reader never sees
    // half a report; a device, FIFO or terminal is written into as it is.
    bool Write(const std::string& path, std::string& error) const;

private:
    uint64_t seed_;
    Tally tally_;
    FrameTimes sim_;
    FrameTimes frame_;
    FrameTimes work_;
    bool started_ = false;  // the first loaded level has been seen
    PlayView last_;
};

}  // namespace brakmoor
