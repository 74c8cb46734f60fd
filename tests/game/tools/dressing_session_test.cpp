// Dressing a scene: clicks place props on the ground layer only, keys pick templates and
// undo, and quitting writes the props into the scene file without disturbing the rest.

#include "game/tools/dressing_session.h"

#include "engine/core/transform.h"
#include "engine/data/data_check.h"
#include "engine/input/scripted_input.h"
#include "engine/render/camera.h"
#include "game/tools/props_placer.h"
#include "tests/support/game_harness.h"
#include "tests/support/input_driver.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace brakmoor {
namespace {

// Each test writes a small data folder, starts the game on its scene, begins a dressing session
// and plays it through scripted taps and keys. Clicks are aimed through the session's own overhead
// camera, so a step runs after Begin before a world point is turned into a screen point. Placed
// props hang under the object named kRootName, and Dressed reads them back in child order, from a
// running session or after a reload. NotifyApplicationQuit makes the session write the scene file;
// the saving tests then check its raw text and load it in a fresh harness.
constexpr const char* kScene = R"(// A dressing test scene: this comment and the odd spacing must survive.
{
  "objects": [
    { "name": "Cam", "tag": "MainCamera", "position": [0, 30, 0], "rotation": [90, 0, 0],
      "components": [ { "type": "Camera", "fieldOfView": 60 } ] },
    /* the ground, 20 x 20, top at 0 */
    { "name": "Ground", "layer": "Track", "position": [-10, -0.5, 0],
      "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
    { "name": "Crate",   "layer": "Enemy", "position": [5, 0, 0],
      "components": [ { "type": "BoxCollider", "size": [4, 2, 4] } ] }
  ]
}
)";

class Dressing : public testing::Test {
protected:
    // The files must be on disk before a harness starts, since it loads its scene from this
    // folder. The layer names are the ones the scene's objects and the placer's colliderLayer
    // refer to. The session's view sits 30 units above the origin and looks straight down.
    void SetUp() override {
        data_.Write("physics.json", R"({"layers": ["Default", "", "", "", "", "", "", "", "", "", "", "", "Track", "Enemy"]})");
        data_.Write("prefabs/rock.json", R"({"name": "Rock"})");
        data_.Write("prefabs/tree.json", R"({"name": "Tree"})");
        data_.Write("prefabs/tools/dressing_session.json", R"({"name": "Dressing Session", "components": [
            {"type": "PropsPlacer", "colliderLayer": ["Track"], "isRandomRotation": false},
            {"type": "DressingSession", "templates": ["rock", "tree"], "viewPosition": [0, 30, 0], "viewPitch": 90}]})");
        data_.Write("scenes/index.json", R"({"scenes": ["s"]})");
        scene_ = data_.Write("scenes/s.json", kScene);
    }

    std::string SceneText() const {
        std::ifstream in(scene_);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Uses whichever camera is main at the moment of the call, without a null check, so a harness
    // must be running. Height matters: seen from above the origin, (5, 1, 0) and (5, 0, 0) fall on
    // different screen points.
    static Vector2 ScreenOf(const Vector3& world) {
        const Vector3 screen = Camera::main()->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }

    // Without a root the list is empty, so a size check fails cleanly instead of crashing. The
    // tests index the result, relying on child order being the order of placing.
    static std::vector<Transform*> Dressed(GameHarness& game) {
        std::vector<Transform*> out;
        GameObject* root = game.Find(DressingSession::kRootName);
        if (!root) return out;
        for (int i = 0; i < root->transform()->childCount(); ++i) out.push_back(root->transform()->GetChild(i));
        return out;
    }

    TempData data_;
    std::string scene_;
};

