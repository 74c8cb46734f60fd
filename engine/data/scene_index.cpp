/*
 * Turns the scene index into a list of scene names, or into errors with line numbers. Read fetches
 * the text and hands it to Parse, which checks the shape, keys, names and files on disk. Once the
 * shape is right, Parse carries on past a bad entry so that one run reports the others too; names
 * is filled only if the call added no error.
 */
#include "engine/data/scene_index.h"

#include "engine/data/data_path.h"
#include "engine/data/file_line.h"
#include "engine/data/json.h"
#include "engine/data/read_text_file.h"

#include <sys/stat.h>

namespace brakmoor {

std::string SceneIndex::SceneFile(const std::string& name) { return "scenes/" + name + ".json"; }

bool SceneIndex::Read(const std::string& root, std::vector<std::string>& names, std::vector<std::string>& errors) {
    names.clear();
    std::string text;
    std::string whyNot;
    if (ReadDataFile(root + "/" + kFile, text, whyNot) != FileRead::Ok) {
        errors.push_back(FileLine(kFile, 0, whyNot));
        return false;
    }
    return Parse(root, text, names, errors);
}

bool SceneIndex::Parse(const std::string& root, const std::string& text, std::vector<std::string>& names,
                       std::vector<std::string>& errors) {
    names.clear();
    // The caller's list may already hold errors from elsewhere; only growth past this count fails
    // the call.
    const size_t before = errors.size();
    JsonError parseError;
    auto document = ParseJson(text, parseError);
    if (!document) {
        errors.push_back(FileLine(kFile, parseError.line, parseError.message));
        return false;
    }
    const JsonValue* scenes = document->isObject() ? document->Find("scenes") : nullptr;
    if (!scenes || !scenes->isArray()) {
        errors.push_back(FileLine(kFile, document->line(), "expected {\"scenes\": [names in build order]}"));
        return false;
    }
    // Reached only with an object in hand, since scenes would be null otherwise.
    for (const auto& [key, value] : document->members()) {
        if (key != "scenes") errors.push_back(FileLine(kFile, value.line(), "unknown key \"" + key + "\""));
    }
    if (scenes->items().empty()) {
        errors.push_back(FileLine(kFile, scenes->line(), "the scene list is empty; the game needs a first scene"));
    }
    std::vector<std::string> read;
    for (const JsonValue& name : scenes->items()) {
        if (!name.isString()) {
            errors.push_back(FileLine(kFile, name.line(), "a scene name must be a string"));
            continue;
        }
        const std::string& scene = name.string();
        std::string whyNot;
        if (!DataPathInside(scene, whyNot)) {
            errors.push_back(FileLine(kFile, name.line(), "scene \"" + scene + "\": " + whyNot));
            continue;
        }
        bool repeated = false;
        // Compares with the names kept so far: for a, b, a the third entry is reported and not
        // added again.
        for (const std::string& earlier : read) repeated = repeated || earlier == scene;
        if (repeated) {
            errors.push_back(FileLine(kFile, name.line(), "scene \"" + scene + "\" is listed twice"));
            continue;
        }
        struct stat info {};
        const std::string file = SceneFile(scene);
        if (stat((root + "/" + file).c_str(), &info) != 0) {
            errors.push_back(FileLine(kFile, name.line(), "scene \"" + scene + "\": no file " + file));
        } else if (!S_ISREG(info.st_mode)) {
            errors.push_back(FileLine(kFile, name.line(), "scene \"" + scene + "\": " + file + " is not a regular file"));
        }
        // A name whose file is absent still joins the list, so a second mention of it is also
        // reported as a repeat.
        read.push_back(scene);
    }
    if (errors.size() != before) return false;
    names = std::move(read);
    return true;
}

}  // namespace brakmoor
