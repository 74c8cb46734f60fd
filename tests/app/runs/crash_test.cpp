// Autoplay runs killed with SIGKILL at points they report themselves (the first or the
// second game minute, by turn), each followed by a restart on the same store: the store
// is whole every time, the saved level never goes down (the bot wins levels within the
// kill window, so it goes up on the way), and the restarted game has exactly the coins
// the killed run had saved. The points are the run's own, so a failing kill repeats on
// any machine.

#include "engine/platform/store/prefs.h"
#include "tests/app/runs/game_process.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>

namespace brakmoor {
namespace {

constexpr int kKills = 30;

std::string StoredOr(const std::map<std::string, std::string>& store, const std::string& suffix,
                     const std::string& otherwise) {
    const std::string value = StoredValue(store, suffix);
    return value.empty() ? otherwise : value;
}

bool AnyStoreSetAside(const std::string& data) {
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    }
    return false;
}

TEST(CrashSafety, RunsKilledAtReportedMinutesKeepEverythingTheySaved) {
    TempData folder;
    const std::string data = folder.root() + "/data";
    const std::string report = folder.root() + "/restart.json";
    int previousLevel = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const int minute = 1 + kill % 2;
        SCOPED_TRACE("kill " + std::to_string(kill) + " at game minute " + std::to_string(minute));
        // The report asks for the line a game minute; the run is killed before writing it.
        const GameRun killed =
            RunGame({"--headless", "--autoplay", "--seed", std::to_string(kill + 1), "--data-dir", data, "--report",
                     folder.root() + "/killed.json"},
                    folder.root(),
                    {.signal = SIGKILL, .signalOn = "memory at minute ", .signalOnCount = minute,
                     .watched = "data/brakmoor.log", .timeout = std::chrono::seconds(300)});
        ASSERT_EQ(killed.signal, SIGKILL) << killed.output;

        // What the killed run saved, read as the game will read it.
        {
            Prefs check;
            ASSERT_TRUE(check.OpenReadOnly(data + "/" + Prefs::kFileName)) << killed.output;
            const StoreReport integrity = check.CheckIntegrity();
            EXPECT_EQ(integrity.state, StoreState::Ok) << integrity.detail;
        }
        const auto saved = ReadStore(data);
        const int level = std::stoi(StoredOr(saved, ".PlayerLevel", "0"));
        const std::string coins = StoredOr(saved, ".PlayerCredit", "200");
        EXPECT_GE(level, previousLevel);
        previousLevel = level;

        // The restart loads the store and plays nothing, so its balance is the loaded one.
        const GameRun restart =
            RunGame({"--headless", "--frames", "150", "--data-dir", data, "--report", report}, folder.root());
        ASSERT_EQ(restart.exitCode, 0) << restart.output;
        const RunReportFile loaded(report);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        EXPECT_EQ(loaded.text("balance"), coins);
        EXPECT_EQ(loaded.number("level_reached"), level + 1);
        EXPECT_FALSE(AnyStoreSetAside(data)) << restart.output;
    }
    EXPECT_GT(previousLevel, 0) << "no level was won within the kill windows, so the level check saw nothing";
}

}  // namespace
}  // namespace brakmoor
