#pragma once
// Loads scene and prefab files into inert object trees. Prefab templates are kept for
// the engine's life; a scene's trees are handed to the scene manager to bring to life.
// Any error refuses the whole file and is reported as "file:line: message".

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace brakmoor {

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

    const std::string& assetRoot() const { return assetRoot_; }
    // The file a prefab path names, relative to the asset root.
    static std::string PrefabFile(std::string_view path);

private:
    friend class FileLoader;
    GameObject* LoadPrefab(const std::string& path, std::vector<std::string>& errors, int depth);
    // "a -> b -> a" when path is being loaded already, else empty.
    std::string CycleThrough(std::string_view path) const;

    std::string assetRoot_;
    std::map<std::string, GameObject*, std::less<>> templates_;
    std::vector<std::string> loading_;  // prefab paths being loaded, to catch cycles
};

}  // namespace brakmoor
