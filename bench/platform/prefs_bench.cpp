// The preference store: a Save of 20 changed keys (one SQLite transaction with
// synchronous=FULL on the real disk) and reads from memory.
#include "engine/platform/store/prefs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

// Owns a fresh temporary folder for one benchmark and deletes it with its contents at the end.
// mkdtemp writes the unique name over the six X's in place; if it fails, path_ stays empty and the
// destructor removes nothing.
class BenchDirectory {
public:
    BenchDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brakmoor-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchDirectory() {
        std::error_code error;
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::vector<std::string> GameLikeKeys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("com.brakmoor.game.key" + std::to_string(i));
    return keys;
}

void BM_PrefsSave20Keys(benchmark::State& state) {
    // Declared before the store, so the store is destroyed first and its folder is removed
    // afterwards.
    BenchDirectory directory;
    Prefs prefs(directory.path() + "/prefs.db");
    const std::vector<std::string> keys = GameLikeKeys(20);
    int round = 0;
    for (auto _ : state) {
        // The round goes into each value, so a Save finds all 20 keys changed: from round 1 to
        // round 2 key 4 goes from "1004" to "2004" and key 5 from 6 to 7.
        ++round;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i % 4 == 0) {
                prefs.SetString(keys[i], std::to_string(round * 1000 + static_cast<int>(i)));
            } else {
                prefs.SetInt(keys[i], round + static_cast<int>(i));
            }
        }
        if (!prefs.Save()) state.SkipWithError("Save failed");
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_PrefsSave20Keys)->Unit(benchmark::kMillisecond);

void BM_PrefsGetInt(benchmark::State& state) {
    Prefs prefs;
    prefs.OpenInMemory();
    const std::vector<std::string> keys = GameLikeKeys(30);
    for (std::size_t i = 0; i < keys.size(); ++i) prefs.SetInt(keys[i], static_cast<int>(i));
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(prefs.GetInt(keys[next], -1));
        // Wraps by comparison, which keeps a division out of the timed loop: with 30 keys next
        // runs 28, 29, 0.
        next = next + 1 == keys.size() ? 0 : next + 1;
    }
}
BENCHMARK(BM_PrefsGetInt);

}  // namespace
}  // namespace brakmoor
