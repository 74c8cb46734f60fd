// The waypoint tool: the chain it orders from a path mesh and the markers it lays.

#include "game/tools/add_waypoints.h"

#include "engine/core/transform.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brakmoor {
namespace {

// A path object at the origin, a reference point, a marker template and a parent for
// the markers; walls are added per test.
std::string PathScene(const std::string& extra = "") {
    // extra is pasted inside the objects array right after Path, so it must be empty or begin with
    // a comma.
    return R"({"objects": [
      {"name": "Ref", "position": [0, 0, -100]},
      {"name": "Markers"},
      {"name": "Path", "components": [{"type": "AddWaypoints", "refTransform": "@Ref",
        "spriteParent": "@Markers", "sprite": "prefab:marker", "moveDistance": 16}]})" +
           extra + "]}";
}

// A one-scene game around the tool. data_ is declared before game_, so the harness is destroyed
// first and its asset directory object outlives it.
class WaypointWorld {
public:
    // The files have to be written before the harness is built, as it is handed the scene name and
    // asset root there. extra adds further objects to the scene.
    explicit WaypointWorld(const std::string& extra = "") {
        data_.Write("prefabs/marker.json", R"({"name": "Marker", "scale": [2, 1, 1]})");
        data_.Write("scenes/index.json", R"({"scenes": ["s"]})");
        data_.Write("scenes/s.json", PathScene(extra));
        game_ = std::make_unique<GameHarness>(GameHarness::Options{.scene = "s", .assetRoot = data_.root()});
        tool_ = game_->Find("Path")->GetComponent<AddWaypoints>();
    }
    AddWaypoints& tool() { return *tool_; }
    GameHarness& game() { return *game_; }
    // Lists the markers in child order, which the tests take as the order along the path. The
    // pointers belong to the running scene.
    std::vector<Transform*> Markers() {
        std::vector<Transform*> markers;
        Transform* parent = game_->Find("Markers")->transform();
        for (int i = 0; i < parent->childCount(); ++i) markers.push_back(parent->GetChild(i));
        return markers;
    }
    // Hands the tool its vertices, raises the switch and runs one frame, after which chain and
    // markers are ready to check. Settings such as startNode or moveDistance must be set before
    // this call.
    void Draw(std::vector<Vector3> vertices) {
        tool_->SetVertices(std::move(vertices));
        tool_->isDraw = true;
        game_->Step();
    }

private:
    TempData data_;
    std::unique_ptr<GameHarness> game_;
    AddWaypoints* tool_ = nullptr;
};

struct ChainCase {
    const char* name;
    std::vector<Vector3> vertices;
    std::vector<int> order;  // indices of vertices, in chain order
};

void PrintTo(const ChainCase& c, std::ostream* out) { *out << c.name; }

class WaypointChain : public testing::TestWithParam<ChainCase> {};

// Points are compared exactly, because the chain should hold the given vertices themselves and not
// computed positions.
TEST_P(WaypointChain, StepsToTheNearestUntakenVertexOfTheSameHeight) {
    const ChainCase& c = GetParam();
    WaypointWorld world;
    world.Draw(c.vertices);
    const std::vector<Vector3>& chain = world.tool().Waypoints();
    ASSERT_EQ(chain.size(), c.order.size());
    for (size_t i = 0; i < chain.size(); ++i) {
        EXPECT_EQ(chain[i], c.vertices[static_cast<size_t>(c.order[i])]) << "chain point " << i;
    }
    EXPECT_FALSE(world.tool().isDraw) << "the switch is cleared";
}

