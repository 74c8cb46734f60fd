// The riding view of the shipped game, measured from projected boxes: once the camera
// rides the helicopter and the soldier has stopped to shoot the enemy ahead, he stands
// at least 80 pixels tall at 540x960, the helicopter covers at most a tenth of the
// picture and lies clear of him and of his target, and the sky above the farthest track
// takes at most a quarter of the height.

#include "engine/core/transform.h"
#include "engine/platform/app.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/core/game_play_manager.h"
#include "game/player/helicopter_controller.h"
#include "game/player/player.h"
#include "game/player/player_state.h"
#include "game/track/opponents/obstacle_enemy.h"
#include "tests/game/player/heli_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace brakmoor {
namespace {

struct ScreenBox {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    bool empty() const { return minX >= maxX || minY >= maxY; }
    float width() const { return empty() ? 0 : maxX - minX; }
    float height() const { return empty() ? 0 : maxY - minY; }
    float area() const { return width() * height(); }
    ScreenBox Clipped(float w, float h) const {
        return {std::max(minX, 0.0f), std::max(minY, 0.0f), std::min(maxX, w), std::min(maxY, h)};
    }
    bool Overlaps(const ScreenBox& other) const {
        return !empty() && !other.empty() && minX < other.maxX && other.minX < maxX && minY < other.maxY &&
               other.minY < maxY;
    }
};

std::ostream& operator<<(std::ostream& out, const ScreenBox& box) {
    return out << "[" << box.minX << ", " << box.minY << " .. " << box.maxX << ", " << box.maxY << "]";
}

// Every shown mesh under the object, its bounds' corners as the camera draws them.
ScreenBox Projected(const Camera& camera, const GameObject& object) {
    std::vector<MeshRenderer*> meshes;
    object.GetComponentsInChildren<MeshRenderer>(meshes);
    ScreenBox box;
    for (const MeshRenderer* mesh : meshes) {
        if (!mesh->enabled() || !mesh->gameObject()->activeInHierarchy()) continue;
        const Bounds bounds = mesh->worldBounds();
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 at = bounds.center + Vector3(corner & 1 ? bounds.extents.x : -bounds.extents.x,
                                                       corner & 2 ? bounds.extents.y : -bounds.extents.y,
                                                       corner & 4 ? bounds.extents.z : -bounds.extents.z);
            const Vector3 screen = camera.WorldToScreenPoint(at);
            if (screen.z <= 0) continue;  // behind the camera
            box.minX = std::min(box.minX, screen.x);
            box.maxX = std::max(box.maxX, screen.x);
            box.minY = std::min(box.minY, screen.y);
            box.maxY = std::max(box.maxY, screen.y);
        }
    }
    return box;
}

TEST(RidingFrame, TheSoldierStandsTallAndTheHelicopterKeepsSmallAndClearOfTheFight) {
    HeliGame g;
    ASSERT_TRUE(g.ready());
    ASSERT_TRUE(g.StartRun());
    const Player& soldier = *GamePlayManager::Instance()->GetPlayer();
    ASSERT_TRUE(g.game().StepUntil([&] { return soldier.state == PlayerState::GunAttack && soldier.target(); }, 45 * 40))
        << "he stops for the first enemy of the shipped track";
    g.game().Step(10);
    ASSERT_NE(soldier.target(), nullptr);
    const Camera& view = g.view();
    const float width = static_cast<float>(App::Global().screenWidth());
    const float height = static_cast<float>(App::Global().screenHeight());
    ASSERT_EQ(width, 540);
    ASSERT_EQ(height, 960);

    const ScreenBox whole = Projected(view, *soldier.gameObject());
    EXPECT_TRUE(whole.minX >= 0 && whole.minY >= 0 && whole.maxX <= width && whole.maxY <= height)
        << "all of him is in the picture: " << whole;
    const ScreenBox man = whole.Clipped(width, height);
    const ScreenBox target = Projected(view, *soldier.target()->gameObject()).Clipped(width, height);
    const ScreenBox heli = Projected(view, *g.heli().gameObject()).Clipped(width, height);
    EXPECT_GE(man.height(), 80) << "soldier " << man;
    EXPECT_FALSE(target.empty()) << "his target is in the picture";
    EXPECT_LE(heli.area(), width * height / 10) << "helicopter " << heli;
    EXPECT_FALSE(heli.Overlaps(man)) << "helicopter " << heli << " soldier " << man;
    EXPECT_FALSE(heli.Overlaps(target)) << "helicopter " << heli << " target " << target;

    // The horizon: the highest point of the track ahead that is drawn (the curved world
    // bends the far track down out of sight).
    const Vector3 at = soldier.transform()->position();
    float horizon = 0;
    for (float ahead = 0; ahead <= 300; ahead += 2) {
        const Vector3 screen = view.WorldToScreenPoint({at.x, 0, at.z + ahead});
        if (screen.z > 0) horizon = std::max(horizon, screen.y);
    }
    EXPECT_GE(horizon, height * 0.75f) << "sky above the track: " << (height - horizon) / height;
}

}  // namespace
}  // namespace brakmoor
