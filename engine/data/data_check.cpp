/*
 * Checks the data files under a root and gathers the errors as lines of text instead of stopping
 * at the first. Validators and tree checks are registered process-wide. Run lists the files, sends
 * each to the prefab library or to CheckOther, and runs the tree checks over the whole before it
 * removes repeats and sorts. CheckSettings is the narrower pass, which needs no listing.
 */
#include "engine/data/data_check.h"

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/data/data_files.h"
#include "engine/data/file_line.h"
#include "engine/data/json.h"
#include "engine/data/prefab_library.h"
#include "engine/data/read_text_file.h"
#include "engine/data/scene_index.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace brakmoor {
namespace {
// Built on first use, so a registration made during static initialisation finds the map ready,
// whatever the order.
std::map<std::string, DataCheck::Validator>& Validators() {
    static std::map<std::string, DataCheck::Validator> validators;
    return validators;
}
std::vector<DataCheck::TreeCheck>& TreeChecks() {
    static std::vector<DataCheck::TreeCheck> checks;
    return checks;
}
std::vector<DataCheck::TreeCheck>& StartChecks() {
    static std::vector<DataCheck::TreeCheck> checks;
    return checks;
}

// The part before the first slash picks the validator: "sounds/hit.json" looks up "sounds", while
// "physics.json" has no slash and is looked up whole. Null when none is registered.
const DataCheck::Validator* ValidatorFor(const std::string& file) {
    const std::string folder = file.substr(0, file.find('/'));
    const auto it = Validators().find(folder == file ? file : folder);
    return it == Validators().end() ? nullptr : &it->second;
}

// Runs the validator of one file that is not a scene or prefab; a missing file is no error.
void CheckOther(const std::string& root, const std::string& file, std::vector<std::string>& errors) {
    std::string text;
    std::string whyNot;
    const FileRead read = ReadDataFile(root + "/" + file, text, whyNot);
    // CheckSettings asks for files by their registered names, without knowing that they exist.
    if (read == FileRead::Missing) return;
    if (read == FileRead::Refused) {
        errors.push_back(FileLine(file, 0, whyNot));
        return;
    }
    JsonError parseError;
    if (!ParseJson(text, parseError)) {
        errors.push_back(FileLine(file, parseError.line, parseError.message));
        return;
    }
    if (file == SceneIndex::kFile) {
        // The names are thrown away; only the errors are wanted here.
        std::vector<std::string> names;
        SceneIndex::Parse(root, text, names, errors);
    } else if (const DataCheck::Validator* validator = ValidatorFor(file)) {
        (*validator)(file, text, errors);
    }
}
}  // namespace

void DataCheck::RegisterValidator(std::string folder, Validator validator) {
    // A second validator for the same folder replaces the first.
    Validators()[std::move(folder)] = std::move(validator);
}

void DataCheck::RegisterTreeCheck(TreeCheck check) { TreeChecks().push_back(std::move(check)); }

void DataCheck::RegisterStartCheck(TreeCheck check) { StartChecks().push_back(std::move(check)); }

std::vector<std::string> DataCheck::CheckSettings(const std::string& root) {
    std::vector<std::string> errors;
    for (const auto& [name, validator] : Validators()) {
        // A key ending in .json names a single file at the top of the root; the other keys are
        // folders, left to Run.
        if (name.ends_with(".json")) CheckOther(root, name, errors);
    }
    for (const TreeCheck& check : StartChecks()) check(root, errors);
    return errors;
}

std::vector<std::string> DataCheck::Run(const std::string& root) {
    std::vector<std::string> errors;
    std::vector<std::string> files;
    std::vector<DataFileEntry> entries;
    std::string listError;
    const bool listed = ListDataFiles(root, entries, listError);
    for (const DataFileEntry& entry : entries) {
        // A link to a device or a directory named like a data file is an error, never skipped.
        if (entry.kind != DataFileEntry::Kind::Regular) {
            errors.push_back(FileLine(entry.file, 0, DataFileKindReason(entry.kind)));
            continue;
        }
        files.push_back(entry.file);
    }
    // Tested only after the loop, so bad entries found before the listing failed are still
    // reported. Going on with a partial list could report files as missing that are there.
    if (!listed) {
        errors.push_back(FileLine(root, 0, "cannot list the data folder: " + listError));
        return errors;
    }
    // The binary search below needs this order.
    std::sort(files.begin(), files.end());
    if (!std::binary_search(files.begin(), files.end(), std::string(SceneIndex::kFile))) {
        errors.push_back(FileLine(SceneIndex::kFile, 0, "no such file; the game needs its list of scenes"));
    }
    PrefabLibrary library(root);
    for (const std::string& file : files) {
        if (file.starts_with("prefabs/") || file == PrefabLibrary::kTuningFile ||
            (file.starts_with("scenes/") && file != SceneIndex::kFile)) {
            library.Check(file, errors);
        } else {
            CheckOther(root, file, errors);
        }
    }
    for (const TreeCheck& check : TreeChecks()) check(root, errors);
    // A prefab's errors come back with every file that uses it: show each once.
    std::vector<std::string> unique;
    std::set<std::string> seen;
    for (std::string& line : errors) {
        if (seen.insert(line).second) unique.push_back(std::move(line));
    }
    // Compares only the file name before the first colon and is stable, so one file's errors keep
    // the order they were found in. Sorting whole lines would put "a.json:10" before "a.json:9".
    std::stable_sort(unique.begin(), unique.end(), [](const std::string& a, const std::string& b) {
        return a.substr(0, a.find(':')) < b.substr(0, b.find(':'));
    });
    return unique;
}

}  // namespace brakmoor
