#pragma once
// One headless autoplay run of the game on a store, with seed 1, for the tests of whole
// levels; its report as read back.

#include "tests/app/runs/game_process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brakmoor {

inline constexpr int kFramesPerSecond = 45;
inline constexpr int kMinute = 60 * kFramesPerSecond;

inline RunReportFile Play(const std::string& folder, const std::string& data, const std::string& name,
                          std::vector<std::string> extra) {
    const std::string report = folder + "/" + name + ".json";
    std::vector<std::string> args{"--headless", "--autoplay", "--seed", "1", "--data-dir", data, "--report", report};
    args.insert(args.end(), extra.begin(), extra.end());
    const GameRun run = RunGame(args, folder);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    return RunReportFile(report);
}

// A store as the game leaves it after a short start, then set to the given saved level
// with nothing to spend.
void PrepareLevel(const std::string& folder, const std::string& data, int level);

}  // namespace brakmoor
