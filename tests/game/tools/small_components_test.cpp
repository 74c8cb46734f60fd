// The small level-building and decorative components.

#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "game/tools/achievement_manager.h"
#include "game/tools/circle_rotate.h"
#include "game/tools/curve_shader_effect.h"
#include "engine/input/scripted_input.h"
#include "game/tools/mesh_creator.h"
#include "game/tools/move_test.h"
#include "game/tools/props_placer.h"
#include "game/tools/registered_managers.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brakmoor {
namespace {

// Checks the small tool components, mostly by writing a little scene to a temporary data folder,
// starting a GameHarness on it and stepping frames. MeshCreator is the exception: it is driven
// through its static functions with no scene at all. The SmallComponents fixture writes one shared
// scene before each of its tests, and each test then starts its own harness on those files and
// finds components by object name. Two further tests write scenes of their own, one with a bad key
// and one with a pool, a watcher and a walker.
TEST(MeshCreator, MakesTheFlatTenByTenSquareFacingUp) {
    MeshCreator::Initialize();
    // A marker value: if the second Initialize rebuilt the array, slot 0 would no longer read 99.
    MeshCreator::meshVertices[0] = {99, 99, 99};
    MeshCreator::Initialize();
    EXPECT_EQ(MeshCreator::meshVertices[0], Vector3(99, 99, 99)) << "later calls change nothing";
    MeshCreator::isInitialize = true;
    const auto mesh = MeshCreator::CreateMesh();
    ASSERT_EQ(mesh->vertexCount(), 4);
    // Slot 0 of the static array was just seen holding the 99s, so this also shows that the
    // finished mesh does not hand them out.
    EXPECT_EQ(mesh->vertices()[0], Vector3(-5, 0, -5));
    EXPECT_EQ(mesh->vertices()[3], Vector3(5, 0, 5));
    EXPECT_EQ(mesh->triangles(), (std::vector<uint32_t>{0, 2, 1, 2, 3, 1}));
    for (const Vector3& normal : mesh->normals()) EXPECT_EQ(normal, Vector3(0, 1, 0));
    for (const Vector2& uv : mesh->uv()) EXPECT_EQ(uv, Vector2(0, 0));
    const Bounds bounds = mesh->bounds();
    EXPECT_EQ(bounds.min(), Vector3(-5, 0, -5));
    EXPECT_EQ(bounds.max(), Vector3(5, 0, 5));
    // Both triangles wind the same way round the upward normal.
    const auto& v = mesh->vertices();
    const auto& t = mesh->triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        // With corner 1 at (5, 0, -5) and corner 2 at (-5, 0, 5), the first triangle gives (0, 0,
        // 10) x (10, 0, 0) = (0, 100, 0), which points up. Swapping two indices would turn y
        // negative.
        const Vector3 n = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        EXPECT_GT(n.y, 0.0f) << "triangle " << i / 3;
    }
}

// The files are written afresh for each test. The folder is a member while each harness is a local
// of the test body, so the harness is gone before its files are.
class SmallComponents : public testing::Test {
protected:
    void SetUp() override {
        // One material lists both curve floats and the other lists neither, so the curve test also
        // covers writing a float the material file never mentioned.
        data_.Write("materials/bend.json", R"({"shader": "lit", "floats": {"CurveX": 0, "CurveY": 0}})");
        data_.Write("materials/other.json", R"({"shader": "lit"})");
        data_.Write("prefabs/rock.json", R"({"name": "Rock"})");
        data_.Write("scenes/index.json", R"({"scenes": ["s"]})");
        // The id "a" appears twice in the achievement list on purpose: the lookup by name is
        // expected to return the later entry.
        data_.Write("scenes/s.json", R"({"objects": [
          {"name": "Curve", "components": [{"type": "CurveShaderEffect", "x": 1.5, "y": -2,
            "curveMaterials": ["materials/bend.json", "materials/other.json"]}]},
          {"name": "Spinner", "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer"},
            {"type": "CircleRotate", "speed": 45, "direction": -1}]},
          {"name": "Props"},
          {"name": "Placer", "components": [{"type": "PropsPlacer", "targetProp": "prefab:rock", "propParents": "@Props"}]},
          {"name": "Achievements", "components": [{"type": "AchievementManager", "_achievementObj": [
            {"achievementId": "a", "achievementName": "First", "unlockKey": "k1"},
            {"achievementId": "b", "achievementName": "Second", "unlockKey": "k2"},
            {"achievementId": "a", "achievementName": "Third", "unlockKey": "k3"}]}]},
          {"name": "Level", "components": [{"type": "LevelSaveLoad", "levelNo": 3, "defaultPath": "levels/"}]}]})");
    }
    TempData data_;
};

