#pragma once
// The designer's side of the props placer (`brakmoor --dress SCENE`): the scene is seen
// from above through a camera of its own that the arrow keys move; a click on the
// ground places the chosen template, Tab picks the next one, F switches single and
// feathered placing, Backspace takes the last placing back, W lays the scene's
// waypoint markers, Escape quits. On quit the placed objects are written into the
// scene file under its "Dressing" object; the rest of the file keeps its text.

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/physics/layer_mask.h"
#include "game/tools/add_waypoints.h"

#include <string>
#include <vector>

namespace brakmoor {

class PropsPlacer;

class DressingSession : public Component {
    BRAKMOOR_REFLECT(DressingSession)
public:
    static constexpr const char* kRootName = "Dressing";
    static constexpr const char* kPrefab = "tools/dressing_session";

    // Starts dressing the loaded scene from its file (relative to the data folder):
    // a copy of the session prefab, with its templates and ground layer. Null (logged)
    // when the prefab cannot be had.
    static DressingSession* Begin(const std::string& sceneFile);

    std::vector<std::string> templates;  // prefab paths the designer cycles through
    std::string scenePath;               // the scene file, relative to the data folder
    // Worlds have no ground collider (their ground strip follows the camera): a click that
    // hits nothing of colliderLayer lands on this plane.
    bool useGroundPlane = false;
    float groundHeight = 0.0f;
    // The overview camera: where it starts, its pitch, and how fast the arrows move it.
    Vector3 viewPosition{0.0f, 40.0f, -10.0f};
    float viewPitch = 60.0f;
    float panSpeed = 30.0f;

    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

    void NextTemplate();
    void Undo();
    // Writes the placed objects into the scene file; false (logged) when it cannot.
    bool Save();

    const std::string& currentTemplate() const;
    int placedCount() const;

private:
    struct Placed {
        std::string prefab;
        Ref<GameObject> object;
    };

    bool GroundPoint(Vector3& point) const;
    void TakeOverView();
    void Pan();
    void UseTemplate(size_t index);
    // Placed this session and not taken back.
    static bool Kept(const Placed& placed);
    bool AnyKept() const;
    std::string PlacedEntries(std::string_view indent) const;

    Ref<PropsPlacer> placer;
    Ref<Transform> root;
    Ref<Transform> view;
    std::vector<Ref<AddWaypoints>> waypointTools;
    size_t templateIndex = 0;
    // Each placing (one click) is a group, so undo takes a whole feathered handful.
    std::vector<std::vector<Placed>> groups;
    bool saved = false;
};

BRAKMOOR_COMPONENT(DressingSession, BRAKMOOR_FIELD(templates), BRAKMOOR_FIELD(scenePath), BRAKMOOR_FIELD(useGroundPlane),
                   BRAKMOOR_FIELD(groundHeight), BRAKMOOR_FIELD(viewPosition), BRAKMOOR_FIELD(viewPitch),
                   BRAKMOOR_FIELD(panSpeed), BRAKMOOR_METHOD(Save));

}  // namespace brakmoor
