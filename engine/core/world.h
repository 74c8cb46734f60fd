#pragma once
// Every live GameObject and the per-frame dispatch lists of their components.
// Lists tolerate changes while they are walked: removals leave holes that are
// compacted after the walk, additions are appended and run from the next walk.

#include "engine/core/math.h"
#include "engine/core/ref.h"

#include <memory>
#include <string_view>
#include <vector>

namespace brakmoor {

class Component;
class GameObject;
class Transform;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    GameObject* NewObject(std::string_view name, int scene);
    // Objects in creation order; entries may be null between compactions.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // An inert copy of the tree in the given scene, not yet activated: fields copied,
    // references inside the tree pointing at the copy.
    GameObject* Clone(const GameObject& original, int scene);
    // Clone into the parent's scene (or the active one) and bring it to life.
    GameObject* Instantiate(const GameObject& original, Transform* parent, const Vector3* position,
                            const Quaternion* rotation);
    // Activates a tree built inert (a loaded scene's roots) in its scene.
    void Activate(GameObject& root);

    void Add(Component& component);
    void Remove(Component& component);
    void QueueStart(Component& component);

    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    // While the engine is paused: only the Updates of components that asked to run then.
    void RunPausedUpdates();
    void RunFixedUpdates();

    void QueueDestroy(GameObject& object, double atTime);
    void QueueDestroy(Component& component, double atTime);
    // Destroys what is due at this time; returns the number of objects destroyed.
    int RunDestroys(double now);
    // Tears an object down at once: callbacks, children, then the memory.
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    // Every object of the scene (not persistent, not templates).
    void DestroyScene(int scene);
    void DestroyAll();
    // Moves a root and its subtree to another scene (persistent, say).
    void MoveToScene(GameObject& root, int scene);

    int activeScene() const { return activeScene_; }
    void SetActiveScene(int scene) { activeScene_ = scene; }
    int NewSceneId() { return ++lastScene_; }

    size_t updateCount() const { return update_.size(); }

private:
    using List = std::vector<Component*>;
    static void Compact(List& list, int Component::*slot);
    void CompactLists();
    void CompactObjects();
    static void MarkDestroying(GameObject& object);
    static void CallOnDestroy(GameObject& object);
    void Free(GameObject& object);

    std::vector<std::unique_ptr<GameObject>> objects_;
    bool objectsHaveHoles_ = false;
    List update_, lateUpdate_, fixedUpdate_;
    bool listsHaveHoles_ = false;
    int walking_ = 0;
    std::vector<Ref<Component>> starts_;
    std::vector<Ref<Component>> startsRunning_;
    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double atTime;
    };
    std::vector<PendingDestroy> destroys_;
    std::vector<PendingDestroy> destroysDue_;
    int activeScene_ = 0;
    int lastScene_ = 0;
};

}  // namespace brakmoor
