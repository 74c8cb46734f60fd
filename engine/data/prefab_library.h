#pragma once
// Loads scene and prefab files into inert object trees. Prefab templates are kept for
// the engine's life; a scene's trees are handed to the scene manager to bring to life.
// Any error refuses the whole file and is reported as "file:line: message".
//
// tuning.json, when the asset root has one, sets fields over scenes and prefabs as they
// load, so the values that balance play sit in one table:
//   {"components": {"PlatformSpawner": {"obstacleChance": 0.5}},
//    "prefabs": {"player/soldier": [{"type": "Player", "gunFireInterval": 0.25},
//                                   {"object": "Gun", "type": "PlayerGun", "range": 10}]}}
// "components" reaches every component of the type in every file; a prefab entry names
// a component the prefab (or its child at "object") already has, and wins.

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brakmoor {

class FileLoader;
class GameObject;
class JsonValue;

class PrefabLibrary {
public:
    explicit PrefabLibrary(std::string assetRoot);
    ~PrefabLibrary();

    // "track/segment_a" -> prefabs/track/segment_a.json, loaded once; null with errors.
    GameObject* Get(std::string_view path, std::vector<std::string>& errors);
    // Builds the objects of a scene file (relative to the asset root) inert.
    bool LoadScene(const std::string& file, std::vector<GameObject*>& roots, std::vector<std::string>& errors);
    // Reads a file of either kind and throws the result away: the data check.
    bool Check(const std::string& file, std::vector<std::string>& errors);
    // The same for text that is not on disk (fuzzing); file names it in errors.
    bool CheckText(const std::string& file, const std::string& text, std::vector<std::string>& errors);

    static constexpr const char* kTuningFile = "tuning.json";
    // The most objects one scene or prefab file may expand to, prefab copies included,
    // and those its pools fill with as they wake.
    static constexpr std::size_t kMaxObjects = 100000;
    // Prefabs inside prefabs, at most this deep.
    static constexpr int kMaxNesting = 4096;
    // The templates the data check keeps between files, in objects.
    static constexpr std::size_t kCheckTemplateObjects = 50000;

    const std::string& assetRoot() const { return assetRoot_; }
    // The file a prefab path names, relative to the asset root.
    static std::string PrefabFile(std::string_view path);

private:
    friend class FileLoader;
    // unreadable, when given, takes the reason the prefab's own file cannot be read
    // instead of an error, so that the referring file reports it at its line.
    // fresh, when given, is set when the prefab was read now rather than found loaded.
    GameObject* LoadPrefab(const std::string& path, std::vector<std::string>& errors, int depth,
                           std::string* unreadable, bool* fresh = nullptr);
    // "a -> b" of the prefabs being loaded, outermost first.
    std::string LoadingChain() const;
    // The first placement of a prefab read for it takes the template itself, which
    // leaves the library (a later use reads the file again); true when it did.
    bool HandOverOnFirstPlacement(std::string_view path);
    // The loader's copies counted against the cap; false with its errors added.
    bool CountedCopies(FileLoader& loader, std::vector<std::string>& errors);
    // Objects a prefab stands for, those its components copy as they wake included.
    std::size_t ExpandedSize(const GameObject& prefab) const;
    // Objects in a template's tree, and the copies its components make (TakeSize forgets
    // it: the tree is no template any more).
    std::size_t SizeOf(const GameObject& root) const;
    std::size_t TakeSize(const GameObject& root);
    std::size_t TemplateObjects() const;
    // Destroys every template (the data check only: nothing else holds them then).
    void ForgetTemplates();
    // "a -> b -> a" when path is being loaded already, else empty.
    std::string CycleThrough(std::string_view path) const;
    // The tuning file, read once; null when there is none or (with its errors) when it
    // is broken.
    const JsonValue* TuningDocument(std::vector<std::string>& errors);
    // The "components" tuning over every tree, then the prefab's own (prefabPath null
    // for a scene), then that of each prefab copy placed in a scene.
    bool Tune(const std::string* prefabPath, std::span<GameObject* const> roots, std::vector<std::string>& errors,
              std::span<const std::pair<GameObject*, std::string>> placed = {});
    // Every tuned prefab exists and takes its tuning.
    bool CheckTuning(std::vector<std::string>& errors);

    std::string assetRoot_;
    std::map<std::string, GameObject*, std::less<>> templates_;
    std::vector<std::string> loading_;  // prefab paths being loaded, to catch cycles
    std::map<const GameObject*, std::size_t> sizes_;  // objects in each template's tree
    std::set<std::string, std::less<>> placedOnce_;
    // Prefabs refused once, with their errors: given again, never read again.
    std::map<std::string, std::vector<std::string>, std::less<>> failed_;
    bool tuningRead_ = false;
    std::unique_ptr<JsonValue> tuning_;
    std::vector<std::string> tuningErrors_;
};

}  // namespace brakmoor
