/*
 * Turns the state of the running game into the plain data of a PlayView, overwriting the same view
 * in place. Publish writes the phase before the buttons, because the promotion's button is added
 * on the strength of promoUp. The targets go through Locate, which measures from soldier_, so
 * PublishTargets refreshes that position first and can also run on its own. References to two
 * buttons and to the current boss's hit areas are kept between calls, so the object tree is
 * searched again only when a reference is empty or the boss changes.
 */
#include "game/autoplay_view/play_view_publisher.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/platform/app.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/core/flow_calls.h"
#include "game/core/settings/global_class.h"
#include "game/player/player.h"
#include "game/progress/local_data_manager.h"
#include "game/progress/upgrade_cost.h"
#include "game/services/cross_promotion.h"
#include "game/track/segments/boss_platform.h"
#include "game/track/opponents/enemy_boss.h"
#include "game/track/opponents/obstacle.h"
#include "game/track/opponents/obstacle_hit_area.h"
#include "game/track/segments/platform_spawner.h"
#include "game/ui/game_play_screen.h"
#include "game/ui/screen_fade.h"

#include <algorithm>
#include <cstring>

namespace brakmoor {
namespace {

// Where a hit area's collider sits: that is what bullets hit.
Vector3 AimPoint(const Component& area) {
    // The collider's centre is in the object's own space, so the transform carries it into the
    // world: with no rotation and scale 1, an area at (0, 0, 10) with its centre at (0, 1.5, 0)
    // gives (0, 1.5, 10).
    if (const Collider* collider = area.GetComponent<Collider>()) {
        return area.transform()->TransformPoint(collider->center());
    }
    return area.transform()->position();
}

// The button of that name anywhere under root, whatever the layout nests it in.
Button* FindButtonIn(const GameObject* root, std::string_view name) {
    if (!root) return nullptr;
    const Transform* at = root->transform();
    for (int i = 0; i < at->childCount(); ++i) {
        GameObject* child = at->GetChild(i)->gameObject();
        // Depth first: a child of the right name without a Button does not end the search, its own
        // children are tried next and then its siblings.
        if (child->name() == name) {
            if (Button* button = child->GetComponent<Button>()) return button;
        }
        if (Button* below = FindButtonIn(child, name)) return below;
    }
    return nullptr;
}

}  // namespace

// Room for 16 pointers, twice what a view holds, so a boss with more areas than are kept can still
// be searched without the vector growing.
PlayViewPublisher::PlayViewPublisher() { found_.reserve(PlayView::kMaxBossAreas * 2); }

void PlayViewPublisher::Publish(PlayView& view) {
    view.frame = Engine::Instance().time().frameCount;
    view.screenWidth = static_cast<float>(App::Global().screenWidth());
    view.screenHeight = static_cast<float>(App::Global().screenHeight());
    // Reset here because PublishButtons returns early without a screen. Old entries stay in the
    // array, but past the count nobody reads them through FindButton.
    view.buttonCount = 0;
    PublishPhase(view);
    PublishTargets(view);
    PublishButtons(view, GamePlayScreen::Instance());
}

void PlayViewPublisher::PublishTargets(PlayView& view) {
    view.opponentCount = 0;
    view.bossAreaCount = 0;
    // Set here and not in PublishPhase, because the aim rule needs it from a call that publishes
    // the targets alone.
    view.bossFight = GlobalClass::isBossFight;
    // With no player the last known position stays in use, the origin before the first one.
    if (const Player* soldier = flow::GetPlayer()) soldier_ = soldier->transform()->position();
    const Camera* camera = Camera::main();
    PublishOpponents(view, camera);
    PublishBoss(view, camera);
}

void PlayViewPublisher::PublishPhase(PlayView& view) {
    const Player* soldier = flow::GetPlayer();
    const GamePlayScreen* screen = GamePlayScreen::Instance();
    const ScreenFade* fade = ScreenFade::screenFade.Get();
    const GameObject* startGroup = screen ? screen->startObjects.Get() : nullptr;
    const GameObject* popup = screen ? screen->levelOverPopup.Get() : nullptr;

    view.levelReady = flow::IsLevelReady() && soldier;
    view.menuUp = startGroup && startGroup->activeInHierarchy();
    view.popupUp = popup && popup->activeInHierarchy();
    // A running fade counts even while its alpha is 0, so the flag does not depend on how far the
    // fade has got.
    view.fadeUp = fade && (fade->alpha() > 0.0f || fade->isFading());
    const CrossPromotion* promo = CrossPromotion::instance();
    view.promoUp = promo && promo->isShown();
    view.runOn = soldier && soldier->state != PlayerState::MenuIdle;
    // Tied to runOn, so a soldier without hit points at the menu is not reported as down.
    view.soldierDown = view.runOn && soldier->hitPoints <= 0;

    view.level = flow::CurrentLevel();
    view.balance = LocalDataManager::PlayerCredit();
    const UpgradeCost* upgrades = flow::GetUpgrade();
    for (int i = 0; i < PlayView::kUpgrades; ++i) {
        // Upgrade tracks count from 1 and the array from 0: slot 0 holds track 1, slot 3 holds
        // track 4.
        view.upgradeLevels[static_cast<size_t>(i)] = upgrades ? upgrades->currUpgrade(i + 1) : 0;
    }
}

// Distance and lead need no camera, so they are filled before the early return; without one the
// target stays off screen at (0, 0). For a soldier at z 10, a point at z 25 is 15 ahead and one at
// z 8 gives -2.
PlayView::Target PlayViewPublisher::Locate(const Camera* camera, const Vector3& world) const {
    PlayView::Target target;
    target.distance = glm::length(world - soldier_);
    target.ahead = world.z - soldier_.z;
    if (!camera) return target;
    const Vector3 shown = camera->WorldToScreenPoint(world);
    target.point = {shown.x, shown.y};
    const Rect pixels = camera->pixelRect();
    // The depth test is needed beside the rectangle: a point behind the camera can still project
    // to coordinates inside the window.
    target.onScreen = shown.z > camera->nearClipPlane && shown.x >= pixels.x && shown.x <= pixels.x + pixels.width &&
                      shown.y >= pixels.y && shown.y <= pixels.y + pixels.height;
    if (target.onScreen) {
        if (UiSystem* ui = UiSystem::TryInstance()) target.underUi = ui->Raycast({shown.x, shown.y}) != nullptr;
    }
    return target;
}

void PlayViewPublisher::PublishOpponents(PlayView& view, const Camera* camera) {
    const PlatformSpawner* spawner = PlatformSpawner::Instance();
    if (!spawner) return;
    for (const Ref<Platform>& segment : spawner->ActivePlatforms()) {
        const Platform* platform = segment.Get();
        if (!platform) continue;
        for (const Platform::Placed& placed : platform->obstacles()) {
            const GameObject* object = placed.object.Get();
            if (!object || !object->activeInHierarchy()) continue;
            Obstacle* obstacle = object->GetComponent<Obstacle>();
            if (!obstacle || !obstacle->isActive || obstacle->isKilled || obstacle->hitPoints <= 0) continue;
            // The list follows the order of the segments, not the distance, so once 48 are in, the
            // remaining ones are left out wherever they stand.
            if (view.opponentCount == PlayView::kMaxOpponents) return;
            const ObstacleHitArea* area = obstacle->GetManHitArea();
            const Vector3 world = area ? AimPoint(*area) : obstacle->GetPos();
            view.opponents[static_cast<size_t>(view.opponentCount++)] = Locate(camera, world);
        }
    }
}

void PlayViewPublisher::PublishBoss(PlayView& view, const Camera* camera) {
    // Both flags are cleared before the early returns, or a boss that has gone would leave its
    // last state in the view.
    view.bossBroken = false;
    view.bossAlive = false;
    const PlatformSpawner* spawner = PlatformSpawner::Instance();
    const BossPlatform* arena = spawner ? spawner->GetCurrBossPlatform() : nullptr;
    GameObject* object = arena ? arena->currBoss() : nullptr;
    const EnemyBoss* boss = object ? object->GetComponent<EnemyBoss>() : nullptr;
    if (!boss || !object->activeInHierarchy()) return;
    view.bossBroken = boss->isKilled;
    if (!boss->isActive || boss->isKilled) return;
    view.bossAlive = true;
    if (object != bossObject_.Get()) {
        // A pooled boss keeps its hit areas, so each kind is searched once.
        found_.clear();
        object->GetComponentsInChildren(found_);
        // Surplus areas are dropped in search order: with 11 found, the first 8 are kept.
        bossAreaCount_ = static_cast<int>(std::min<size_t>(found_.size(), PlayView::kMaxBossAreas));
        for (int i = 0; i < bossAreaCount_; ++i) bossAreas_[static_cast<size_t>(i)] = found_[static_cast<size_t>(i)];
        bossObject_ = object;
    }
    for (int i = 0; i < bossAreaCount_; ++i) {
        const EnemyBossHitArea* area = bossAreas_[static_cast<size_t>(i)].Get();
        // A hidden area is skipped for this frame but stays in the kept list, so an index in the
        // view need not match one in bossAreas_.
        if (!area || !area->gameObject()->activeInHierarchy()) continue;
        PlayView::Target& target = view.bossAreas[static_cast<size_t>(view.bossAreaCount++)];
        target = Locate(camera, AimPoint(*area));
        // Set after Locate, whose fresh Target carries the default weight of 1.
        target.weight = area->hitAreaMultiplier;
    }
}

void PlayViewPublisher::PublishButtons(PlayView& view, GamePlayScreen* screen) {
    if (!screen) return;
    // Each button is looked for under its own group, so one of the same name elsewhere on the
    // screen is not picked up.
    if (!start_) start_ = FindButtonIn(screen->startObjects.Get(), "Start");
    if (!close_) close_ = FindButtonIn(screen->levelOverPopup.Get(), "Close");
    const bool takesInput = screen->isUpdateInput;
    AddButton(view, start_.Get(), takesInput);
    AddButton(view, close_.Get(), takesInput);
    AddButton(view, screen->incUpgrade1.Get(), takesInput);
    AddButton(view, screen->incUpgrade2.Get(), takesInput);
    AddButton(view, screen->incUpgrade3.Get(), takesInput);
    AddButton(view, screen->incUpgrade4.Get(), takesInput);
    // The panel's button does not depend on the gameplay screen's input switch, hence the true.
    // The instance is used unchecked because promoUp, set earlier in the same Publish, implies it
    // exists.
    if (view.promoUp) AddButton(view, CrossPromotion::instance()->backButton(), true);
}

// The count goes up in the last line, so a button turned away halfway leaves its slot to be
// overwritten by the next one.
void PlayViewPublisher::AddButton(PlayView& view, Button* button, bool screenTakesInput) {
    if (!button || !screenTakesInput || !button->IsInteractable() || view.buttonCount == PlayView::kMaxButtons) return;
    const RectTransform* element = button->GetComponent<RectTransform>();
    UiSystem* ui = UiSystem::TryInstance();
    if (!element || !ui) return;
    const Rect& rect = element->rect();
    Vector2 low, high;
    if (!ui->LocalToScreen(*element, {rect.x, rect.y}, low)) return;
    if (!ui->LocalToScreen(*element, {rect.x + rect.width, rect.y + rect.height}, high)) return;
    PlayView::Button& out = view.buttons[static_cast<size_t>(view.buttonCount)];
    // Sorting the corners keeps min at the bottom left even for a mirrored element: (300, 80) and
    // (100, 20) become min (100, 20) and max (300, 80), with the middle at (200, 50).
    out.min = {std::min(low.x, high.x), std::min(low.y, high.y)};
    out.max = {std::max(low.x, high.x), std::max(low.y, high.y)};
    // Covered by the fade, the popup or anything else: a tap would not reach it.
    const PlayView::ScreenPoint middle = out.Middle();
    // The hit may be a graphic belonging to the button, so its handler is compared and not the hit
    // itself.
    if (UiSystem::FindHandler(ui->Raycast({middle.x, middle.y})) != button) return;
    const std::string& name = button->gameObject()->name();
    // One byte is kept for the terminator: a name of 20 characters is cut to 15, and FindButton
    // then matches only the cut form.
    const size_t length = std::min(name.size(), out.name.size() - 1);
    std::memcpy(out.name.data(), name.data(), length);
    out.name[length] = '\0';
    ++view.buttonCount;
}

}  // namespace brakmoor