INSTANTIATE_TEST_SUITE_P(
    Paths, WaypointChain,
    testing::Values(
        // Starts at the vertex nearest the reference point (0, 0, -100); of its two equally
        // near neighbours the lower index goes first.
        ChainCase{"Ring",
                  {{10, 0, 0}, {7, 0, 7}, {0, 0, 10}, {-7, 0, 7}, {-10, 0, 0}, {-7, 0, -7}, {0, 0, -10}, {7, 0, -7}},
                  {6, 5, 4, 3, 2, 1, 0, 7}},
        // Listed out of order; the chain still follows the zig-zag.
        ChainCase{"ZigZag", {{0, 0, 30}, {0, 0, -20}, {5, 0, 0}, {-5, 0, -10}, {-5, 0, 10}, {5, 0, 20}},
                  {1, 3, 2, 4, 5, 0}},
        // The upper deck never joins the lower road, however near it lies.
        ChainCase{"TwoLevels", {{0, 0, -10}, {0, 3, -9}, {0, 0, 0}, {0, 3, 1}, {0, 0, 10}, {0, 0.5f, 20}},
                  {0, 2, 4, 5}},
        // Duplicates of a mesh are taken next, at distance 0.
        ChainCase{"Duplicates", {{0, 0, -5}, {0, 0, 5}, {0, 0, -5}}, {0, 2, 1}},
        ChainCase{"SingleVertex", {{1, 0, 1}}, {0}}));

TEST(WaypointMarkers, LieMoveDistanceApartAlongTheChainTurnedAlongIt) {
    WaypointWorld world;
    // An L: 40 units up +z, then 40 along +x.
    world.Draw({{0, 0, -50}, {0, 0, -10}, {40, 0, -10}});
    const std::vector<Transform*> markers = world.Markers();
    // Spacing is measured along the path, corners included: after -18, 8 units remain to the
    // corner and the other 8 go along +x, giving x = 8. The 80 units hold five steps of 16, so the
    // sixth marker lands exactly on the end.
    const std::vector<Vector3> expected = {{0, 0, -50}, {0, 0, -34}, {0, 0, -18}, {8, 0, -10}, {24, 0, -10}, {40, 0, -10}};
    ASSERT_EQ(markers.size(), expected.size());
    for (size_t i = 0; i < markers.size(); ++i) {
        EXPECT_NEAR(Math::Distance(markers[i]->position(), expected[i]), 0.0f, 1e-3f) << "marker " << i;
        EXPECT_EQ(markers[i]->gameObject()->name(), "wayPoint_" + std::to_string(i));
        EXPECT_EQ(markers[i]->localScale(), Vector3(2, 1, 1)) << "nothing on the left: the template's scale";
    }
    EXPECT_NEAR(markers[1]->eulerAngles().y, 0.0f, 1e-3f) << "along +z";
    EXPECT_NEAR(markers[4]->eulerAngles().y, 90.0f, 1e-3f) << "along +x";
}

// startNode is an index into the ordered chain; the cases with -1 expect the walk to begin at its
// first point.
struct WalkCase {
    const char* name;
    std::vector<Vector3> vertices;
    int startNode;
    std::vector<Vector3> markers;
};

void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.name; }

class WaypointWalk : public testing::TestWithParam<WalkCase> {};

TEST_P(WaypointWalk, PlacesMarkersWhereTheWalkSays) {
    const WalkCase& c = GetParam();
    WaypointWorld world;
    // Set before Draw, whose single frame does the whole walk.
    world.tool().startNode = c.startNode;
    world.Draw(c.vertices);
    const std::vector<Transform*> markers = world.Markers();
    ASSERT_EQ(markers.size(), c.markers.size());
    for (size_t i = 0; i < markers.size(); ++i) {
        EXPECT_NEAR(Math::Distance(markers[i]->position(), c.markers[i]), 0.0f, 1e-3f) << "marker " << i;
    }
}

