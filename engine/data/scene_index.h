#pragma once
// scenes/index.json: {"scenes": [names in build order]}, each name a file
// scenes/NAME.json under the data root. The game and the data check read it alike.

#include <string>
#include <vector>

namespace brakmoor {

class SceneIndex {
public:
    static constexpr const char* kFile = "scenes/index.json";

    // The scene file a name stands for, relative to the data root.
    static std::string SceneFile(const std::string& name);
    // Reads root's index into names; false (names empty) with "file:line: message" errors.
    static bool Read(const std::string& root, std::vector<std::string>& names, std::vector<std::string>& errors);
    // The same for text that is not on disk; scene files are still looked for under root.
    static bool Parse(const std::string& root, const std::string& text, std::vector<std::string>& names,
                      std::vector<std::string>& errors);
};

}  // namespace brakmoor
