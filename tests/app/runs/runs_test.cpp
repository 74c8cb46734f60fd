// Whole runs of the game executable, headless, as a user starts them: the run report,
// the stops, and what a run leaves in the store.

#include "tests/app/runs/game_process.h"
#include "tests/support/file_text.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

namespace brakmoor {
namespace {

constexpr int kFramesPerSecond = 45;

const std::vector<std::string> kReportKeys = {
    "seed",         "frames",          "game_seconds",    "levels_won",  "level_reached",
    "deaths",       "coins_collected", "coins_spent",     "balance",     "upgrades_bought",
    "boss_fights_won", "sim_ms_p50",   "sim_ms_p99",      "frame_ms_p99", "work_ms_p99", "heap_allocs_per_play_frame",
    "play_frames_counted", "peak_heap_mb", "peak_rss_mb", "store_syncs"};

// Fixes the data folder and the report path that the tests read back afterwards; the options of
// the single test follow them.
std::vector<std::string> Args(const std::string& folder, std::vector<std::string> extra) {
    std::vector<std::string> args{"--headless", "--data-dir", folder + "/data", "--report", folder + "/report.json"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// The store keeps the coins as text. A missing value gives -1, which tells it apart from a stored
// balance of 0.
int64_t StoredCoins(const std::string& folder) {
    const std::string text = StoredValue(ReadStore(folder + "/data"), ".PlayerCredit");
    return text.empty() ? -1 : std::stoll(text);
}

TEST(Runs, TheReportHasExactlyItsKeysAndAddsUp) {
    TempData folder;
    const GameRun run = RunGame(Args(folder.root(), {"--autoplay", "--seed", "1", "--frames", "900"}), folder.root());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const RunReportFile report(folder.root() + "/report.json");
    ASSERT_TRUE(report.ok()) << report.error();
    EXPECT_EQ(report.keys(), kReportKeys);
    EXPECT_EQ(report.number("seed"), 1);
    EXPECT_EQ(report.number("frames"), 900);
    EXPECT_NEAR(report.number("game_seconds"), 900.0 / kFramesPerSecond, 0.01);
    EXPECT_EQ(report.number("level_reached"), 1);
    // The bot spent the first coins on upgrades before it started.
    EXPECT_GT(report.number("upgrades_bought"), 0);
    EXPECT_GT(report.number("coins_spent"), 0);
    EXPECT_EQ(report.number("balance"), 200 + report.number("coins_collected") - report.number("coins_spent"));
    EXPECT_EQ(report.number("balance"), StoredCoins(folder.root()));
    EXPECT_GT(report.number("sim_ms_p99"), 0);
    EXPECT_GE(report.number("sim_ms_p99"), report.number("sim_ms_p50"));
    // The whole frame's work holds the simulation's.
    EXPECT_GE(report.number("work_ms_p99"), report.number("sim_ms_p99"));
    EXPECT_GT(report.number("peak_heap_mb"), 0);
    EXPECT_GE(report.number("peak_rss_mb"), report.number("peak_heap_mb"));
    // No level won: no frames after one to count allocations over.
    EXPECT_EQ(report.number("play_frames_counted"), 0);
    EXPECT_TRUE(report.isNull("heap_allocs_per_play_frame"));
}

TEST(Runs, UntilLevelStopsOnceTheLevelIsShown) {
    TempData folder;
    const GameRun run = RunGame(Args(folder.root(), {"--until-level", "1", "--frames", "900"}), folder.root());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const RunReportFile report(folder.root() + "/report.json");
    ASSERT_TRUE(report.ok()) << report.error();
    EXPECT_EQ(report.number("level_reached"), 1);
    // Staying under the limit of 900 shows that reaching the level ended the run, not the frame
    // count.
    EXPECT_LT(report.number("frames"), 900) << "the first level is shown as soon as the world is set up";
}

TEST(Runs, SigtermStopsTheRunAndTheReportIsWritten) {
    TempData folder;
    // A game minute in (the report's line for it), mid-run with coins saved. No time limit
    // of its own: a loaded machine takes minutes to play one under the sanitizers.
    const GameRun run = RunGame(Args(folder.root(), {"--autoplay"}), folder.root(),
                                {.signal = SIGTERM, .signalOn = "memory at minute 1", .watched = "data/brakmoor.log"});
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const RunReportFile report(folder.root() + "/report.json");
    ASSERT_TRUE(report.ok()) << report.error();
    EXPECT_GE(report.number("frames"), 60 * kFramesPerSecond);
    EXPECT_GT(report.number("coins_collected"), 0);
    EXPECT_EQ(report.number("balance"), StoredCoins(folder.root()));
}

TEST(Runs, AnUnwritableReportFailsTheRun) {
    TempData folder;
    // The data folder is usable and only the report's parent folder is missing, so the failure
    // comes from writing the report.
    const GameRun run = RunGame({"--headless", "--frames", "10", "--data-dir", folder.root() + "/data", "--report",
                                 folder.root() + "/no/such/folder/report.json"},
                                folder.root());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("cannot write the run report"), std::string::npos) << run.output;
}

// Two processes given the same seed play the same game: same report (timing and memory
// aside) and the same store (the time it was left aside).
TEST(Runs, OneSeedPlaysTheSameRunTwice) {
    TempData first, second;
    const std::vector<std::string> extra{"--autoplay", "--seed", "7", "--frames", std::to_string(3 * 60 * kFramesPerSecond)};
    const GameRun a = RunGame(Args(first.root(), extra), first.root());
    const GameRun b = RunGame(Args(second.root(), extra), second.root());
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(b.exitCode, 0) << b.output;
    const RunReportFile reportA(first.root() + "/report.json");
    const RunReportFile reportB(second.root() + "/report.json");
    ASSERT_TRUE(reportA.ok()) << reportA.error();
    ASSERT_TRUE(reportB.ok()) << reportB.error();
    EXPECT_EQ(reportA.outcome(), reportB.outcome());
    // Saves append to the store's log without a disk sync; only its checkpoints sync.
    EXPECT_LE(reportA.number("store_syncs"), 3 * 10) << "at most ten disk syncs a game minute";
    auto storeA = ReadStore(first.root() + "/data");
    auto storeB = ReadStore(second.root() + "/data");
    ASSERT_FALSE(storeA.empty());
    std::erase_if(storeA, [](const auto& entry) { return entry.first.ends_with(".PauseTime"); });
    std::erase_if(storeB, [](const auto& entry) { return entry.first.ends_with(".PauseTime"); });
    EXPECT_EQ(storeA, storeB);
}

// A copy of the game's data with one file damaged at a known line.
struct DamageCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must differ from case to case.
    const char* name;
    const char* file;
    const char* text;         // replaced ...
    const char* replacement;  // ... by this, once
    const char* expected;     // file:line the error names
};

// Offscreen the GL driver starts loading on a thread of its own before the data is read,
// so the early exit must wait for it: a sanitizer line at exit fails the case too.
class DamagedData : public testing::TestWithParam<std::tuple<DamageCase, const char*>> {};

TEST_P(DamagedData, IsReportedWithFileAndLineAndTheGameExitsWithOne) {
    const auto& [damage, mode] = GetParam();
    TempData folder;
    const std::filesystem::path assets = folder.root() + "/assets";
    std::filesystem::copy(BRAKMOOR_ASSET_ROOT, assets, std::filesystem::copy_options::recursive);
    const std::filesystem::path target = assets / damage.file;
    std::string text;
    {
        std::ifstream in(target, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t at = text.find(damage.text);
    ASSERT_NE(at, std::string::npos) << damage.file << " no longer holds " << damage.text;
    text.replace(at, std::string(damage.text).size(), damage.replacement);
    std::ofstream(target, std::ios::binary) << text;

    const GameRun run = RunGame({mode, "--autoplay", "--frames", "900", "--assets", assets.string(), "--data-dir",
                                 folder.root() + "/data"},
                                folder.root());
    EXPECT_EQ(run.signal, 0) << run.output;
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(damage.expected), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("runtime error"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    WorldAndPrefabs, DamagedData,
    testing::Combine(
        testing::Values(DamageCase{"SceneSyntax", "scenes/world_1.json", "\"type\": \"Camera\",", "\"type\": \"Camera\" \"x\",",
                                   "scenes/world_1.json:9: "},
                        DamageCase{"UnknownComponent", "scenes/world_1.json", "\"type\": \"Camera\",",
                                   "\"type\": \"NoSuchCamera\",", "scenes/world_1.json:9: "},
                        DamageCase{"PrefabField", "prefabs/player/helicopter.json", "\"type\": \"HelicopterController\",",
                                   "\"type\": \"HelicopterController\", \"smoothTurnCamSpeed\": [],",
                                   "prefabs/player/helicopter.json:8: "},
                        DamageCase{"PhysicsSettings", "physics.json", "\"ignoreCollisions\": [",
                                   "\"ignoreCollisions\": [[\"NoSuchLayer\", \"Default\"], ",
                                   "physics.json:18: a collision pair names an unknown layer"}),
        testing::Values("--headless", "--offscreen")),
    [](const testing::TestParamInfo<std::tuple<DamageCase, const char*>>& value) {
        const std::string mode = std::get<1>(value.param);
        return std::string(std::get<0>(value.param).name) + (mode == "--headless" ? "Headless" : "Offscreen");
    });

// The other ways out before the display opens, each while the GL driver may be loading.
struct EarlyExitCase {
    const char* name;
    std::vector<std::string> args;
    const char* expected;
};

class EarlyExit : public testing::TestWithParam<EarlyExitCase> {};

TEST_P(EarlyExit, OffscreenEndsWithOneAndNoSanitizerLine) {
    TempData folder;
    std::vector<std::string> args{"--offscreen", "--frames", "30", "--data-dir", folder.root() + "/data"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const GameRun run = RunGame(args, folder.root());
    EXPECT_EQ(run.signal, 0) << run.output;
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(GetParam().expected), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("runtime error"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Sanitizer"), std::string::npos) << run.output;
}

// A driver that takes seconds to load: an early exit waits for its loader, so exit() never
// runs the handlers and static destructors the driver shares with the main thread while
// the driver is still inside its constructors.
TEST_P(EarlyExit, WaitsForADriverStillLoading) {
    TempData folder;
    const std::string notes = folder.root() + "/driver-notes.txt";
    std::vector<std::string> args{"--offscreen", "--frames", "30", "--data-dir", folder.root() + "/data"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const GameRun run = RunGame(args, folder.root(),
                                {.environment = {std::string("LD_LIBRARY_PATH=") + BRAKMOOR_SLOW_DRIVER_DIR,
                                                 "BRAKMOOR_SLOW_DRIVER_NOTES=" + notes}});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find(GetParam().expected), std::string::npos) << run.output;
    EXPECT_EQ(ReadFile(notes), "started\nfinished\nexit\n") << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Starts, EarlyExit,
    testing::Values(EarlyExitCase{"MissingScene", {"--scene", "nosuch"}, "no scene \"nosuch\" in scenes/index.json"},
                    EarlyExitCase{"MissingDressedScene", {"--dress", "nosuch"}, "nosuch"}),
    [](const testing::TestParamInfo<EarlyExitCase>& value) { return std::string(value.param.name); });

}  // namespace
}  // namespace brakmoor
