// `--check-data` rules for the track's data that span files: segment templates, pools,
// coin templates and the boss pools the registry lists. Each error names file and line.

#include "engine/data/data_check.h"
#include "engine/data/data_files.h"
#include "engine/data/file_line.h"
#include "engine/data/json.h"
#include "engine/data/read_text_file.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace brakmoor {
namespace {

// One parsed file. The checks hold pointers into document, so the list of files has to stay alive
// and unchanged while they run.
struct DataFile {
    std::string file;  // relative to the data root
    JsonValue document;
};

// A component of either type makes its object a segment for CheckSegment. Types are compared by
// exact name, so a class derived from Platform is not recognised until it is listed here.
constexpr const char* kSegmentTypes[] = {"Platform", "BossPlatform"};
constexpr const char* kColliderTypes[] = {"BoxCollider", "SphereCollider",
                                    "CapsuleCollider"};
// A trigger volume needs one of these names or one of the tags below; either is enough. The error
// text in CheckSegment spells out both lists by hand and has to change with them.
constexpr const char* kVolumeNames[] = {"BeginTrigger", "EndTrigger",
                                  "BossTrigger"};
constexpr const char* kVolumeTags[] = {"Coin", "JumpObstacle",
                                 "SlideObstacle"};
// CheckPools looks at these types alone, so a new pool class needs its name here before its
// template is checked.
constexpr const char* kPoolTypes[] = {"GameObjectPool", "BulletPool",
                                "PlatformPool",   "ObstaclePool",
                                "BossPool",       "CoinPool",
                                "CoinGroupPool"};

template <size_t N>
bool OneOf(std::string_view text, const char* const (&names)[N]) {
    for (const char* name : names)
        if (text == name) return true;
    return false;
}

// An absent value or one that is not a string gives an empty view, so callers can compare without
// testing first. The view points into the JSON value and must not outlive it.
std::string_view Text(const JsonValue* value) {
    return value && value->isString() ? std::string_view(value->string()) : std::string_view();
}

// Gives the first component of exactly that type. Null stands for a missing list as well as for no
// match.
const JsonValue* Component(const JsonValue& object, std::string_view type) {
    const JsonValue* components = object.Find("components");
    if (!components || !components->isArray()) return nullptr;
    for (const JsonValue& component : components->items())
        if (component.isObject() && Text(component.Find("type")) == type) return &component;
    return nullptr;
}

template <class F>
void ForEachComponent(const JsonValue& object, F visit) {
    const JsonValue* components = object.Find("components");
    if (!components || !components->isArray()) return;
    for (const JsonValue& component : components->items())
        if (component.isObject()) visit(component);
}

const std::vector<JsonValue>* Children(const JsonValue& object) {
    const JsonValue* children = object.Find("children");
    return children && children->isArray() ? &children->items() : nullptr;
}

// Visits an object before its children, depth first. The visitor is taken by reference so that one
// and the same is passed down the recursion, which is why callers keep it in a named variable.
template <class F>
void ForEachObject(const JsonValue& object, F& visit) {
    if (!object.isObject()) return;
    visit(object);
    if (const auto* children = Children(object))
        for (const JsonValue& child : *children) ForEachObject(child, visit);
}

// The root objects of a scene or the one root of a prefab.
std::vector<const JsonValue*> Roots(const DataFile& data) {
    std::vector<const JsonValue*> roots;
    // A prefab's document is itself the root object, while a scene lists its roots under
    // "objects". A scene without that array gives no roots and is passed over.
    if (data.file.starts_with("prefabs/")) {
        roots.push_back(&data.document);
    } else if (const JsonValue* objects = data.document.Find("objects"); objects && objects->isArray()) {
        for (const JsonValue& object : objects->items()) roots.push_back(&object);
    }
    return roots;
}

// Gathers the templates and scenes that the track rules look at. A file that cannot be read or
// parsed is left out without an error here, so the rules see only complete documents.
std::vector<DataFile> ReadFiles(const std::string& root) {
    std::vector<DataFile> files;
    std::vector<DataFileEntry> entries;
    std::string listError;  // the data check reports it
    ListDataFiles(root, entries, listError);
    for (const DataFileEntry& entry : entries) {
        if (entry.kind != DataFileEntry::Kind::Regular) continue;
        const std::string& file = entry.file;
        if (!file.starts_with("prefabs/") && !(file.starts_with("scenes/") && file != "scenes/index.json")) continue;
        std::string text;
        JsonError parseError;
        if (!ReadTextFile(root + "/" + file, text)) continue;
        if (auto document = ParseJson(text, parseError)) files.push_back({file, std::move(*document)});
    }
    return files;
}

// Holds the data to what Platform::FindPivots demands at run time: both pivots must be direct
// children. A pivot nested deeper is reported as missing.
void CheckSegment(const DataFile& data, const JsonValue& segment, std::vector<std::string>& errors) {
    for (std::string_view pivot : {"start_point", "end_point"}) {
        bool found = false;
        if (const auto* children = Children(segment))
            for (const JsonValue& child : *children) found = found || Text(child.Find("name")) == pivot;
        if (!found)
            errors.push_back(FileLine(data.file, segment.line(),
                                      "segment \"" + std::string(Text(segment.Find("name"))) +
                                          "\" has no direct child \"" + std::string(pivot) + "\""));
    }
    // Runs on the segment and its whole subtree. One collider with a true isTrigger is enough to
    // make the object a trigger volume; solid colliders are not looked at further.
    auto volume = [&](const JsonValue& object) {
        bool trigger = false;
        ForEachComponent(object, [&](const JsonValue& component) {
            const JsonValue* isTrigger = component.Find("isTrigger");
            trigger = trigger || (OneOf(Text(component.Find("type")), kColliderTypes) && isTrigger &&
                                  isTrigger->isBool() && isTrigger->boolean());
        });
        if (!trigger || OneOf(Text(object.Find("name")), kVolumeNames) || OneOf(Text(object.Find("tag")), kVolumeTags))
            return;
        errors.push_back(FileLine(data.file, object.line(),
                                  "trigger volume \"" + std::string(Text(object.Find("name"))) +
                                      "\" has none of the names BeginTrigger, EndTrigger, BossTrigger and none of "
                                      "the tags Coin, JumpObstacle, SlideObstacle: nothing reacts to it"));
    };
    ForEachObject(segment, volume);
}

// Tests that each pool names a template and that the file is there; the template itself is not
// opened here.
void CheckPools(const std::string& root, const DataFile& data, const JsonValue& object, std::vector<std::string>& errors) {
    ForEachComponent(object, [&](const JsonValue& component) {
        const std::string_view type = Text(component.Find("type"));
        if (!OneOf(type, kPoolTypes)) return;
        const JsonValue* prefab = component.Find("_prefab");
        // An absent key and an explicit null are reported alike.
        if (!prefab || prefab->isNull()) {
            errors.push_back(FileLine(data.file, component.line(), std::string(type) + "._prefab: the pool names no template"));
            return;
        }
        const std::string_view text = Text(prefab);
        if (!text.starts_with("prefab:")) return;  // the loader reports other forms
        // Drops the seven characters of "prefab:", so "prefab:Pools/Soldier" becomes
        // "prefabs/Pools/Soldier.json".
        const std::string path = "prefabs/" + std::string(text.substr(7)) + ".json";
        // The overload with an error code does not throw; a path that cannot be queried counts as
        // missing.
        if (std::error_code missing; !std::filesystem::exists(root + "/" + path, missing))
            errors.push_back(FileLine(data.file, prefab->line(),
                                      std::string(type) + "._prefab: the template \"" + std::string(text.substr(7)) +
                                          "\" does not exist (" + path + ")"));
    });
}

// The object at "@path" in the file ("@" alone: a prefab's root).
const JsonValue* Resolve(const DataFile& data, std::string_view path) {
    if (!path.starts_with("@")) return nullptr;
    path.remove_prefix(1);
    const bool prefab = data.file.starts_with("prefabs/");
    // In a prefab the walk starts below the root, which the path leaves unnamed. In a scene the
    // first name picks one of the root objects, so "@" alone finds nothing there.
    const JsonValue* at = prefab ? &data.document : nullptr;
    std::vector<const JsonValue*> level;
    if (prefab) {
        if (path.empty()) return at;
    } else {
        level = Roots(data);
    }
    while (!path.empty()) {
        // Takes one name per round. For "@Pools/SoldierSmall" in a scene, "Pools" is sought among
        // the roots, then "SoldierSmall" among the children of that object.
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (at) {
            level.clear();
            if (const auto* children = Children(*at))
                for (const JsonValue& child : *children) level.push_back(&child);
        }
        at = nullptr;
        for (const JsonValue* candidate : level)
            if (Text(candidate->Find("name")) == name) at = candidate;
        if (!at) return nullptr;
    }
    return at;
}

// Collects the poolId of each BossPool that bossPoolArray leads to and reports which of the kinds
// 0, 1 and 2 are absent. An entry that leads to no BossPool adds nothing, so it shows up only as a
// missing kind.
void CheckBossKinds(const std::string& root, const DataFile& data, const JsonValue& object, std::vector<std::string>& errors) {
    const JsonValue* manager = Component(object, "PoolManager");
    if (!manager) return;
    const JsonValue* list = manager->Find("bossPoolArray");
    std::set<int64_t> kinds;
    if (list && list->isArray()) {
        for (const JsonValue& entry : list->items()) {
            const JsonValue* target = Resolve(data, Text(&entry));
            // Declared outside the branch because target and pool may point into it until the end
            // of the round.
            JsonValue referenced;
            if (target && target->Find("prefab")) {
                // A placed prefab: its own root carries the pool.
                std::string text;
                JsonError error;
                if (ReadTextFile(root + "/prefabs/" + std::string(Text(target->Find("prefab"))) + ".json", text))
                    if (auto document = ParseJson(text, error)) referenced = std::move(*document);
                // A BossPool written on the placed object itself takes precedence over the one in
                // its template.
                if (!Component(*target, "BossPool")) target = &referenced;
            }
            const JsonValue* pool = target ? Component(*target, "BossPool") : nullptr;
            if (!pool) continue;
            const JsonValue* id = pool->Find("poolId");
            // A poolId that is left out or is not an integer counts as kind 0.
            kinds.insert(id && id->integer() ? *id->integer() : 0);
        }
    }
    std::string missing;
    // Pools of kinds 0, 0 and 2 give "1". Without a list all three are missing, and the error
    // points at the manager's line instead.
    for (int kind : {0, 1, 2})
        if (!kinds.contains(kind)) missing += (missing.empty() ? "" : ", ") + std::to_string(kind);
    if (!missing.empty())
        errors.push_back(FileLine(data.file, list ? list->line() : manager->line(),
                                  "PoolManager.bossPoolArray: no boss pool of kind " + missing +
                                      " (levels take kinds 0, 1 and 2 in turn)"));
}

// Reads the files once, then runs the rules on each object of each root. The coin values are
// gathered across files, since a clash shows only between two templates.
void CheckTrack(const std::string& root, std::vector<std::string>& errors) {
    const std::vector<DataFile> files = ReadFiles(root);
    std::map<int64_t, std::string> coinValues;  // goldValue -> the first template with it
    for (const DataFile& data : files) {
        for (const JsonValue* top : Roots(data)) {
            auto visit = [&](const JsonValue& object) {
                // An object with a "prefab" key stands for a template whose children are in its
                // own file, so the pivots and volumes are checked there and not at the place of
                // use.
                if (!object.Find("prefab")) {
                    bool segment = false;
                    for (std::string_view type : kSegmentTypes) segment = segment || Component(object, type);
                    if (segment) CheckSegment(data, object, errors);
                }
                CheckPools(root, data, object, errors);
                CheckBossKinds(root, data, object, errors);
            };
            ForEachObject(*top, visit);
        }
        // Coin values are compared between templates only, and only a Coin on the template's root
        // is looked at.
        if (!data.file.starts_with("prefabs/")) continue;
        const JsonValue* coin = Component(data.document, "Coin");
        const JsonValue* value = coin ? coin->Find("goldValue") : nullptr;
        if (!value || !value->integer()) continue;
        // On a clash emplace keeps the earlier entry, so with values 5, 10 and 5 the third
        // template is reported against the first.
        auto [first, added] = coinValues.emplace(*value->integer(), data.file);
        if (!added)
            errors.push_back(FileLine(data.file, value->line(),
                                      "Coin.goldValue: " + value->text() + " is the value of " + first->second +
                                          " too; the game flow keys coin values by it"));
    }
}

// The initialiser runs for its side effect: it registers CheckTrack during static initialisation,
// so nothing has to call it by name. The value itself carries no information.
const bool registered = [] {
    DataCheck::RegisterTreeCheck(CheckTrack);
    return true;
}();

}  // namespace
}  // namespace brakmoor
