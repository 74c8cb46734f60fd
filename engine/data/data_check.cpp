#include "engine/data/data_check.h"

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/data/file_line.h"
#include "engine/data/json.h"
#include "engine/data/prefab_library.h"
#include "engine/data/read_text_file.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace brakmoor {
namespace {
std::map<std::string, DataCheck::Validator>& Validators() {
    static std::map<std::string, DataCheck::Validator> validators;
    return validators;
}
std::vector<DataCheck::TreeCheck>& TreeChecks() {
    static std::vector<DataCheck::TreeCheck> checks;
    return checks;
}
}  // namespace

void DataCheck::RegisterValidator(std::string folder, Validator validator) {
    Validators()[std::move(folder)] = std::move(validator);
}

void DataCheck::RegisterTreeCheck(TreeCheck check) { TreeChecks().push_back(std::move(check)); }

std::vector<std::string> DataCheck::Run(const std::string& root) {
    namespace fs = std::filesystem;
    std::vector<std::string> errors;
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(root, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(fs::relative(entry.path(), root).generic_string());
        }
    }
    if (error) {
        errors.push_back(FileLine(root, 0, "cannot list the data folder: " + error.message()));
        return errors;
    }
    std::sort(files.begin(), files.end());
    PrefabLibrary library(root);
    for (const std::string& file : files) {
        std::string text;
        if (!ReadTextFile(root + "/" + file, text)) {
            errors.push_back(FileLine(file, 0, "cannot read the file"));
            continue;
        }
        JsonError parseError;
        if (!ParseJson(text, parseError)) {
            errors.push_back(FileLine(file, parseError.line, parseError.message));
            continue;
        }
        const std::string folder = file.substr(0, file.find('/'));
        if (file.starts_with("prefabs/") || file == PrefabLibrary::kTuningFile ||
            (file.starts_with("scenes/") && file != "scenes/index.json")) {
            library.Check(file, errors);
        } else if (auto it = Validators().find(folder == file ? file : folder); it != Validators().end()) {
            it->second(file, text, errors);
        }
    }
    for (const TreeCheck& check : TreeChecks()) check(root, errors);
    return errors;
}

}  // namespace brakmoor