// ShortSegmentSkipped traced: 16 on from -50 is -34, which overshoots the first piece by 4. The
// next piece uses up 2 of those, so the marker falls 2 into the third, at -34; the one after would
// be at -18, past the end at -20. StartNodePastTheEnd has two points and starts at 5, so nothing
// is laid. In the last case the chain keeps height 0.5 but its markers lie at 0.
INSTANTIATE_TEST_SUITE_P(
    Edges, WaypointWalk,
    testing::Values(
        WalkCase{"StartNodeTwo", {{0, 0, -50}, {0, 0, -40}, {0, 0, -30}, {0, 0, 2}}, 2, {{0, 0, -30}, {0, 0, -14}, {0, 0, 2}}},
        // The 2-unit piece from -38 to -36 lies inside the overshoot and gets no marker.
        WalkCase{"ShortSegmentSkipped", {{0, 0, -50}, {0, 0, -38}, {0, 0, -36}, {0, 0, -20}}, -1,
                 {{0, 0, -50}, {0, 0, -34}}},
        WalkCase{"StartNodePastTheEnd", {{0, 0, -50}, {0, 0, -40}}, 5, {}},
        WalkCase{"MarkersAtHeightZero", {{0, 0.5f, -50}, {0, 0.5f, -18}}, -1, {{0, 0, -50}, {0, 0, -34}, {0, 0, -18}}}));

TEST(WaypointMarkers, StretchToTheMiddleOfTheGapOnTheLeft) {
    // A wall whose right face is at x = -6, along the whole path.
    WaypointWorld world(R"(, {"name": "Wall", "position": [-7, 0, -30],
        "components": [{"type": "BoxCollider", "size": [2, 4, 60]}]})");
    // The path heads along +z, so its left is -x, where the wall stands. The wall spans z from -60
    // to 0 and so lies beside all three markers.
    world.Draw({{0, 0, -50}, {0, 0, -18}});
    const std::vector<Transform*> markers = world.Markers();
    ASSERT_EQ(markers.size(), 3u);
    for (Transform* marker : markers) {
        EXPECT_NEAR(marker->position().x, -3.0f, 1e-3f) << "half of the 6 units to the wall";
        // The width is half the gap less 0.9: 6 / 2 - 0.9 = 2.1, in place of the template's 2. The
        // height keeps the template's 1.
        EXPECT_NEAR(marker->localScale().x, 3.0f - 0.9f, 1e-3f);
        EXPECT_EQ(marker->localScale().y, 1.0f);
    }
}

// A walk that advances by 0 would never reach the end of the path. Only the markers are dropped;
// the chain of two points is still built.
TEST(WaypointMarkers, ASpacingOfZeroLaysNothingInsteadOfLoopingForever) {
    WaypointWorld world;
    world.tool().moveDistance = 0.0f;
    world.Draw({{0, 0, -50}, {0, 0, -18}});
    EXPECT_TRUE(world.Markers().empty());
    EXPECT_EQ(world.tool().Waypoints().size(), 2u);
}

// Here the vertices come from the MeshFilter on the same object, not from SetVertices, and the
// five frames before the switch is raised must leave both chain and markers empty.
TEST(WaypointMarkers, NothingHappensUntilAskedAndTheMeshIsReadBeforeTheFirstFrame) {
    TempData data;
    data.Write("prefabs/marker.json", R"({"name": "Marker"})");
    data.Write("scenes/index.json", R"({"scenes": ["s"]})");
    // The plane primitive: a 10 x 10 grid of 121 vertices at height 0.
    data.Write("scenes/s.json", R"({"objects": [{"name": "Markers"},
      {"name": "Path", "components": [{"type": "MeshFilter", "mesh": "plane"},
        {"type": "AddWaypoints", "spriteParent": "@Markers", "sprite": "prefab:marker", "moveDistance": 4}]}]})");
    GameHarness game({.scene = "s", .assetRoot = data.root()});
    auto* tool = game.Find("Path")->GetComponent<AddWaypoints>();
    game.Step(5);
    EXPECT_TRUE(tool->Waypoints().empty());
    EXPECT_EQ(game.Find("Markers")->transform()->childCount(), 0);
    tool->isDraw = true;
    game.Step();
    // 10 x 10 cells have 11 x 11 corners, all at one height, so none may be left out.
    EXPECT_EQ(tool->Waypoints().size(), 121u) << "every vertex of the flat grid joins the chain";
    EXPECT_GT(game.Find("Markers")->transform()->childCount(), 0);
}

}  // namespace
}  // namespace brakmoor
