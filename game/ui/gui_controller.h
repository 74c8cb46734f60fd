#pragma once
// Carries the GUI camera and the main UI canvas: world-space canvases (hit numbers,
// health bars) and the screens take their camera from here. Both are cached and
// fetched again once the cached one is gone.

#include "engine/core/reflect.h"

namespace brakmoor {

class Camera;
class Canvas;

class GuiController : public Component {
    BRAKMOOR_REFLECT(GuiController)
public:
    bool isEnabled = false;

    void Awake() override;

    static GuiController* instance();
    // The camera on the controller's own object.
    static Camera* GetGuiCam();
    // The first canvas among the controller's children.
    static Canvas* GetMainCanvas();

    void Reset();
    void InitGame();

private:
    static inline Ref<GuiController> _instance;
    static inline Ref<Camera> guiCam;
    static inline Ref<Canvas> mainCanvas;
    Ref<Transform> thisTrans;
};

BRAKMOOR_COMPONENT(GuiController, BRAKMOOR_FIELD(isEnabled), BRAKMOOR_METHOD(Reset), BRAKMOOR_METHOD(InitGame));

}  // namespace brakmoor
