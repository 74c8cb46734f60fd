// tuning.json: field values set over prefabs as they load, so every copy made from a
// tuned prefab has them; a broken entry refuses the prefab with the tuning file's line.

#include "engine/core/reflect.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/data/data_check.h"
#include "engine/data/prefab_library.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brakmoor {
namespace {

class Tunable : public Component {
    BRAKMOOR_REFLECT(Tunable)
public:
    // The runner's root sets speed to 3 and leaves count at 2, while Legs keeps both defaults. A
    // tuned value can therefore be told from the class's and the prefab's own.
    float speed = 1;
    int32_t count = 2;
};
BRAKMOOR_COMPONENT(Tunable, BRAKMOOR_FIELD(speed), BRAKMOOR_FIELD(count))

class Untuned : public Component {
    BRAKMOOR_REFLECT(Untuned)
};
// Registered but not used by the runner, so the AbsentComponent case is about a type that exists
// and is merely not on this prefab.
BRAKMOOR_COMPONENT(Untuned)

constexpr const char* kRunner = R"({"name": "Runner", "components": [{"type": "Tunable", "speed": 3}],
    "children": [{"name": "Legs", "components": [{"type": "Tunable"}]}]})";

// A test writes tuning.json first, if it wants one, and then calls Load.
class TuningTest : public testing::Test {
protected:
    // Writes the runner prefab, starts an engine on the folder and returns the prefab's template,
    // or null with the reasons in errors. The engine is kept in game, as the template must not
    // outlive it.
    GameObject* Load(std::vector<std::string>& errors) {
        data.Write("scenes/index.json", R"({"scenes": []})");
        data.Write("prefabs/actors/runner.json", kRunner);
        game = std::make_unique<GameHarness>(GameHarness::Options{.assetRoot = data.root()});
        return game->engine().scenes().prefabs().Get("actors/runner", errors);
    }

    TempData data;
    // Declared after data, so it is destroyed first, while the folder it was started on still
    // exists.
    std::unique_ptr<GameHarness> game;
};

TEST_F(TuningTest, WithoutATuningFilePrefabsKeepTheirOwnValues) {
    std::vector<std::string> errors;
    GameObject* runner = Load(errors);
    ASSERT_NE(runner, nullptr);
    EXPECT_FLOAT_EQ(runner->GetComponent<Tunable>()->speed, 3);
}

TEST_F(TuningTest, SetsFieldsOfTheRootAndOfAChildAndCopiesCarryThem) {
    // An entry without "object" is for the prefab's root, and "Legs" picks the child of that name.
    data.Write("tuning.json", R"({"prefabs": {"actors/runner": [
        {"type": "Tunable", "speed": 7.5},
        {"object": "Legs", "type": "Tunable", "count": 9}
    ]}})");
    std::vector<std::string> errors;
    GameObject* runner = Load(errors);
    ASSERT_NE(runner, nullptr) << (errors.empty() ? "" : errors.front());
    GameObject* copy = Instantiate(*runner);
    EXPECT_FLOAT_EQ(copy->GetComponent<Tunable>()->speed, 7.5f);
    // The root's entry names only speed, so count keeps the class default of 2. Tuning sets the
    // listed fields and leaves the others alone.
    EXPECT_EQ(copy->GetComponent<Tunable>()->count, 2);
    EXPECT_EQ(copy->transform()->Find("Legs")->gameObject()->GetComponent<Tunable>()->count, 9);
}

