/*
 * Turns load requests into scene changes in two steps: Build reads a scene file into root objects,
 * and Replace destroys the active scene, brings those roots in and calls the listeners.
 * Asynchronous requests queue in pending_, and a CompletePending call moves just the oldest by one
 * step, so a successful load needs two calls. LoadScene runs both steps at once through the same
 * functions. The caller follows a request through the AsyncOperation it shares with the queue.
 */
#include "engine/core/scene_manager.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/prefab_library.h"
#include "engine/data/scene_index.h"

namespace brakmoor {

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), prefabs_(std::make_unique<PrefabLibrary>(engine.assetRoot())) {}

SceneManager::~SceneManager() = default;

SceneManager& SceneManager::Instance() { return Engine::Instance().scenes(); }

bool SceneManager::ReadIndex() {
    // The flag is set before reading, so a failed read is neither repeated nor logged again; later
    // calls answer by whether index_ has entries.
    if (indexRead_) return !index_.empty();
    indexRead_ = true;
    std::vector<std::string> errors;
    if (!SceneIndex::Read(engine_.assetRoot(), index_, errors)) {
        for (const std::string& error : errors) Log::Error("{}", error);
        return false;
    }
    return true;
}

int SceneManager::sceneCountInBuildSettings() {
    ReadIndex();
    return static_cast<int>(index_.size());
}

int SceneManager::BuildIndexOf(std::string_view name) {
    ReadIndex();
    for (size_t i = 0; i < index_.size(); ++i) {
        if (index_[i] == name) return static_cast<int>(i);
    }
    return -1;
}

std::string SceneManager::SceneName(int buildIndex) {
    ReadIndex();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(index_.size())) return {};
    return index_[static_cast<size_t>(buildIndex)];
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto operation = std::make_shared<AsyncOperation>();
    // The count call also reads the index, so Build can use the number unchecked. With three
    // scenes 0 to 2 pass; -1 or 3 gets an operation that is already done and never enters
    // pending_.
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        operation->error_ = "no scene with build index " + std::to_string(buildIndex);
        operation->done_ = true;
        ++failedLoads_;
        Log::Error("LoadSceneAsync: {}", operation->error_);
        return operation;
    }
    pending_.push_back({operation, buildIndex, false, {}});
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        auto operation = std::make_shared<AsyncOperation>();
        operation->error_ = "no scene named \"" + std::string(name) + "\"";
        operation->done_ = true;
        ++failedLoads_;
        Log::Error("LoadSceneAsync: {}", operation->error_);
        return operation;
    }
    return LoadSceneAsync(index);
}

bool SceneManager::LoadScene(int buildIndex) {
    auto operation = LoadSceneAsync(buildIndex);
    // Done at this point means the index was refused and nothing was queued, so there is no entry
    // of ours to take from the back. Requests queued earlier stay and still run later.
    if (operation->isDone()) return false;
    Pending pending = std::move(pending_.back());
    pending_.pop_back();
    if (!Build(pending)) return false;
    Replace(pending);
    return true;
}

bool SceneManager::Build(Pending& pending) {
    std::vector<std::string> errors;
    const std::string file = SceneIndex::SceneFile(index_[static_cast<size_t>(pending.buildIndex)]);
    pending.built = true;
    if (!prefabs_->LoadScene(file, pending.roots, errors)) {
        for (const std::string& error : errors) Log::Error("{}", error);
        pending.operation->error_ = errors.empty() ? "cannot load " + file : errors.front();
        pending.operation->done_ = true;
        // A failed load also ends at progress 1, so a caller must check failed() to tell it from
        // success.
        pending.operation->progress_ = 1;
        ++failedLoads_;
        return false;
    }
    pending.operation->progress_ = 0.9f;
    return true;
}

void SceneManager::Replace(Pending& pending) {
    World& world = engine_.world();
    world.DestroyScene(world.activeScene());
    const int scene = world.NewSceneId();
    world.SetActiveScene(scene);
    // All roots join the new scene before the first is activated, so code run by activation finds
    // the whole set in place.
    for (GameObject* root : pending.roots) world.MoveToScene(*root, scene);
    for (GameObject* root : pending.roots) world.Activate(*root);
    activeIndex_ = pending.buildIndex;
    activeName_ = index_[static_cast<size_t>(pending.buildIndex)];
    pending.operation->progress_ = 1;
    pending.operation->done_ = true;
    // Listeners may add or remove listeners.
    const auto listeners = listeners_;
    // Iterating the copy means a listener removed by an earlier callback is still called this
    // time, and one added now waits for the next load.
    for (const auto& [id, callback] : listeners) callback(activeName_, activeIndex_);
}

void SceneManager::CompletePending() {
    if (pending_.empty()) return;
    Pending& front = pending_.front();
    if (!front.built) {
        Build(front);  // this frame reads the file; the next one swaps the scene
        if (front.operation->isDone()) pending_.erase(pending_.begin());
        return;
    }
    // Taken out of the queue before Replace, because a callback may request another load; that
    // push can move the vector's storage and leave a reference to its front dangling.
    Pending ready = std::move(front);
    pending_.erase(pending_.begin());
    Replace(ready);
}

int SceneManager::AddSceneLoaded(SceneLoaded callback) {
    const int id = nextListener_++;
    listeners_.emplace_back(id, std::move(callback));
    return id;
}

void SceneManager::RemoveSceneLoaded(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace brakmoor
