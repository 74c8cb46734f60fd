#pragma once
// Where the player, the support helicopter and the camera start in a world scene; the
// game flow asks it to put everything in place after a scene load or a reset, and to
// start play.

#include "engine/core/reflect.h"

namespace brakmoor {

class LevelManager : public Component {
    BRAKMOOR_REFLECT(LevelManager)
public:
    Ref<Transform> camStartPos;     // the camera's menu view
    Ref<Transform> playerStartPos;  // position and facing at the start of a level
    Ref<Transform> heliStartPos;    // the helicopter in the menu state

    void Awake() override;

    // Never a manager destroyed with its scene: a new scene's own is found instead.
    static LevelManager* Instance();

    // The menu state: player at his start point, a fresh track, helicopter and camera
    // at theirs.
    void InitLevel();
    void StartGameplay();

private:
    static Ref<LevelManager> _instance;
};

BRAKMOOR_COMPONENT(LevelManager, BRAKMOOR_FIELD(camStartPos), BRAKMOOR_FIELD(playerStartPos), BRAKMOOR_FIELD(heliStartPos),
                   BRAKMOOR_METHOD(InitLevel), BRAKMOOR_METHOD(StartGameplay));

}  // namespace brakmoor
