#pragma once
// Scenes by build index from data/scenes/index.json. Loading replaces every object that
// is not persistent; LoadSceneAsync completes over the following frames.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brakmoor {

class Engine;
class GameObject;
class PrefabLibrary;

class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return progress_; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

private:
    friend class SceneManager;
    bool done_ = false;
    float progress_ = 0;
    std::string error_;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();
    static SceneManager& Instance();

    int sceneCountInBuildSettings();
    // Build index of a scene name, -1 if unknown.
    int BuildIndexOf(std::string_view name);
    std::string SceneName(int buildIndex);

    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Loads at once (start-up, tests); false with the errors logged.
    bool LoadScene(int buildIndex);

    // Loads refused so far because a scene or one of its prefabs is damaged (each
    // logged with file and line) or there is no such scene.
    int failedLoads() const { return failedLoads_; }

    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneBuildIndex() const { return activeIndex_; }

    // Called after the new scene's Awakes and before its Starts.
    using SceneLoaded = std::function<void(const std::string& name, int buildIndex)>;
    int AddSceneLoaded(SceneLoaded callback);
    void RemoveSceneLoaded(int id);

    PrefabLibrary& prefabs() { return *prefabs_; }

    // End of frame: moves pending loads on.
    void CompletePending();

private:
    struct Pending {
        std::shared_ptr<AsyncOperation> operation;
        int buildIndex = -1;
        bool built = false;
        std::vector<GameObject*> roots;  // built inert, waiting to replace the scene
    };
    bool ReadIndex();
    bool Build(Pending& pending);
    void Replace(Pending& pending);

    Engine& engine_;
    std::unique_ptr<PrefabLibrary> prefabs_;
    std::vector<std::string> index_;
    bool indexRead_ = false;
    std::vector<Pending> pending_;
    std::string activeName_;
    int activeIndex_ = -1;
    int nextListener_ = 1;
    int failedLoads_ = 0;
    std::vector<std::pair<int, SceneLoaded>> listeners_;
};

}  // namespace brakmoor
