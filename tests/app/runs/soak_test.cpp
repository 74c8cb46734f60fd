// Twenty minutes of game time played by the bot, headless: nothing crashes, nothing
// fails to save, no warning or error floods the log, and the game's own heap stays put once the
// run has settled.

#include "tests/app/runs/game_process.h"
#include "tests/app/runs/run_log.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <string>

namespace brakmoor {
namespace {

constexpr int kMinute = 60 * 45;
constexpr int64_t kMegabyte = 1024 * 1024;

TEST(Soak, TwentyMinutesOfAutoplay) {
    TempData folder;
    const std::string data = folder.root() + "/data";
    // A second past the last minute, so its memory line is written.
    const GameRun run = RunGame({"--headless", "--autoplay", "--seed", "1", "--frames", std::to_string(20 * kMinute + 45),
                                 "--data-dir", data, "--report", folder.root() + "/report.json"},
                                folder.root(), {.timeout = std::chrono::seconds(1500)});
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, 0) << run.output;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const RunLog log(data + "/brakmoor.log");
    ASSERT_TRUE(log.ok()) << log.error();
    EXPECT_EQ(log.FailedSaves(), 0);
    const RunLog::Repeat flood = log.MostRepeatedProblem();
    EXPECT_LE(flood.count, 10) << flood.line;
    const int64_t atFive = log.HeapAtMinute(5);
    const int64_t atTwenty = log.HeapAtMinute(20);
    ASSERT_GT(atFive, 0) << "no memory line for minute 5";
    ASSERT_GT(atTwenty, 0) << "no memory line for minute 20";
    EXPECT_LE(atTwenty - atFive, kMegabyte) << "heap " << atFive << " bytes at minute 5, " << atTwenty << " at 20";
    const RunReportFile report(folder.root() + "/report.json");
    ASSERT_TRUE(report.ok()) << report.error();
    EXPECT_NEAR(report.number("game_seconds"), 20 * 60 + 1, 0.1);
}

}  // namespace
}  // namespace brakmoor
