#pragma once
// Checks every data file: scenes and prefabs are loaded (and thrown away), every other
// JSON file is parsed and handed to the validator registered for its folder.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace brakmoor {

class DataCheck {
public:
    // A validator reads one file (path relative to the data root) and adds
    // "file:line: message" lines for what is wrong.
    using Validator = std::function<void(const std::string& file, const std::string& text, std::vector<std::string>& errors)>;
    static void RegisterValidator(std::string folder, Validator validator);
    // A check over files that name each other (scenes, prefabs and the templates they
    // refer to): given the data root, it adds "file:line: message" lines. Runs once,
    // after every file was checked on its own.
    using TreeCheck = std::function<void(const std::string& root, std::vector<std::string>& errors)>;
    static void RegisterTreeCheck(TreeCheck check);
    // A tree check the game also runs at start, for data it would hang or loop on.
    static void RegisterStartCheck(TreeCheck check);

    // Every error in every file under root, each once; needs a running engine.
    static std::vector<std::string> Run(const std::string& root);
    // The errors of the settings files at root's top (physics.json) and of the start
    // checks, which the game runs at start: it refuses to start on what they refuse.
    static std::vector<std::string> CheckSettings(const std::string& root);
};

}  // namespace brakmoor
