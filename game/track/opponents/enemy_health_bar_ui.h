#pragma once
// The bar over an alerted enemy's head: a canvas inside the enemy template, drawn over
// the game view, whose first child (the bar) follows the point localOffset above the
// enemy on screen after every update. Hidden until the enemy is alerted.

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

namespace brakmoor {

class Camera;
class Canvas;
class Renderer;

class EnemyHealthBarUI : public Component {
    BRAKMOOR_REFLECT(EnemyHealthBarUI)
public:
    static constexpr float kPlaneDistance = 20.0f;

    bool isVisible = false;
    Ref<Image> enemyHealth;
    Vector3 localOffset{0, 2.4f, 0};
    Ref<Canvas> _myCanvas;
    Ref<Transform> target;
    Ref<Camera> mainCamera;
    Ref<Transform> thisTrans;

    void Awake() override;
    void LateUpdate() override;

    void Init();
    void SetHealth(float percent);
    void HideMeter();

private:
    void Follow();

    Ref<Renderer> body_;  // whose material tells how the world bends
};

BRAKMOOR_COMPONENT(EnemyHealthBarUI, BRAKMOOR_FIELD(enemyHealth), BRAKMOOR_FIELD(localOffset), BRAKMOOR_METHOD(Init),
                   BRAKMOOR_METHOD(HideMeter));

}  // namespace brakmoor
