/*
 * Projects a point above the enemy into the camera's viewport and converts it to a position on the
 * canvas. Awake gathers the canvas, camera and enemy, then switches the object off. Init switches
 * it on and places the bar, LateUpdate keeps placing it, and HideMeter ends that; SetHealth
 * changes the fill without showing anything.
 */
#include "game/track/opponents/enemy_health_bar_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/track/opponents/obstacle_enemy.h"
#include "game/ui/gui_controller.h"

#include <algorithm>

namespace brakmoor {

namespace {

// Where the curved world draws a point: the bend of the enemy's own material, so the bar
// stays over the body the player sees rather than over the unbent scene.
Vector3 Bent(const Vector3& world, const Camera& camera, const Renderer* body) {
    const Material* material = body ? body->sharedMaterial() : nullptr;
    if (!material || !material->curved()) return world;
    // The bend grows with the square of the distance ahead: 20 units gives 0.4, which CurveX and
    // CurveY then scale. Points behind the camera clamp to 0 and stay unbent.
    const float ahead = std::max(world.z - camera.transform()->position().z, 0.0f);
    const float bend = ahead * ahead * 0.001f;
    return world + Vector3(material->GetFloat("CurveX"), -material->GetFloat("CurveY"), 0) * bend;
}

}  // namespace

void EnemyHealthBarUI::Awake() {
    mainCamera = Camera::main();
    Transform& self = *transform();
    if (self.childCount() > 0) thisTrans = self.GetChild(0);
    _myCanvas = GetComponent<Canvas>();
    if (Canvas* canvas = _myCanvas.Get()) {
        canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
        canvas->SetPlaneDistance(kPlaneDistance);
        canvas->SetWorldCamera(GuiController::GetGuiCam());
    }
    if (ObstacleEnemy* enemy = GetComponentInParent<ObstacleEnemy>()) {
        target = enemy->transform();
        body_ = enemy->GetComponentInChildren<Renderer>(true);
    }
    isVisible = false;
    gameObject()->SetActive(false);
}

void EnemyHealthBarUI::Init() {
    isVisible = true;
    gameObject()->SetActive(true);
    localOffset.x = 0;
    Follow();
}

void EnemyHealthBarUI::SetHealth(float percent) {
    if (Image* bar = enemyHealth.Get()) bar->SetFillAmount(percent);
}

void EnemyHealthBarUI::HideMeter() {
    isVisible = false;
    // Init leaves the fill alone, so it is restored here for the next showing.
    if (Image* bar = enemyHealth.Get()) bar->SetFillAmount(1);
    gameObject()->SetActive(false);
}

void EnemyHealthBarUI::LateUpdate() {
    if (isVisible) Follow();
}

void EnemyHealthBarUI::Follow() {
    // Looked up again because there may have been no main camera yet in Awake.
    if (!mainCamera) mainCamera = Camera::main();
    const Camera* camera = mainCamera.Get();
    const Transform* enemy = target.Get();
    Transform* bar = thisTrans.Get();
    const Canvas* canvas = _myCanvas.Get();
    if (!camera || !enemy || !bar || !canvas) return;
    const Vector3 v = camera->WorldToViewportPoint(Bent(enemy->position() + localOffset, *camera, body_.Get()));
    const Vector2 size = canvas->size();
    // Viewport coordinates run from 0 to 1 with the middle at 0.5: on a canvas 800 wide, v.x of
    // 0.75 gives x = 200.
    bar->SetLocalPosition({(v.x - 0.5f) * size.x, (v.y - 0.5f) * size.y, 0});
}

}  // namespace brakmoor