TEST_F(Dressing, ClicksPlaceOnTheGroundLayerOnlyAndTheFileReloadsWithThem) {
    {
        // The first game lives in its own block so that it is gone before the file is read and
        // loaded again.
        GameHarness game({.scene = "s", .assetRoot = data_.root()});
        ASSERT_NE(DressingSession::Begin("scenes/s.json"), nullptr);
        game.Step();
        // The ground box is centred at x -10 and 20 wide, so it spans x -20 to 0 and z -10 to 10.
        // This point and the two tree clicks below lie inside it.
        Tap(game, ScreenOf({-4, 0, 2}));
        Tap(game, ScreenOf({5, 1, 0}));  // only the crate, on another layer, is under the pointer
        ScriptedInput keys;
        // Tab moves on from rock to tree, as the names checked after the reload confirm. The steps
        // after it let the key take effect before the next click.
        keys.TapKey(KeyCode::Tab);
        game.Step(2);
        Tap(game, ScreenOf({-12, 0, -3}));
        Tap(game, ScreenOf({-15, 0, 5}));
        keys.TapKey(KeyCode::Backspace);  // takes the last tree back
        game.Step(2);
        const std::vector<Transform*> placed = Dressed(game);
        // Four clicks, less the one on the crate and the one undone, leave two. This is an ASSERT
        // because the lines below index the list.
        ASSERT_EQ(placed.size(), 2u);
        EXPECT_NEAR(Math::Distance(placed[0]->position(), {-4, 0, 2}), 0.0f, 0.05f);
        EXPECT_NEAR(Math::Distance(placed[1]->position(), {-12, 0, -3}), 0.0f, 0.05f);
        game.engine().NotifyApplicationQuit();
    }
    const std::string text = SceneText();
    // The props must be inserted into the existing text: rebuilding the file from parsed data
    // would lose the comments and the three spaces after "Crate".
    EXPECT_NE(text.find("// A dressing test scene: this comment and the odd spacing must survive."), std::string::npos);
    EXPECT_NE(text.find("/* the ground, 20 x 20, top at 0 */"), std::string::npos);
    EXPECT_NE(text.find(R"({ "name": "Crate",   "layer": "Enemy", "position": [5, 0, 0],)"), std::string::npos);
    EXPECT_EQ(text.find("Dressing Session"), std::string::npos) << "the tool itself is not written";

    GameHarness again({.scene = "s", .assetRoot = data_.root()});
    // Run returns the problems it found, so an empty list means the rewritten scene still passes
    // the data check.
    EXPECT_TRUE(DataCheck::Run(data_.root()).empty()) << text;
    const std::vector<Transform*> reloaded = Dressed(again);
    ASSERT_EQ(reloaded.size(), 2u) << text;
    EXPECT_EQ(reloaded[0]->gameObject()->name(), "Rock");
    EXPECT_EQ(reloaded[1]->gameObject()->name(), "Tree");
    EXPECT_NEAR(Math::Distance(reloaded[0]->position(), {-4, 0, 2}), 0.0f, 0.05f);
    EXPECT_NEAR(Math::Distance(reloaded[1]->position(), {-12, 0, -3}), 0.0f, 0.05f);
}

TEST_F(Dressing, ALaterSessionAddsToTheEarlierPropsAndKeepsTheirText) {
    // Each turn is a whole session of load, click and quit, so the second starts from the file the
    // first one wrote.
    for (const Vector3& point : {Vector3(-4, 0, 2), Vector3(-8, 0, -6)}) {
        GameHarness game({.scene = "s", .assetRoot = data_.root()});
        DressingSession::Begin("scenes/s.json");
        game.Step();
        Tap(game, ScreenOf(point));
        game.engine().NotifyApplicationQuit();
    }
    const std::string first = R"({ "prefab": "rock", "position": [-4)";
    const std::string text = SceneText();
    // The first and last match coincide when there is no second copy of the rock at x -4; the
    // other prop, near x -8, cannot match. The count of two below shows that neither prop was
    // lost.
    EXPECT_EQ(text.find(first), text.rfind(first)) << "written once: " << text;
    GameHarness game({.scene = "s", .assetRoot = data_.root()});
    EXPECT_EQ(Dressed(game).size(), 2u) << text;
}

// A "Dressing" object placed by hand, with no props yet, keeps its own place: the props
// go in under it and reload where they were put.
TEST_F(Dressing, ADressingObjectWithoutChildrenKeepsItsTransform) {
    std::string scene = kScene;
    const std::string last = R"("size": [4, 2, 4] } ] })";
    // Goes in right after the crate's closing brace, as one more entry in the array. The line
    // break after the comment is needed, or the comment would swallow the object's own closing
    // brace.
    scene.insert(scene.find(last) + last.size(),
                 ",\n    { \"name\": \"Dressing\", \"position\": [0, 0, -4], \"rotation\": [0, 90, 0] // moved by hand\n    }");
    data_.Write("scenes/s.json", scene);
    {
        GameHarness game({.scene = "s", .assetRoot = data_.root()});
        ASSERT_NE(DressingSession::Begin("scenes/s.json"), nullptr);
        game.Step();
        Tap(game, ScreenOf({-4, 0, 2}));
        game.engine().NotifyApplicationQuit();
    }
    const std::string text = SceneText();
    EXPECT_NE(text.find(R"("position": [0, 0, -4], "rotation": [0, 90, 0] // moved by hand)"), std::string::npos) << text;
    GameHarness again({.scene = "s", .assetRoot = data_.root()});
    EXPECT_TRUE(DataCheck::Run(data_.root()).empty()) << text;
    const GameObject* root = again.Find(DressingSession::kRootName);
    ASSERT_NE(root, nullptr) << text;
    EXPECT_NEAR(Math::Distance(root->transform()->position(), {0, 0, -4}), 0.0f, 1e-4f) << text;
    const std::vector<Transform*> reloaded = Dressed(again);
    ASSERT_EQ(reloaded.size(), 1u) << text;
    // In world axes the clicked point is (-4, 0, 6) from the root, which is also turned by 90
    // degrees. A world position written as the prop's local one would therefore reload somewhere
    // else.
    EXPECT_NEAR(Math::Distance(reloaded[0]->position(), {-4, 0, 2}), 0.0f, 0.05f) << text;
}