TEST_F(SmallComponents, TheCurveDriverWritesBothValuesIntoEveryListedMaterialEachFrame) {
    GameHarness game({.scene = "s", .assetRoot = data_.root()});
    auto* curve = game.Find("Curve")->GetComponent<CurveShaderEffect>();
    game.Step();
    for (const Asset<Material>& material : curve->curveMaterials) {
        EXPECT_EQ(material->GetFloat("CurveX"), 1.5f) << material.path();
        EXPECT_EQ(material->GetFloat("CurveY"), -2.0f) << material.path();
    }
    // Changing y after a frame has run tells a driver that writes every frame from one that writes
    // once at the start. Index 1 is the material whose file has no curve floats.
    curve->y = 0.25f;
    game.Step();
    EXPECT_EQ(curve->curveMaterials[1]->GetFloat("CurveY"), 0.25f);
}

TEST_F(SmallComponents, TheSpinnerTurnsAtItsSpeedOnlyWhileDrawn) {
    GameHarness game({.scene = "s", .assetRoot = data_.root(), .frameTime = 0.1});
    Transform* spinner = game.Find("Spinner")->transform();
    game.Step(4);
    // Four frames of 0.1 s at 45 degrees a second with direction -1 make -18 degrees. The
    // comparison goes through DeltaAngle because the same heading may be read back as 342.
    EXPECT_NEAR(Math::DeltaAngle(spinner->eulerAngles().y, -18.0f), 0.0f, 1e-3f) << "45 deg/s the other way";
    // Four more frames with the renderer off must add nothing; a spinner that kept turning would
    // stand at -36.
    spinner->gameObject()->GetComponent<Renderer>()->SetEnabled(false);
    game.Step(4);
    EXPECT_NEAR(Math::DeltaAngle(spinner->eulerAngles().y, -18.0f), 0.0f, 1e-3f);
}

TEST_F(SmallComponents, ASingleRandomPlacementTurnsByWholeDegreesAndAFeatherStaysInItsRadius) {
    GameHarness game({.scene = "s", .assetRoot = data_.root()});
    auto* placer = game.Find("Placer")->GetComponent<PropsPlacer>();
    Transform* props = game.Find("Props")->transform();
    placer->MouseDown({3, 1, 4});
    ASSERT_EQ(props->childCount(), 1);
    Transform* rock = props->GetChild(0);
    EXPECT_EQ(rock->position(), Vector3(3, 1, 4));
    const float yaw = rock->eulerAngles().y;
    // The yaw is read back from a rotation, so a whole number of degrees returns only
    // approximately; hence the tolerance.
    EXPECT_NEAR(yaw, std::round(yaw), 1e-2f);
    EXPECT_FALSE(placer->currentObject) << "a randomly turned prop is not aimed";
    placer->enablePlacer = false;
    placer->MouseDown({0, 0, 0});
    EXPECT_EQ(props->childCount(), 1) << "a disabled placer places nothing";
    placer->enablePlacer = true;
    placer->isRandomRotation = false;
    // With random turning off, the press leaves the new prop in currentObject, and the release
    // aims it and lets it go.
    placer->MouseDown({0, 0, 0});
    ASSERT_TRUE(placer->currentObject);
    placer->MouseUp({10, 0, 0});
    // Child 1 is the second prop, as the disabled placer added none. From (0, 0, 0) the release
    // point lies along +X, a quarter turn from +Z.
    EXPECT_NEAR(props->GetChild(1)->eulerAngles().y, 90.0f, 1e-3f) << "aimed at the release point";
    EXPECT_FALSE(placer->currentObject);
}

