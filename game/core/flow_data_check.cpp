// `--check-data` rule for the start-up scene's game flow: its barrel-blast and level-won
// effects must be set, or a blast and a won level would show nothing.

#include "engine/data/data_check.h"
#include "engine/data/file_line.h"
#include "engine/data/json.h"
#include "engine/data/read_text_file.h"
#include "engine/data/scene_index.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brakmoor {
namespace {

// Looked up in the JSON under exactly these names. A further effect needs no more than another
// entry here.
constexpr const char* kEffectFields[] = {"explodeParticle", "levelWinParticle"};

// A file that cannot be read and one that does not parse both give an empty result; the parser's
// message is not passed on.
std::optional<JsonValue> ReadJson(const std::string& path) {
    std::string text;
    JsonError error;
    if (!ReadTextFile(path, text)) return std::nullopt;
    return ParseJson(text, error);
}

// The first component of the type counts. An object without a component list simply has no flow.
const JsonValue* FlowComponent(const JsonValue& object) {
    const JsonValue* components = object.Find("components");
    if (!components || !components->isArray()) return nullptr;
    for (const JsonValue& component : components->items()) {
        const JsonValue* type = component.Find("type");
        if (type && type->isString() && type->string() == "GamePlayManager") return &component;
    }
    return nullptr;
}

// A null component, a missing field, a value that is not a string and an empty string all count as
// unset, so callers need not check the pointer first.
bool Set(const JsonValue* component, std::string_view field) {
    const JsonValue* value = component ? component->Find(field) : nullptr;
    return value && value->isString() && !value->string().empty();
}

// A placed prefab's own GamePlayManager counts as well as the scene's overrides of it.
void CheckObject(const std::string& root, const std::string& file, const JsonValue& object,
                 std::vector<std::string>& errors) {
    const JsonValue* own = FlowComponent(object);
    // Declared out here because placed points into it and is still read in the loop below.
    std::optional<JsonValue> prefab;
    const JsonValue* placed = nullptr;
    if (const JsonValue* name = object.Find("prefab"); name && name->isString()) {
        prefab = ReadJson(root + "/prefabs/" + name->string() + ".json");
        if (prefab) placed = FlowComponent(*prefab);
    }
    if (own || placed) {
        for (const char* field : kEffectFields) {
            // One source is enough for each field: if the prefab sets explodeParticle and the
            // scene sets levelWinParticle, nothing is reported.
            if (Set(own, field) || Set(placed, field)) continue;
            // Errors name the scene file, so the line is that of the scene's own component or else
            // of the object placing the prefab, not a line of the prefab's file.
            errors.push_back(FileLine(file, (own ? *own : object).line(),
                                      std::string("GamePlayManager.") + field +
                                          ": the start-up scene leaves this effect unset, so it would never show"));
        }
    }
    // Goes down through the scene's children; those inside a prefab's file are not visited.
    if (const JsonValue* children = object.Find("children"); children && children->isArray())
        for (const JsonValue& child : children->items()) CheckObject(root, file, child, errors);
}

void CheckStartupFlow(const std::string& root, std::vector<std::string>& errors) {
    std::vector<std::string> names;
    std::vector<std::string> indexErrors;  // the index's own check reports them
    if (!SceneIndex::Read(root, names, indexErrors) || names.empty()) return;
    // The first scene of the index is the start-up scene; the check above makes sure there is one.
    const std::string file = SceneIndex::SceneFile(names.front());
    const std::optional<JsonValue> scene = ReadJson(root + "/" + file);
    if (!scene) return;  // the scene loader reports an unreadable scene
    const JsonValue* objects = scene->Find("objects");
    if (!objects || !objects->isArray()) return;
    for (const JsonValue& object : objects->items()) CheckObject(root, file, object, errors);
}

// The constant exists for its initialiser, which registers the rule during static initialisation,
// with no call from elsewhere.
const bool registered = [] {
    DataCheck::RegisterTreeCheck(CheckStartupFlow);
    return true;
}();

}  // namespace
}  // namespace brakmoor
