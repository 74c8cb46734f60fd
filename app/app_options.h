#pragma once
// The command line of the brakmoor executable.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace brakmoor {

enum class AppMode { Windowed, Offscreen, Headless };

struct AppOptions {
    AppMode mode = AppMode::Windowed;
    bool autoplay = false;
    bool aimAssist = false;  // turns the "Aim assist" switch on (saved, as in the settings)
    bool verbose = false;  // every log line on stderr, not only warnings and errors
    bool help = false;
    bool checkData = false;
    std::string checkDataDir;  // empty: the asset root
    uint64_t seed = 1;
    int64_t frames = -1;  // -1: run until quit
    std::string screenshot;
    int screenshotEvery = 0;
    std::string dataDir;    // saved progress and logs
    std::string assetRoot;  // data/ folder
    std::string scene;      // name or build index
    std::string dress;      // a scene name to dress with the props placer
    std::string promoUrl;   // the promotion service for this run (http or https)
    std::string report;     // the run report's JSON file, written at exit
    int32_t untilLevel = 0; // stop once this level is shown; 0: no such stop
    int32_t untilDeaths = 0; // stop once the soldier has died this often; 0: no such stop
    std::string record;     // --record FILE: the run's recording, written at exit
    std::string replay;     // --replay FILE: play this recording instead of live input
    bool replayAnyway = false;  // --replay-anyway: also a recording of another version or data
    bool seedGiven = false;
    int windowWidth = 0;    // --window WxH: the window's size for this run (0: the last one)
    int windowHeight = 0;
};

// Parses argv; on a bad command line returns nothing and sets error.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error);
std::string AppUsage();

}  // namespace brakmoor
