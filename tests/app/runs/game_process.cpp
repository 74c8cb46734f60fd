/*
 * Starts the game as a child process, polls it until it exits, is killed or runs out of time, and
 * reads back what it left behind. RunGame collects the output and the way the process ended;
 * RunReportFile parses the JSON report and ReadStore turns the saved store into text, both meant
 * for after the process has ended. PrepareLevel builds on RunGame: the game makes its own store
 * first, which is then edited.
 */
#include "tests/app/runs/game_process.h"
#include "tests/app/runs/level_play.h"

#include "engine/data/read_text_file.h"
#include "engine/platform/store/prefs.h"
#include "tests/support/file_text.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <thread>

extern char** environ;

#ifndef BRAKMOOR_GAME
#error "BRAKMOOR_GAME names the game executable"
#endif

namespace brakmoor {
namespace {

// Matched by prefix, so a new report key starting with one of these is left out of outcome() too.
bool IsTimingOrMemory(const std::string& key) {
    return key.starts_with("sim_ms") || key.starts_with("frame_ms") || key.starts_with("work_ms") || key.starts_with("heap_") ||
           key.starts_with("peak_");
}

// A file that does not exist yet counts as empty instead of throwing, as a log may be missing
// before the first run.
size_t FileSize(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<size_t>(size);
}

// Matches do not overlap: "aa" is found twice in "aaaa". The text sought must not be empty, or the
// search would never advance; RunGame does not look when signalOn is empty.
int Occurrences(const std::string& text, const std::string& what) {
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
    return count;
}

// The test's environment with the run's own entries over it.
std::vector<std::string> RunEnvironment(const std::vector<std::string>& own) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        const std::string_view name = text.substr(0, text.find('='));
        // The name must be followed by '=' at once, so an own entry "HOMEPAGE=x" leaves HOME in
        // place.
        const bool replaced = std::any_of(own.begin(), own.end(), [&](const std::string& mine) {
            return mine.size() > name.size() && mine.compare(0, name.size(), name) == 0 && mine[name.size()] == '=';
        });
        if (!replaced) entries.emplace_back(text);
    }
    entries.insert(entries.end(), own.begin(), own.end());
    return entries;
}

}  // namespace

GameRun RunGame(const std::vector<std::string>& args, const std::string& folder, GameProcessOptions options) {
    GameRun run;
    const std::string outputPath = folder + "/output.txt";
    std::vector<std::string> argv{BRAKMOOR_GAME};
    argv.insert(argv.end(), args.begin(), args.end());
    // These point into the strings of argv, which must stay unchanged until the spawn; the null
    // ends the list.
    std::vector<char*> pointers;
    for (std::string& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);

    const std::string watched = options.watched.empty() ? outputPath : folder + "/" + options.watched;
    // Measured before the spawn: a log already holding 5,000 bytes from earlier runs is searched
    // from byte 5,000. The output file is truncated at the start, so it counts from 0.
    const size_t watchedFrom = options.watched.empty() ? 0 : FileSize(watched);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Stdout is redirected first and stderr then copied from it, so both write to one file; the
    // other way round, stderr would keep the test's own stdout.
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // No display and no sound device, as on a build machine.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Copied after the setenv calls so that it contains them; the run's own entries can still
    // replace them.
    std::vector<std::string> environment = RunEnvironment(options.environment);
    std::vector<char*> environmentPointers;
    for (std::string& entry : environment) environmentPointers.push_back(entry.data());
    environmentPointers.push_back(nullptr);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, pointers.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        run.output = "cannot start " + argv[0];
        return run;
    }
    const auto start = std::chrono::steady_clock::now();
    bool signalled = options.signalOn.empty();
    int status = 0;
    while (true) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        const auto elapsed = std::chrono::steady_clock::now() - start;
        // The start is capped at the file's present size because substr throws beyond the end.
        // After the signal the loop goes on until waitpid collects the process.
        if (!signalled && Occurrences(ReadFile(watched).substr(std::min(watchedFrom, FileSize(watched))),
                                      options.signalOn) >= options.signalOnCount) {
            kill(pid, options.signal);
            signalled = true;
        }
        // The blocking wait collects the killed process, so the result shows SIGKILL as well;
        // timedOut tells this from a kill the test asked for.
        if (elapsed >= options.timeout) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            run.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    run.output = ReadFile(outputPath);
    return run;
}

