// Physics components, layer masks and physics.json as data files give them.

#include "engine/core/transform.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_debug_draw.h"
#include "engine/physics/physics_settings.h"
#include "tests/engine/physics/physics_test_support.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

using namespace physics_test;

// Feeds JSON through temporary data folders, or straight into PhysicsSettings, and checks the
// components, masks and layer matrix that come out. Tests that load a scene write their files
// first and then build a GameHarness on that folder. Failures are read from the game's log for
// scenes and from the error list for settings. MaskHolder gives the scene data two LayerMask
// fields to fill. The last test leaves data files behind and counts the debug lines drawn for live
// colliders.
class MaskHolder : public Component {
    BRAKMOOR_REFLECT(MaskHolder)
public:
    LayerMask shootLayer;
    LayerMask touchLayer;
};
// The scenes below refer to the type and to both fields by these names.
BRAKMOOR_COMPONENT(MaskHolder, BRAKMOOR_FIELD(shootLayer), BRAKMOOR_FIELD(touchLayer))

TEST(PhysicsData, PrefabsDescribeBodiesCollidersAndMasks) {
    TempData data;
    // A layer's number is its place in the array. The empty strings hold places 1 to 7, which puts
    // Player at 8, Coin at 9 and HitArea at 10.
    data.Write("physics.json", R"({"layers": ["Default", "", "", "", "", "", "", "", "Player", "Coin", "HitArea"],
                                   "ignoreCollisions": [["Coin", "HitArea"]]})");
    data.Write("scenes/index.json", R"({"scenes": ["s"]})");
    data.Write("scenes/s.json", R"({"objects": [
      {"name": "Coin", "layer": "Coin", "tag": "Coin", "position": [0, 2, 0], "components": [
        {"type": "Rigidbody", "mass": 0.5, "isKinematic": true, "useGravity": false,
         "constraints": ["FreezeRotation", "FreezePositionY"], "collisionDetectionMode": "Continuous"},
        {"type": "BoxCollider", "size": [1, 1, 1], "isTrigger": true},
        {"type": "SphereCollider", "radius": 0.25, "center": [0, 0.5, 0]},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 1.5, "direction": 2, "enabled": false},
        {"type": "MaskHolder", "shootLayer": ["HitArea", "Default"], "touchLayer": -1}]}]})");
    // The files must be on disk by now: the harness opens scene "s" from this root as it is built,
    // and the coin is looked up without a single step.
    GameHarness game({.scene = "s", .assetRoot = data.root()});
    GameObject* coin = game.Find("Coin");
    ASSERT_NE(coin, nullptr);
    auto* body = coin->GetComponent<Rigidbody>();
    EXPECT_EQ(body->mass(), 0.5f);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
    EXPECT_EQ(body->collisionDetectionMode(), CollisionDetectionMode::Continuous);
    EXPECT_TRUE(coin->GetComponent<BoxCollider>()->isTrigger());
    EXPECT_EQ(coin->GetComponent<SphereCollider>()->center(), Vector3(0, 0.5f, 0));
    EXPECT_EQ(coin->GetComponent<CapsuleCollider>()->direction(), 2);
    EXPECT_FALSE(coin->GetComponent<CapsuleCollider>()->enabled());
    auto* masks = coin->GetComponent<MaskHolder>();
    // HitArea is layer 10 and Default layer 0, so the names combine to 1024 + 1 = 1025.
    EXPECT_EQ(masks->shootLayer.value, (1u << 10) | 1u);
    // A plain number is taken as the mask itself, and -1 sets all 32 bits.
    EXPECT_EQ(masks->touchLayer.value, 0xFFFFFFFFu);
    // GetMask skips a name it doesn't know, giving 1024 + 256 here, while an unknown name in scene
    // data makes the load fail.
    EXPECT_EQ(LayerMask::GetMask({"HitArea", "Player", "Nothing"}), (1u << 10) | (1u << 8));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 10)) << "the matrix came from the data folder";
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit, 100.0f, Physics::kAllLayers, QueryTriggerInteraction::Ignore));
    // The coin is at y 2, so the sphere's centre is at 2.5 and its top at 2.75, a distance of
    // 7.25. Without the centre offset the distance would be 7.75, and hitting the trigger box
    // instead would give 7.5.
    EXPECT_NEAR(hit.distance, 10.0f - 2.5f - 0.25f, 1e-4f) << "the sphere, at its centre offset";
}

TEST(PhysicsData, BadValuesAreReportedWithTheirLine) {
    TempData data;
    data.Write("scenes/index.json", R"({"scenes": ["s"]})");
    data.Write("scenes/s.json", R"({"objects": [
      {"name": "A", "components": [
        {"type": "Rigidbody", "constraints": "FreezeEverything"},
        {"type": "MaskHolder", "shootLayer": ["NoSuchLayer"]}]}]})");
    GameHarness game({.assetRoot = data.root()});
    // The scene is loaded by hand so that its refusal shows as a return value. Both errors come
    // from this one load, so reading goes on after the first bad value.
    EXPECT_FALSE(game.LoadScene("s"));
    EXPECT_TRUE(game.log().Contains("unknown constraint \"FreezeEverything\""));
    EXPECT_TRUE(game.log().Contains("unknown layer \"NoSuchLayer\""));
}

