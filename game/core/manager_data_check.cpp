// Rules for where the managers live, checked by --check-data and by the game at start:
// a start-up scene with any of the game's managers holds all those start-up waits on, and no other scene holds an
// object that lives across scene loads ("DoNotDestroy"), which would bring a second set
// of managers with every world load and start the game over and over.

#include "engine/data/data_check.h"
#include "engine/data/file_line.h"
#include "engine/data/json.h"
#include "engine/data/read_text_file.h"
#include "engine/data/scene_index.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace brakmoor {
namespace {

constexpr const char* kStartupManagers[] = {"LocalDataManager", "MainDirector", "PoolManager"};
constexpr int kMaxPrefabDepth = 32;  // deeper chains are the loader's to refuse

std::optional<JsonValue> ReadJson(const std::string& path) {
    std::string text;
    JsonError error;
    if (!ReadTextFile(path, text)) return std::nullopt;
    return ParseJson(text, error);
}

struct Found {
    std::map<std::string, int> components;  // type -> first line in the scene file
    int persistentLine = 0;                 // first object tagged to outlive scene loads
};

// Walks one object and what its prefab brings, noting lines of the scene file itself.
class ManagerWalk {
public:
    explicit ManagerWalk(std::string root) : root_(std::move(root)) {}

    void Object(const JsonValue& object, int sceneLine, int depth, Found& found) {
        if (!object.isObject() || depth > kMaxPrefabDepth) return;
        if (const JsonValue* tag = object.Find("tag"); tag && tag->isString() && tag->string() == "DoNotDestroy") {
            if (found.persistentLine == 0) found.persistentLine = sceneLine;
        }
        if (const JsonValue* components = object.Find("components"); components && components->isArray()) {
            for (const JsonValue& component : components->items()) {
                const JsonValue* type = component.isObject() ? component.Find("type") : nullptr;
                if (type && type->isString()) found.components.emplace(type->string(), sceneLine);
            }
        }
        if (const JsonValue* prefab = object.Find("prefab"); prefab && prefab->isString()) {
            if (const JsonValue* placed = Prefab(prefab->string())) Object(*placed, sceneLine, depth + 1, found);
        }
        if (const JsonValue* children = object.Find("children"); children && children->isArray()) {
            for (const JsonValue& child : children->items()) {
                Object(child, depth == 0 ? child.line() : sceneLine, depth, found);
            }
        }
    }

private:
    const JsonValue* Prefab(const std::string& path) {
        auto it = prefabs_.find(path);
        if (it == prefabs_.end()) it = prefabs_.emplace(path, ReadJson(root_ + "/prefabs/" + path + ".json")).first;
        return it->second ? &*it->second : nullptr;
    }

    std::string root_;
    std::map<std::string, std::optional<JsonValue>> prefabs_;
};

void CheckManagers(const std::string& root, std::vector<std::string>& errors) {
    std::vector<std::string> names;
    std::vector<std::string> indexErrors;  // the index's own check reports them
    if (!SceneIndex::Read(root, names, indexErrors) || names.empty()) return;
    ManagerWalk walk(root);
    std::set<std::string> seen;
    for (std::size_t index = 0; index < names.size(); ++index) {
        const std::string file = SceneIndex::SceneFile(names[index]);
        if (!seen.insert(file).second) continue;
        const std::optional<JsonValue> scene = ReadJson(root + "/" + file);
        const JsonValue* objects = scene ? scene->Find("objects") : nullptr;
        if (!objects || !objects->isArray()) continue;  // the scene loader reports it
        Found found;
        for (const JsonValue& object : objects->items()) walk.Object(object, object.line(), 0, found);
        if (index == 0) {
            // A scene 0 with none of the game's managers is no game start (a tool's, a test's).
            bool anyManager = found.persistentLine > 0 || found.components.contains("GamePlayManager");
            for (const char* manager : kStartupManagers) anyManager = anyManager || found.components.contains(manager);
            if (!anyManager) continue;
            for (const char* manager : kStartupManagers) {
                if (found.components.contains(manager)) continue;
                errors.push_back(FileLine(file, scene->line(),
                                          std::string("the start-up scene has no ") + manager +
                                              "; the game would wait on the preloader for good"));
            }
        } else if (found.persistentLine > 0) {
            errors.push_back(FileLine(file, found.persistentLine,
                                      "an object tagged \"DoNotDestroy\" belongs in the start-up scene only; in scene " +
                                          std::to_string(index) + " it would bring a second set of managers with "
                                          "every load and start the game over and over"));
        }
    }
}

const bool registered = [] {
    DataCheck::RegisterTreeCheck(CheckManagers);
    DataCheck::RegisterStartCheck(CheckManagers);
    return true;
}();

}  // namespace
}  // namespace brakmoor