TEST_F(Dressing, AFeatheredClickPlacesAHandfulAroundThePointAndUndoTakesThemAll) {
    GameHarness game({.scene = "s", .assetRoot = data_.root()});
    DressingSession* session = DressingSession::Begin("scenes/s.json");
    game.Step();
    ScriptedInput keys;
    keys.TapKey(KeyCode::F);
    game.Step(2);
    auto* placer = session->gameObject()->GetComponent<PropsPlacer>();
    ASSERT_EQ(placer->propPlacerType, PlacerType::Feather);
    Tap(game, ScreenOf({-10, 0, 0}));
    std::vector<Transform*> placed = Dressed(game);
    ASSERT_EQ(placed.size(), static_cast<size_t>(placer->featherPropCount));
    for (Transform* prop : placed) {
        const Vector3 offset = prop->position() - Vector3(-10, 0, 0);
        // The distance is taken in x and z alone, as the radius is measured along the ground; the
        // height has its own check.
        EXPECT_LE(std::hypot(offset.x, offset.z), placer->featherRadius + 0.05f);
        EXPECT_NEAR(offset.y, 0.0f, 0.05f) << "on the ground plane";
    }
    // The count is of props, not of clicks, yet a single Backspace below must bring it to zero.
    EXPECT_EQ(session->placedCount(), placer->featherPropCount);
    keys.TapKey(KeyCode::Backspace);
    game.Step(2);
    EXPECT_EQ(session->placedCount(), 0);
}

TEST_F(Dressing, WithTheGroundPlaneAClickBesideEveryColliderLandsAtGroundHeight) {
    GameHarness game({.scene = "s", .assetRoot = data_.root()});
    DressingSession* session = DressingSession::Begin("scenes/s.json");
    session->useGroundPlane = true;
    session->groundHeight = 0.0f;
    game.Step();
    Tap(game, ScreenOf({-4, 0, 2}));  // on the ground collider
    Tap(game, ScreenOf({5, 1, 0}));   // the crate is on another layer: through it to the plane
    Tap(game, ScreenOf({4, 0, 8}));   // open ground beyond the collider
    const std::vector<Transform*> placed = Dressed(game);
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_NEAR(placed[0]->position().y, 0.0f, 0.05f);
    // The line of sight from (0, 30, 0) through (5, 1, 0) reaches height 0 near x 5.17, so just
    // the height is compared here.
    EXPECT_NEAR(placed[1]->position().y, 0.0f, 0.05f) << "not on top of the crate";
    EXPECT_NEAR(Math::Distance(placed[2]->position(), {4, 0, 8}), 0.0f, 0.05f);
}

TEST_F(Dressing, TheOverviewCameraTakesOverAndTheArrowsMoveIt) {
    GameHarness game({.scene = "s", .assetRoot = data_.root()});
    DressingSession::Begin("scenes/s.json");
    game.Step();
    Camera* view = Camera::main();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->gameObject()->name(), "Dressing Camera");
    // The scene's camera is switched off but still exists, so Find can reach it.
    EXPECT_FALSE(game.Find("Cam")->GetComponent<Camera>()->enabled());
    const Vector3 start = view->transform()->position();
    ScriptedInput keys;
    keys.PressKey(KeyCode::RightArrow);
    game.Step(45);
    keys.ReleaseKey(KeyCode::RightArrow);
    game.Step();
    // At 45 frames a second one frame moves the view by about 0.67 units, so the margin of 1
    // absorbs one frame more or less around the press and release.
    EXPECT_NEAR(view->transform()->position().x - start.x, 30.0f, 1.0f) << "a second at 30 units a second";
    EXPECT_EQ(view->transform()->position().z, start.z);
}

}  // namespace
}  // namespace brakmoor
