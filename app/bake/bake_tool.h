#pragma once
// brakmoor-bake: at build time, does what a first start would spend its time on and
// keeps the results as a read-only disk cache shipped beside the data
// (engine/data/disk_cache.h): every synth recipe under the data's audio/ rendered, and
// the atlases of the UI's fonts baked in every size bucket. The entries carry the same
// keys a start makes, so an entry from other data or older code is never taken.
//
//   brakmoor-bake DATA_DIR OUT_DIR
//
// OUT_DIR is emptied first, so it holds only what this data and this build make.

#include <string>
#include <vector>

namespace brakmoor {

struct BakeCounts {
    int sounds = 0;
    int atlases = 0;
};

class BakeTool {
public:
    // Exit status: 0 done, 1 a recipe or font failed (error says which), 2 bad usage.
    static int Run(const std::vector<std::string>& args, std::string& out, std::string& error);
    static bool Bake(const std::string& dataDir, const std::string& outDir, BakeCounts& counts, std::string& error);
};

}  // namespace brakmoor