// Values are laid over one another from general to particular. For the count on Legs, the class
// gives 2, the "components" section makes it 5, and the entry for this prefab makes it 8.
TEST_F(TuningTest, ComponentsOfATypeAreTunedInScenesAndPrefabsAndAPrefabEntryWins) {
    data.Write("tuning.json", R"({"components": {"Tunable": {"count": 5}},
        "prefabs": {"actors/runner": [{"object": "Legs", "type": "Tunable", "count": 8}]}})");
    data.Write("scenes/index.json", R"({"scenes": ["field"]})");
    data.Write("scenes/field.json", R"({"objects": [{"name": "Stone", "components": [{"type": "Tunable"}]},
        {"prefab": "actors/runner", "name": "Placed"}]})");
    // Load is not used here, as it would write an empty scene list over the index, so the test
    // writes the prefab itself.
    data.Write("prefabs/actors/runner.json", kRunner);
    GameHarness harness({.scene = "field", .assetRoot = data.root()});
    // Stone is written straight into the scene and has no prefab, so only the "components" section
    // can have given it 5.
    EXPECT_EQ(harness.Find("Stone")->GetComponent<Tunable>()->count, 5);
    EXPECT_EQ(harness.Find("Placed")->GetComponent<Tunable>()->count, 5);
    // That section names count alone, so the speed of 3 from the prefab file stays.
    EXPECT_FLOAT_EQ(harness.Find("Placed")->GetComponent<Tunable>()->speed, 3);
    EXPECT_EQ(harness.Find("Placed/Legs")->GetComponent<Tunable>()->count, 8);
}

struct BrokenCase {
    const char* name;
    const char* tuning;
    // May stand anywhere in the first error, unlike the prefix used in the loader tests.
    const char* error;
};

void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

class TuningBroken : public TuningTest, public testing::WithParamInterface<BrokenCase> {};

TEST_P(TuningBroken, RefusesThePrefabNamingTheTuningLine) {
    data.Write("tuning.json", GetParam().tuning);
    std::vector<std::string> errors;
    EXPECT_EQ(Load(errors), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find(GetParam().error), std::string::npos) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    Entries, TuningBroken,
    testing::Values(
        BrokenCase{"UnknownField", "{\"prefabs\": {\"actors/runner\": [\n{\"type\": \"Tunable\", \"sped\": 2}]}}",
                   "tuning.json:2: Tunable.sped: unknown field"},
        BrokenCase{"WrongKind", "{\"prefabs\": {\"actors/runner\": [\n{\"type\": \"Tunable\", \"count\": \"many\"}]}}",
                   "tuning.json:2: Tunable.count"},
        BrokenCase{"AbsentComponent", "{\"prefabs\": {\"actors/runner\": [\n{\"type\": \"Untuned\"}]}}",
                   "tuning.json:2: the prefab has no component \"Untuned\" to tune"},
        BrokenCase{"AbsentChild", "{\"prefabs\": {\"actors/runner\": [\n{\"object\": \"Arms\", \"type\": \"Tunable\"}]}}",
                   "tuning.json:2: no object \"Arms\" in the prefab"},
        BrokenCase{"NotAList", "{\"prefabs\": {\"actors/runner\":\n{\"type\": \"Tunable\"}}}",
                   "tuning.json:2: a prefab's tuning is a list"},
        BrokenCase{"UnknownSection", "{\"values\": {}}", "tuning.json:1: the tuning file is an object with a \"prefabs\""},
        BrokenCase{"TypeNotAnObject", "{\"components\": {\n\"Tunable\": 4}}", "tuning.json:2: a component's tuning is an object"},
        BrokenCase{"NotJson", "{\"prefabs\": {\n", "tuning.json:"}));

TEST_F(TuningTest, TheDataCheckReportsATunedPrefabThatDoesNotExist) {
    data.Write("tuning.json", "{\"prefabs\": {\n\"actors/runner\": [],\n\"actors/walker\": []}}");
    data.Write("scenes/index.json", R"({"scenes": ["main"]})");
    data.Write("scenes/main.json", R"({"objects": []})");
    data.Write("prefabs/actors/runner.json", kRunner);
    GameHarness harness({.assetRoot = data.root()});
    const std::vector<std::string> errors = DataCheck::Run(data.root());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front(), "tuning.json:3: no prefab \"actors/walker\" to tune");
}

}  // namespace
}  // namespace brakmoor
