#pragma once
// Fills a PlayView from the running game after a frame: reads the managers, the track,
// the boss, the gameplay screen and the fade through their accessors and changes
// nothing. Screen points go through the main camera's curve-aware conversion, so they
// lie where the player sees the bent world. Allocates nothing once the boss hit areas
// of each boss kind have been seen.

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/autoplay_view/play_view.h"

#include <array>
#include <vector>

namespace brakmoor {

class Button;
class Camera;
class EnemyBossHitArea;
class GameObject;
class GamePlayScreen;

class PlayViewPublisher {
public:
    PlayViewPublisher();
    void Publish(PlayView& view);
    // Only the opponents, the boss's hit areas and the boss-fight flag: what the aim
    // rule reads (aim_target.h), for the game's own aiming during a frame.
    void PublishTargets(PlayView& view);

private:
    void PublishPhase(PlayView& view);
    void PublishOpponents(PlayView& view, const Camera* camera);
    void PublishBoss(PlayView& view, const Camera* camera);
    void PublishButtons(PlayView& view, GamePlayScreen* screen);
    void AddButton(PlayView& view, Button* button, bool screenTakesInput);
    PlayView::Target Locate(const Camera* camera, const Vector3& world) const;

    Vector3 soldier_{0.0f};
    Ref<Button> start_;
    Ref<Button> close_;
    Ref<GameObject> bossObject_;  // the boss whose hit areas are in bossAreas_
    std::vector<EnemyBossHitArea*> found_;
    std::array<Ref<EnemyBossHitArea>, PlayView::kMaxBossAreas> bossAreas_{};
    int bossAreaCount_ = 0;
};

}  // namespace brakmoor