// On failure error_ is set and root_ stays empty, so the getters answer as for a missing key. An
// empty file is treated like a missing one.
RunReportFile::RunReportFile(const std::string& path) {
    const std::string text = ReadFile(path);
    if (text.empty()) {
        error_ = "no report at " + path;
        return;
    }
    JsonError parseError;
    root_ = ParseJson(text, parseError);
    if (!root_) {
        error_ = path + ":" + std::to_string(parseError.line) + ": " + parseError.message;
    } else if (!root_->isObject()) {
        error_ = path + ": not an object";
        root_.reset();
    }
}

std::vector<std::string> RunReportFile::keys() const {
    std::vector<std::string> out;
    if (root_) {
        for (const auto& [key, value] : root_->members()) out.push_back(key);
    }
    return out;
}

double RunReportFile::number(const std::string& key) const {
    const JsonValue* value = root_ ? root_->Find(key) : nullptr;
    // NaN equals nothing, so a test expecting 0 fails on a missing key instead of passing.
    return value && value->isNumber() ? value->number() : std::nan("");
}

bool RunReportFile::isNull(const std::string& key) const {
    const JsonValue* value = root_ ? root_->Find(key) : nullptr;
    return value && value->isNull();
}

std::string RunReportFile::text(const std::string& key) const {
    const JsonValue* value = root_ ? root_->Find(key) : nullptr;
    if (!value) return {};
    return value->isNull() ? "null" : value->text();
}

std::map<std::string, std::string> RunReportFile::outcome() const {
    std::map<std::string, std::string> out;
    if (!root_) return out;
    for (const auto& [key, value] : root_->members()) {
        if (IsTimingOrMemory(key)) continue;
        out[key] = text(key);
    }
    return out;
}

std::map<std::string, std::string> ReadStore(const std::string& folder) {
    std::map<std::string, std::string> out;
    Prefs store;
    if (!store.OpenReadOnly(folder + "/" + Prefs::kFileName)) return out;
    for (const std::string& key : store.SortedKeys()) {
        switch (store.TypeOf(key).value_or(PrefType::Text)) {
            case PrefType::Int: out[key] = std::to_string(store.GetInt(key)); break;
            // Floats come out with six decimals, 0.5 as "0.500000".
            case PrefType::Float: out[key] = std::to_string(store.GetFloat(key)); break;
            case PrefType::Text: out[key] = store.GetString(key); break;
        }
    }
    return out;
}

// If several keys end in suffix, the first in the map's sorted order wins.
std::string StoredValue(const std::map<std::string, std::string>& store, const std::string& suffix) {
    for (const auto& [key, value] : store) {
        if (key.ends_with(suffix)) return value;
    }
    return {};
}

}  // namespace brakmoor

namespace brakmoor {

// A failed ASSERT only returns from this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE
// to stop as well.
void PrepareLevel(const std::string& folder, const std::string& data, int level) {
    const GameRun fresh = RunGame({"--headless", "--frames", "150", "--data-dir", data}, folder);
    ASSERT_EQ(fresh.exitCode, 0) << fresh.output;
    Prefs store;
    ASSERT_TRUE(store.Open(data + "/" + Prefs::kFileName));
    // The game's keys share the app's prefix, which its version key shows.
    const std::string version = ".appVersion";
    std::string prefix;
    for (const std::string& key : store.SortedKeys()) {
        // A key "x.appVersion" gives the prefix "x", and the level then goes under
        // "x.PlayerLevel".
        if (key.ends_with(version)) prefix = key.substr(0, key.size() - version.size());
    }
    ASSERT_FALSE(prefix.empty());
    store.SetInt(prefix + ".PlayerLevel", level);
    store.SetString(prefix + ".PlayerCredit", "0");
    ASSERT_TRUE(store.Save());
}

}  // namespace brakmoor