TEST_F(SmallComponents, AchievementsAreFoundByPositionAndByTheirLastId) {
    GameHarness game({.scene = "s", .assetRoot = data_.root()});
    AchievementManager* achievements = AchievementManager::instance();
    ASSERT_NE(achievements, nullptr);
    EXPECT_EQ(achievements->GetAchievementFromIndex(1).achievementName, "Second");
    EXPECT_EQ(achievements->GetAchievementFromName("a").achievementName, "Third");
    // An unknown id yields an entry with an empty id, so callers have to test the id to learn
    // whether anything was found.
    EXPECT_EQ(achievements->GetAchievementFromName("zz").achievementId, "");
    EXPECT_EQ(achievements->GetAchievementFromIndex(7).achievementId, "") << "out of the list: empty, not a crash";
    ASSERT_NE(LevelSaveLoad::instance(), nullptr);
    EXPECT_EQ(LevelSaveLoad::instance()->levelNo, 3);
    // Asking for the instance of a manager that is absent from the scene gives null and does not
    // create one.
    EXPECT_EQ(ObjectDictionary::instance(), nullptr) << "none in the scene";
}

TEST(AchievementData, AnUnknownKeyIsRefusedWithItsLine) {
    TempData data;
    data.Write("scenes/index.json", R"({"scenes": ["s"]})");
    // The line breaks inside this raw string matter: the unknown key sits on the third line of the
    // file, which is the line the log must name.
    data.Write("scenes/s.json", R"({"objects": [{"name": "A", "components": [{"type": "AchievementManager",
      "_achievementObj": [
        {"achievementId": "a", "reward": 5}]}]}]})");
    // No scene is named here, so the load can be made by hand below and its result checked.
    GameHarness game({.assetRoot = data.root()});
    EXPECT_FALSE(game.LoadScene("s"));
    EXPECT_TRUE(game.log().Contains("s.json:3")) << "the line of the bad key";
    EXPECT_TRUE(game.log().Contains("unknown key \"reward\""));
}

}  // namespace
}  // namespace brakmoor

namespace brakmoor {
namespace {

TEST(DevelopmentAids, PoolTestFindsItsPoolAndMoveTestWalksAtOneUnitASecond) {
    TempData data;
    data.Write("prefabs/puff.json", R"({"name": "Puff"})");
    data.Write("scenes/index.json", R"({"scenes": ["s"]})");
    data.Write("scenes/s.json", R"({"objects": [
      {"name": "Pool", "components": [{"type": "GameObjectPool", "_poolName": "Explosion1",
        "_prefab": "prefab:puff", "_initialCount": 2}]},
      {"name": "Watcher", "components": [{"type": "PoolTest"}]},
      {"name": "Goal", "position": [0, 0, 10]},
      {"name": "Walker", "components": [{"type": "MoveTest", "target": "@Goal"}]}]})");
    GameHarness game({.scene = "s", .assetRoot = data.root(), .frameTime = 0.25});
    game.Step();
    auto* watcher = game.Find("Watcher")->GetComponent<PoolTest>();
    // The watcher's scene entry names no pool, so it has to find this one by itself at run time.
    EXPECT_EQ(watcher->pool(), game.Find("Pool")->GetComponent<GameObjectPool>());
    game.Step(3);
    // The single step above counts too: 1 + 3 frames of 0.25 s at one unit a second bring the
    // walker to z = 1, well short of the goal at 10.
    EXPECT_NEAR(game.Find("Walker")->transform()->position().z, 1.0f, 1e-4f) << "four frames of a quarter second";
    ScriptedInput input;
    input.Press(0, {10, 10});
    // The watcher notices a press or a release when a frame runs, so each change of input is
    // followed by a step before it is checked.
    game.Step();
    EXPECT_TRUE(watcher->pointerHeld());
    input.Release(0);
    game.Step();
    EXPECT_FALSE(watcher->pointerHeld());
}

}  // namespace
}  // namespace brakmoor
