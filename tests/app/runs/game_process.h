#pragma once
// Runs the game executable as a user would, in a process of its own, for the tests of
// whole runs: headless, with a data folder and a run report of the test's choosing.
//   GameRun run = RunGame({"--headless", "--autoplay", "--frames", "900"}, folder);
//   EXPECT_EQ(run.exitCode, 0) << run.output;
//   RunReportFile report(folder + "/report.json");

#include "engine/data/json.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brakmoor {

struct GameRun {
    int exitCode = -1;    // -1 when it did not exit by itself
    int signal = 0;       // the signal that ended it, if one did
    bool timedOut = false;
    std::string output;   // stdout and stderr, interleaved
};

struct GameProcessOptions {
    // Ends the run with this signal once the run has written signalOn signalOnCount
    // times into the file watched (relative to folder; empty: its output), counting
    // only what this run adds, so the point is the run's own, not the wall clock's.
    int signal = 0;
    std::string signalOn;
    int signalOnCount = 1;
    std::string watched;
    std::chrono::seconds timeout{600};
    // "NAME=value" entries over the test's own environment, for this run alone.
    std::vector<std::string> environment;
};

// The game, with args, its output kept in folder/output.txt.
GameRun RunGame(const std::vector<std::string>& args, const std::string& folder, GameProcessOptions options = {});

// A run report as read back: every key with its value.
class RunReportFile {
public:
    explicit RunReportFile(const std::string& path);
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    std::vector<std::string> keys() const;
    // The number under key; NaN when the key is missing or not a number.
    double number(const std::string& key) const;
    bool isNull(const std::string& key) const;
    // The value as written ("25", "null"); empty when the key is missing.
    std::string text(const std::string& key) const;
    // Every key and value but the timing and memory ones, as text, to compare two runs.
    std::map<std::string, std::string> outcome() const;

private:
    std::optional<JsonValue> root_;
    std::string error_;
};

// The store of a data folder, every key with its value as text (read-only).
std::map<std::string, std::string> ReadStore(const std::string& folder);
// The value of the stored key whose name ends in suffix (".PlayerLevel"); empty if none.
std::string StoredValue(const std::map<std::string, std::string>& store, const std::string& suffix);

}  // namespace brakmoor