struct SettingsCase {
    // Becomes the suffix of the test's name, so it must be unique in the list and use only
    // letters, digits and underscores.
    const char* name;
    const char* text;
    bool ok;
    const char* error;  // part of the first error
};

class SettingsFiles : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsFiles, ParseOrSayWhy) {
    const SettingsCase& c = GetParam();
    PhysicsSettings settings;
    std::vector<std::string> errors;
    EXPECT_EQ(settings.Parse(c.text, "physics.json", errors), c.ok);
    if (c.ok) {
        EXPECT_TRUE(errors.empty());
        return;
    }
    // Must be an ASSERT, because front() on an empty vector is undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find(c.error), std::string::npos) << errors.front();
    // rfind with position 0 can match only at the start, so this checks that the message opens
    // with the file name given to Parse.
    EXPECT_EQ(errors.front().rfind("physics.json:", 0), 0u);
    // Fresh settings let layers 3 and 4 meet, and that must still hold after a refusal.
    EXPECT_TRUE(settings.Collides(3, 4)) << "a refused file changes nothing";
}

// Every key is optional, as the empty object shows, and ignoreCollisions takes layers by name or
// by number. Numbers run from 0 to 31, so 32 is the first one refused.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsFiles,
    ::testing::Values(
        SettingsCase{"Full", R"({"layers": ["A", "B"], "gravity": [0, -20, 0], "worldExtent": 100,
                                 "ignoreCollisions": [["A", "B"], [3, 4]]})", true, ""},
        SettingsCase{"Empty", "{}", true, ""},
        SettingsCase{"NotJson", "{\"layers\": [", false, "physics.json:1"},
        SettingsCase{"NotAnObject", "[1, 2]", false, "must be an object"},
        SettingsCase{"ShortGravity", R"({"gravity": [0, -9]})", false, "three finite numbers"},
        SettingsCase{"HugeExtent", R"({"worldExtent": 1e12})", false, "worldExtent"},
        SettingsCase{"UnknownLayer", R"({"layers": ["A"], "ignoreCollisions": [["A", "Z"]]})", false, "unknown layer"},
        SettingsCase{"LayerOutOfRange", R"({"ignoreCollisions": [[0, 32]]})", false, "unknown layer"},
        SettingsCase{"NotAPair", R"({"ignoreCollisions": [["A"]]})", false, "two layers"}),
    [](const ::testing::TestParamInfo<SettingsCase>& param) { return std::string(param.param.name); });

TEST(PhysicsData, TheGameDataFileParses) {
    std::string error;
    PhysicsSettings settings;
    EXPECT_TRUE(settings.Load(TestAssetRoot(), error)) << error;
    // The numbers are layer indices in the game's own physics.json, so renumbering its layers
    // means changing these checks as well.
    EXPECT_FALSE(settings.Collides(11, 11)) << "bullets pass each other";
    EXPECT_TRUE(settings.Collides(11, 10)) << "bullets hit hit areas";
    EXPECT_TRUE(settings.Collides(8, 14)) << "the runner meets track volumes";
}

TEST(PhysicsData, DebugLinesOutlineEveryLiveCollider) {
    GameHarness game;
    GameObject* box = MakeObject("Box", {0, 0, 0}, BodyKind::None);
    AddBox(box, Vector3(1.0f));
    GameObject* ball = MakeObject("Ball", {3, 0, 0}, BodyKind::Dynamic);
    AddSphere(ball, 0.5f, true);
    std::vector<DebugLine> lines;
    PhysicsDebugDraw::SetEnabled(true);
    EXPECT_TRUE(PhysicsDebugDraw::enabled());
    PhysicsDebugDraw::CollectLines(lines);
    // A box gives its 12 edges and a sphere three rings of 24 segments, 84 lines in all.
    EXPECT_EQ(lines.size(), 12u + 3u * 24u);
    const Color trigger{1.0f, 0.2f, 1.0f, 1.0f};
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const DebugLine& l) { return l.color == trigger; }), 72);
    for (const DebugLine& line : lines) {
        if (line.color == trigger) {
            // Trigger lines can only be the ball's, so each must start on its surface, 0.5 from
            // the centre at x 3. The others are box edges, whose ends all have x at plus or minus
            // 0.5.
            EXPECT_NEAR(glm::length(line.from - Vector3(3, 0, 0)), 0.5f, 1e-4f);
        } else {
            EXPECT_NEAR(std::fabs(line.from.x), 0.5f, 1e-5f);
        }
    }
    // A deactivated object's collider drops out at once, without a step, leaving only the box's
    // edges.
    ball->SetActive(false);
    lines.clear();
    PhysicsDebugDraw::CollectLines(lines);
    EXPECT_EQ(lines.size(), 12u);
}

}  // namespace
}  // namespace brakmoor
