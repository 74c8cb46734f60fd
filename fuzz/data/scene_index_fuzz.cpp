// Feeds arbitrary text to the scene list reader: it must never crash, and a list it
// accepts names only files inside scenes/, each once.

#include "engine/data/data_path.h"
#include "engine/data/scene_index.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brakmoor;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> names;
    std::vector<std::string> errors;
    // Scene files are looked for in a folder that does not exist, so every name is missing,
    // but the reader still walks each one.
    const bool accepted = SceneIndex::Parse("/nonexistent-brakmoor-fuzz", text, names, errors);
    if (accepted != errors.empty()) std::abort();
    if (!accepted && !names.empty()) std::abort();
    std::set<std::string> seen;
    for (const std::string& name : names) {
        std::string whyNot;
        if (!DataPathInside(name, whyNot) || !seen.insert(name).second) std::abort();
    }
    std::string whyNot;
    DataPathInside(text, whyNot);
    return 0;
}
