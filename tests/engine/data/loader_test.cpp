// Scene and prefab files: every field kind, nested prefabs, references, and the errors
// a broken file gives.

#include "engine/core/layers.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_manager.h"
#include "engine/data/data_check.h"
#include "engine/data/prefab_library.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

namespace brakmoor {
namespace {

// The names given to the macro are the texts accepted in JSON, and the bad_enum case expects them
// listed in this order.
enum class Mood { Calm, Angry, Tired };
BRAKMOOR_ENUM(Mood, Calm, Angry, Tired)

class Everything : public Component {
    BRAKMOOR_REFLECT(Everything)
public:
    // The defaults of flag, the numbers and mood differ from what kScene sets, so a field the
    // loader skipped fails its check.
    bool flag = false;
    int32_t small = 0;
    int64_t big = 0;
    float single = 0;
    double precise = 0;
    std::string text;
    Mood mood = Mood::Calm;
    Vector3 offset{0.0f};
    Quaternion turn{1, 0, 0, 0};
    Color tint;
    std::vector<int> numbers;
    // A reference is written as text: "@Other" names an object and "@Other/Child" a child below
    // it. The type of the Ref decides what is taken from that object: the object itself, its
    // Transform, or a component.
    Ref<GameObject> target;
    Ref<Transform> point;
    Ref<Everything> sibling;
    // Has the same type as target. The "prefab:" at the start of the text is what makes it point
    // at a prefab's template instead of an object in the scene.
    Ref<GameObject> coinPrefab;
    std::vector<Ref<Transform>> points;
    // Not in the field list below, so data files cannot set it. It counts Awake calls, which tells
    // an inert template (0) from a live copy (1).
    int awakes = 0;
    void Awake() override { ++awakes; }

private:
    // Private, yet listed as a field below, to show that loading does not depend on access.
    int hidden = 0;

public:
    int hiddenValue() const { return hidden; }
};
// The member names listed here are the keys a data file may use. A key outside the list, such as
// "nope" in the unknown_field case, is an error and is not skipped.
BRAKMOOR_COMPONENT(Everything, BRAKMOOR_FIELD(flag), BRAKMOOR_FIELD(small), BRAKMOOR_FIELD(big), BRAKMOOR_FIELD(single), BRAKMOOR_FIELD(precise), BRAKMOOR_FIELD(text),
                   BRAKMOOR_FIELD(mood), BRAKMOOR_FIELD(offset), BRAKMOOR_FIELD(turn), BRAKMOOR_FIELD(tint), BRAKMOOR_FIELD(numbers), BRAKMOOR_FIELD(target), BRAKMOOR_FIELD(point),
                   BRAKMOOR_FIELD(sibling), BRAKMOOR_FIELD(coinPrefab), BRAKMOOR_FIELD(points), BRAKMOOR_FIELD(hidden))

class SceneWatcher : public Component {
    BRAKMOOR_REFLECT(SceneWatcher)
public:
    // Changed at run time by the scene change test, to tell a surviving object from one loaded
    // again.
    int value = 0;
    // Shared by the watchers of a test, so their calls land in one list in the order they happen.
    // Null turns the recording off. The vector belongs to the fixture, which must reset this
    // pointer before it goes.
    static inline std::vector<std::string>* journal = nullptr;
    void Awake() override {
        if (journal) journal->push_back("Awake " + name());
    }
    void Start() override {
        if (journal) journal->push_back("Start " + name());
    }
    void OnDestroy() override {
        if (journal) journal->push_back("OnDestroy " + name());
    }
};
BRAKMOOR_COMPONENT(SceneWatcher, BRAKMOOR_FIELD(value))

const char* kCoinPrefab = R"({
  "name": "Coin", "tag": "Coin", "layer": 9,
  "components": [ { "type": "Everything", "small": 5, "target": "@", "point": "@Mesh" } ],
  "children": [ { "name": "Mesh", "position": [0, 0.5, 0] } ]
})";

// Holder refers to Other, which comes later in the list, so references can be resolved only once
// the objects they name exist. PlacedCoin repeats the type "Everything" that its prefab already
// has: this sets fields on that component and does not add a second one. The first line of the
// text is itself part of the test, as a comment inside a scene file.
const char* kScene = R"(// a scene with every kind of field
{
  "objects": [
    {
      "name": "Holder", "tag": "DoNotDestroy", "layer": "Water", "active": true,
      "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
      "components": [
        {
          "type": "Everything",
          "flag": true, "small": -12, "big": 9007199254740993, "single": 0.25, "precise": 0.1,
          "text": "hello", "mood": "Tired", "offset": [1, 0, -1], "turn": [0, 180, 0],
          "tint": "#FF800080", "numbers": [1, 2, 3],
          "target": "@Other", "point": "@Other/Child", "sibling": "@Other",
          "coinPrefab": "prefab:items/coin", "points": ["@Holder", "@Other/Child"], "hidden": 4
        }
      ]
    },
    { "name": "Other", "components": [ { "type": "Everything" } ],
      "children": [ { "name": "Child" } ] },
    { "prefab": "items/coin", "name": "PlacedCoin", "position": [5, 0, 0],
      "components": [ { "type": "Everything", "small": 6 } ] },
    { "name": "Sleeper", "active": false, "components": [ { "type": "Everything", "enabled": false } ] }
  ]
})";

// Writes a small valid data folder before each test. A test replaces the files it cares about and
// then builds its GameHarness on data.root(), so the engine starts with the changed files in
// place.
class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The place in this list is the scene's index: "main" is 0 and "second" is 1.
        data.Write("scenes/index.json", R"({"scenes": ["main", "second"]})");
        data.Write("scenes/main.json", kScene);
        data.Write("scenes/second.json", R"({"objects": []})");
        data.Write("prefabs/items/coin.json", kCoinPrefab);
        // The place in the list is the layer number, and empty names hold the unnamed places.
        // Counting from 0, "Water" is 4 and "Coin" is 9, the numbers the first test expects.
        data.Write("physics.json", R"({"layers": ["Default", "", "", "", "Water", "UI", "", "", "", "Coin"]})");
    }
    TempData data;
};

TEST_F(LoaderTest, ReadsEveryFieldKindAndResolvesReferences) {
    GameHarness game({.assetRoot = data.root()});
    // On failure the first log line is printed. The check for an empty log comes first because
    // front() on an empty vector is undefined.
    ASSERT_TRUE(game.LoadScene("main")) << (game.log().lines().empty() ? "" : game.log().lines().front());
    GameObject* holder = game.Find("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->tag(), "DoNotDestroy");
    // The scene gives the layer by name, "Water", and the object holds its number from
    // physics.json.
    EXPECT_EQ(holder->layer(), 4);
    EXPECT_EQ(holder->transform()->localPosition(), Vector3(1, 2, 3));
    // Compared with a tolerance, as the conversion between angles and a rotation works in floats.
    EXPECT_NEAR(holder->transform()->localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(holder->transform()->localScale(), Vector3(2, 2, 2));

    auto* e = holder->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->small, -12);
    // This is 2^53 + 1, the first whole number a double cannot hold. Had the loader gone through a
    // double, the field would read 9007199254740992.
    EXPECT_EQ(e->big, 9007199254740993LL) << "64-bit integers are exact";
    EXPECT_FLOAT_EQ(e->single, 0.25f);
    EXPECT_DOUBLE_EQ(e->precise, 0.1);
    EXPECT_EQ(e->text, "hello");
    EXPECT_EQ(e->mood, Mood::Tired);
    EXPECT_EQ(e->offset, Vector3(1, 0, -1));
    // The file gives turn as three angles in degrees, though the field is a quaternion, so the
    // check converts it back to angles.
    EXPECT_NEAR(Math::EulerAngles(e->turn).y, 180.0f, 1e-3f);
    // "#FF800080" is read as red, green, blue, alpha. The green and alpha bytes are both
    // hexadecimal 80, which is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(e->tint.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(e->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(e->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(e->hiddenValue(), 4) << "private fields load too";

    GameObject* other = game.Find("Other");
    EXPECT_EQ(e->target.Get(), other);
    EXPECT_EQ(e->point.Get(), other->transform()->Find("Child"));
    EXPECT_EQ(e->sibling.Get(), other->GetComponent<Everything>());
    ASSERT_EQ(e->points.size(), 2u);
    // The list holds a reference to the component's own object, so an object can be named from
    // inside its own entry.
    EXPECT_EQ(e->points[0].Get(), holder->transform());

    ASSERT_TRUE(e->coinPrefab);
    GameObject* coinTemplate = e->coinPrefab.Get();
    // A Ref to a prefab gives the template itself: a loaded object that is never active and whose
    // Awake has not run. Code reads its fields or copies it.
    EXPECT_TRUE(coinTemplate->isTemplate());
    EXPECT_FALSE(coinTemplate->activeInHierarchy());
    EXPECT_EQ(coinTemplate->GetComponent<Everything>()->small, 5) << "a template's fields can be read";
    EXPECT_EQ(coinTemplate->GetComponent<Everything>()->awakes, 0) << "templates are inert";
    // The template carries the tag "Coin" as well. PlacedCoin sets no tag in the scene, so it has
    // this one from the prefab.
    EXPECT_EQ(FindWithTag("Coin")->name(), "PlacedCoin") << "templates are not found";

    GameObject* placed = game.Find("PlacedCoin");
    auto* placedCoin = placed->GetComponent<Everything>();
    EXPECT_EQ(placedCoin->small, 6) << "the instance overrides the nested prefab's field";
    // In the prefab "@" is its own root and "@Mesh" a child of that root. Each placed instance
    // must point at its own parts; a reference left on the template would point at an inert
    // object.
    EXPECT_EQ(placedCoin->target.Get(), placed) << "references inside the prefab follow the instance";
    EXPECT_EQ(placedCoin->point.Get(), placed->transform()->Find("Mesh"));
    // The scene entry says nothing of the layer, so the prefab's 9 stays, while the position on
    // the next line comes from the scene.
    EXPECT_EQ(placed->layer(), 9);
    EXPECT_EQ(placed->transform()->localPosition(), Vector3(5, 0, 0));

    // Copying at run time must move inner references just as loading does. The template's count is
    // 0, so a count of 1 means Awake ran once, before Instantiate returned.
    GameObject* copy = Instantiate(*coinTemplate);
    EXPECT_EQ(copy->GetComponent<Everything>()->target.Get(), copy);
    EXPECT_EQ(copy->GetComponent<Everything>()->awakes, 1);

    GameObject* sleeper = FindObjectOfType<Everything>(true)->gameObject();
    (void)sleeper;
    std::vector<Everything*> all;
    FindObjectsOfType(all, true);
    // The five are on Holder, Other, PlacedCoin, Sleeper and the copy made above. Sleeper counts
    // because true takes in inactive objects. The template is left out, and a sixth would mean
    // that PlacedCoin got a second component.
    EXPECT_EQ(all.size(), 5u);
}

// One broken file and the error it must give. The other files stay as LoaderTest wrote them.
struct BrokenCase {
    // Also becomes the test's name, so it must be unique in the table and made of letters, digits
    // and underscores.
    const char* name;
    const char* file;   // which file is broken
    const char* text;
    const char* error;  // expected error line (prefix)
};
// Makes googletest show the case by name; without it the parameter would be printed as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// LoaderTest is already a googletest Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class BrokenData : public LoaderTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenData, GivesOneClearErrorAndRefusesTheFile) {
    const BrokenCase& param = GetParam();
    // Must come before the harness is built. When the broken file is the coin prefab, main.json is
    // still the valid kScene, which reaches the prefab by a field and by a placed object. The
    // fault must still be logged once.
    data.Write(param.file, param.text);
    GameHarness game({.assetRoot = data.root()});
    EXPECT_FALSE(game.LoadScene("main"));
    ASSERT_EQ(game.log().lines().size(), 1u) << param.name << ": " << ::testing::PrintToString(game.log().lines());
    // A prefix test, so an expected text may stop early, as "unexpected end" does in the first
    // case.
    EXPECT_EQ(game.log().lines().front().rfind(std::string("error: ") + param.error, 0), 0u)
        << param.name << ": " << game.log().lines().front();
    std::vector<GameObject*> none;
    FindGameObjectsWithTag("Coin", none);
    EXPECT_TRUE(none.empty()) << "nothing of a refused file is left";
    // Passing true also finds inactive objects, so a half-built object left switched off would be
    // caught.
    EXPECT_EQ(FindObjectOfType<Everything>(true), nullptr);
}

// Number faults are found at two levels. 1e400 fits no double, so the parser refuses it and the
// message names no field. 1e39 is a valid double but is above the largest float, about 3.4e38, so
// the error comes from the field and names Everything.single. In the same way 1e-50 is a valid
// double that would become 0 as a float. 3000000000 is whole but above the int32 limit of
// 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenData,
    ::testing::Values(
        BrokenCase{"truncated", "scenes/main.json", "{\n \"objects\": [\n  { \"name\": \"A\"", "scenes/main.json:3: unexpected end"},
        BrokenCase{"bad_token", "scenes/main.json", "{\n \"objects\": [ @ ]\n}", "scenes/main.json:2: unexpected character '@'"},
        BrokenCase{"unknown_component", "scenes/main.json",
                   "{\"objects\": [\n{\"name\": \"A\", \"components\": [\n{\"type\": \"Nope\"}]}]}",
                   "scenes/main.json:3: unknown component \"Nope\""},
        BrokenCase{"unknown_field", "scenes/main.json",
                   "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Everything\",\n\"nope\": 1}]}]}",
                   "scenes/main.json:2: Everything.nope: unknown field"},
        BrokenCase{"wrong_type", "scenes/main.json",
                   "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Everything\",\n\n\"small\": \"five\"}]}]}",
                   "scenes/main.json:3: Everything.small: expected a number, found a string"},
        BrokenCase{"fraction_for_int", "scenes/main.json",
                   "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Everything\", \"small\": 1.5}]}]}",
                   "scenes/main.json:1: Everything.small: expected a whole number"},
        BrokenCase{"int_out_of_range", "scenes/main.json",
                   "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Everything\", \"small\": 3000000000}]}]}",
                   "scenes/main.json:1: Everything.small: 3000000000 is out of range"},
        BrokenCase{"bad_enum", "scenes/main.json",
                   "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Everything\", \"mood\": \"Happy\"}]}]}",
                   "scenes/main.json:1: Everything.mood: \"Happy\" is not one of Calm, Angry, Tired"},
        BrokenCase{"missing_reference", "scenes/main.json",
                   "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Everything\",\n\"target\": \"@Ghost\"}]}]}",
                   "scenes/main.json:2: Everything.target: no object at \"@Ghost\""},
        BrokenCase{"missing_prefab", "scenes/main.json",
                   "{\"objects\": [\n{\"prefab\": \"items/ghost\"}]}",
                   "scenes/main.json:2: prefab \"items/ghost\" cannot be read: prefabs/items/ghost.json: no such file"},
        BrokenCase{"missing_prefab_in_a_field", "scenes/main.json",
                   "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Everything\",\n\"coinPrefab\": \"prefab:items/ghost\"}]}]}",
                   "scenes/main.json:2: Everything.coinPrefab: prefab \"items/ghost\" cannot be read: prefabs/items/ghost.json: no such file"},
        BrokenCase{"prefab_climbs_out", "scenes/main.json", "{\"objects\": [\n{\"prefab\": \"../../outside\"}]}",
                   "scenes/main.json:2: prefab \"../../outside\": \"..\" leads out of the data folder"},
        BrokenCase{"prefab_absolute", "scenes/main.json", "{\"objects\": [\n{\"prefab\": \"/etc/passwd\"}]}",
                   "scenes/main.json:2: prefab \"/etc/passwd\": an absolute path leaves the data folder"},
        BrokenCase{"asset_climbs_out", "scenes/main.json",
                   "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"PaletteUser\",\n\"palette\": \"palettes/../../../secret.json\"}]}]}",
                   "scenes/main.json:2: PaletteUser.palette: cannot load \"palettes/../../../secret.json\": \"..\" leads out"},
        BrokenCase{"infinite_number", "scenes/main.json",
                   "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Everything\",\n\"precise\": 1e400}]}]}",
                   "scenes/main.json:2: number 1e400 is too large"},
        BrokenCase{"number_rounds_to_zero", "scenes/main.json",
                   "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Everything\",\n\"single\": 1e-400}]}]}",
                   "scenes/main.json:2: number 1e-400 is too small"},
        BrokenCase{"float_overflows", "scenes/main.json",
                   "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Everything\",\n\"single\": 1e39}]}]}",
                   "scenes/main.json:2: Everything.single: the number 1e39 does not fit a float"},
        BrokenCase{"float_rounds_to_zero", "scenes/main.json",
                   "{\"objects\": [{\"name\": \"A\",\n\"scale\": [1, 1e-50, 1]}]}",
                   "scenes/main.json:2: scale: the number 1e-50 does not fit a float"},
        BrokenCase{"colour_overflows", "scenes/main.json",
                   "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Everything\",\n\"tint\": [1, 1, 1e300]}]}]}",
                   "scenes/main.json:2: Everything.tint: the number 1e300 does not fit a float"},
        BrokenCase{"name_not_utf8", "scenes/main.json", "{\"objects\": [\n{\"name\": \"A\xff\"}]}",
                   "scenes/main.json:2: invalid UTF-8 inside a string"},
        BrokenCase{"text_not_utf8", "prefabs/items/coin.json", "{\"name\": \"Coin\", \"components\": [{\"type\": \"Everything\",\n\"text\": \"\xc3(\"}]}",
                   "prefabs/items/coin.json:2: invalid UTF-8 inside a string"},
        BrokenCase{"broken_nested_prefab", "prefabs/items/coin.json", "{\"name\": \"Coin\",\n\"colour\": 1}",
                   "prefabs/items/coin.json:2: unknown key \"colour\""},
        BrokenCase{"prefab_cycle", "prefabs/items/coin.json",
                   "{\"name\": \"Coin\", \"children\": [\n{\"prefab\": \"items/coin\"}]}",
                   "prefabs/items/coin.json:2: prefab reference cycle: items/coin -> items/coin"},
        BrokenCase{"bad_layer", "scenes/main.json", "{\"objects\": [{\"name\": \"A\",\n\"layer\": 40}]}",
                   "scenes/main.json:2: \"layer\" must be a layer name or a number from 0 to 31"}),
    [](const ::testing::TestParamInfo<BrokenCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(LoaderTest, PrefabCycleThroughASecondFileIsCaught) {
    data.Write("prefabs/items/box.json", "{\"name\": \"Box\", \"children\": [\n{\"prefab\": \"items/coin\"}]}");
    data.Write("prefabs/items/coin.json", "{\"name\": \"Coin\", \"children\": [\n{\"prefab\": \"items/box\"}]}");
    GameHarness game({.assetRoot = data.root()});
    std::vector<std::string> errors;
    // Asks the library directly, without a scene, so the error comes back in the vector and has no
    // "error: " before it.
    EXPECT_EQ(game.engine().scenes().prefabs().Get("items/coin", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "prefabs/items/box.json:2: prefab reference cycle: items/coin -> items/box -> items/coin");
}

// Loading a scene stops at a broken file, while the check goes on and reports them together. None
// of the three broken files is used by main.json, so an ordinary load of that scene would not show
// them.
TEST_F(LoaderTest, DataCheckListsEveryErrorOfEveryFile) {
    data.Write("scenes/second.json", "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Nope\"}]}]}");
    data.Write("prefabs/items/bad.json", "{\"name\": 3}");
    data.Write("materials/red.json", "{ broken");
    GameHarness game({.assetRoot = data.root()});
    const std::vector<std::string> errors = DataCheck::Run(data.root());
    ASSERT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);
    // After the opening brace a quoted key or a closing brace must follow, and "broken" has no
    // quotes. The expected errors are in order of path: materials, prefabs, scenes.
    EXPECT_EQ(errors[0], "materials/red.json:1: expected a quoted key");
    EXPECT_EQ(errors[1], "prefabs/items/bad.json:1: \"name\" must be a string");
    EXPECT_EQ(errors[2], "scenes/second.json:1: unknown component \"Nope\"");
}

// Adds two small scenes of SceneWatcher objects and a journal of their calls, for tests of
// changing from one scene to the other.
class ScenesTest : public LoaderTest {
protected:
    void SetUp() override {
        // The base must run first. It writes its own index.json and second.json, and would
        // otherwise overwrite the ones written below.
        LoaderTest::SetUp();
        data.Write("scenes/index.json", R"({"scenes": ["first", "second"]})");
        data.Write("scenes/first.json", R"({"objects": [
            {"name": "Keeper", "components": [{"type": "SceneWatcher", "value": 1}]},
            {"name": "Old", "components": [{"type": "SceneWatcher"}]}]})");
        data.Write("scenes/second.json", R"({"objects": [
            {"name": "New", "components": [{"type": "SceneWatcher"}]}]})");
        SceneWatcher::journal = &journal;
    }
    // The journal vector dies with this fixture, so the static pointer is cleared for the tests
    // that follow. A harness local to a test body is already gone by now, so watchers destroyed
    // with it still had a live vector to write to.
    void TearDown() override { SceneWatcher::journal = nullptr; }
    std::vector<std::string> journal;
};

TEST_F(ScenesTest, AsyncLoadReplacesSceneObjectsAndKeepsPersistentOnes) {
    GameHarness game({.assetRoot = data.root()});
    ASSERT_TRUE(game.LoadScene("first"));
    auto* keeper = game.Find("Keeper")->GetComponent<SceneWatcher>();
    DontDestroyOnLoad(keeper->gameObject());
    // Lets the first scene's Start calls happen now. Left until later, they would land in the
    // journal after it is cleared and spoil the expected order.
    game.Step();
    // The file gives Keeper the value 1. Finding 42 after the change proves that this same
    // component lived on and was not loaded again.
    keeper->value = 42;
    // A Ref turns false once its object is destroyed, so it can be tested after the scene change,
    // when a plain pointer would dangle.
    Ref<GameObject> old(game.Find("Old"));

    int loadedCalls = 0;
    // Runs while the load completes, when the old objects are gone and the new ones can be found.
    // The lambda captures locals by reference, so they must outlive the steps below.
    game.engine().scenes().AddSceneLoaded([&](const std::string& name, int index) {
        ++loadedCalls;
        EXPECT_EQ(name, "second");
        EXPECT_EQ(index, 1);
        EXPECT_FALSE(old) << "the old scene is gone before the callback";
        EXPECT_NE(game.Find("New"), nullptr);
        journal.push_back("sceneLoaded");
    });
    journal.clear();
    // Index 1 is "second" in the index.json of this fixture. The call only begins the load;
    // stepping the game moves it on.
    auto operation = game.engine().scenes().LoadSceneAsync(1);
    EXPECT_FALSE(operation->isDone());
    game.Step();
    EXPECT_FALSE(operation->isDone()) << "completes on a later frame";
    // Until the load completes the old scene stays whole, so the game is not left without objects
    // in between.
    EXPECT_TRUE(old);
    ASSERT_TRUE(game.StepUntil([&] { return operation->isDone(); }, 5));
    EXPECT_EQ(loadedCalls, 1);
    // One more frame, so that New has had its Start before the journal is compared.
    game.Step();
    // Old is destroyed before New wakes, and the callback comes between New's Awake and its Start.
    // Code in a scene-loaded callback can therefore set things up that Start reads. Keeper does
    // not appear, as it is neither destroyed nor woken again.
    EXPECT_EQ(journal, (std::vector<std::string>{"OnDestroy Old", "Awake New", "sceneLoaded", "Start New"}));
    EXPECT_EQ(game.Find("Keeper")->GetComponent<SceneWatcher>()->value, 42);
    EXPECT_EQ(game.engine().scenes().activeSceneName(), "second");
}

TEST_F(ScenesTest, FailedLoadKeepsTheCurrentScene) {
    data.Write("scenes/second.json", "{\"objects\": [{\"name\": \"New\", \"components\": [{\"type\": \"Nope\"}]}]}");
    GameHarness game({.assetRoot = data.root()});
    ASSERT_TRUE(game.LoadScene("first"));
    auto operation = game.engine().scenes().LoadSceneAsync(1);
    // A failed load still finishes: isDone() turns true along with failed(), so a caller that
    // waits for isDone() does not wait forever and must then ask failed().
    ASSERT_TRUE(game.StepUntil([&] { return operation->isDone(); }, 5));
    EXPECT_TRUE(operation->failed());
    // The old scene may be removed only after the new one has been read without errors. Removing
    // it first would leave nothing to keep here.
    EXPECT_NE(game.Find("Old"), nullptr);
    EXPECT_EQ(game.Find("New"), nullptr);
}

}  // namespace
}  // namespace brakmoor

namespace brakmoor {
namespace {

// A stand-alone asset type for these tests. Its name holds whatever the registered loader puts
// there, which shows what path the loader was given.
struct Palette {
    std::string name;
};

// The asset_climbs_out case above already uses this component, though the class comes later in the
// file: data files find components by registered name at run time, not by order of declaration.
class PaletteUser : public Component {
    BRAKMOOR_REFLECT(PaletteUser)
public:
    Asset<Palette> palette;
};
BRAKMOOR_COMPONENT(PaletteUser, BRAKMOOR_FIELD(palette))

TEST_F(LoaderTest, AssetFieldsLoadThroughTheirModulesLoaderOncePerPath) {
    int loads = 0;
    // A loader reports failure by returning a null pointer and filling in error. The text it sets
    // becomes the end of the logged message checked at the bottom of this test.
    AssetLibrary::RegisterLoader<Palette>([&loads](const std::string& path, std::string& error) {
        ++loads;
        if (path == "palettes/missing.json") {
            error = "no such palette";
            return std::shared_ptr<Palette>();
        }
        return std::make_shared<Palette>(Palette{path});
    });
    data.Write("scenes/main.json", R"({"objects": [
        {"name": "A", "components": [{"type": "PaletteUser", "palette": "palettes/warm.json"}]},
        {"name": "B", "components": [{"type": "PaletteUser", "palette": "palettes/warm.json"}]}]})");
    {
        // Lives in its own block, so this engine is gone before main.json is replaced and a second
        // one is built.
        GameHarness game({.assetRoot = data.root()});
        ASSERT_TRUE(game.LoadScene("main"));
        auto* a = game.Find("A")->GetComponent<PaletteUser>();
        auto* b = game.Find("B")->GetComponent<PaletteUser>();
        ASSERT_TRUE(a->palette);
        EXPECT_EQ(a->palette->name, "palettes/warm.json");
        EXPECT_EQ(a->palette.get(), b->palette.get()) << "shared";
        // Two components name the same path, but the loader runs once and both hold the same
        // object.
        EXPECT_EQ(loads, 1);
        // A copy made at run time shares the asset too and does not duplicate it.
        EXPECT_EQ(Instantiate(*a->gameObject())->GetComponent<PaletteUser>()->palette.get(), a->palette.get());
    }
    data.Write("scenes/main.json", R"({"objects": [
        {"name": "A", "components": [{"type": "PaletteUser",
          "palette": "palettes/missing.json"}]}]})");
    GameHarness game({.assetRoot = data.root()});
    EXPECT_FALSE(game.LoadScene("main"));
    ASSERT_EQ(game.log().lines().size(), 1u);
    EXPECT_EQ(game.log().lines()[0],
              "error: scenes/main.json:3: PaletteUser.palette: cannot load \"palettes/missing.json\": no such palette");
}

TEST_F(LoaderTest, EachEngineCachesTheAssetsOfItsOwnRoot) {
    AssetLibrary::RegisterLoader<Palette>([](const std::string& path, std::string&) {
        // Puts the root of the current engine into the name, so the result tells which engine it
        // was loaded for. No palette file is read, so neither folder needs one.
        return std::make_shared<Palette>(Palette{Engine::Instance().assetRoot() + "/" + path});
    });
    TempData other;
    // Declared outside the block so that the first palette outlives its engine. If it were freed,
    // the second could be given the same address and the pointer comparison at the end would mean
    // nothing.
    std::shared_ptr<Palette> first;
    {
        GameHarness game({.assetRoot = data.root()});
        std::string error;
        first = AssetLibrary::Load<Palette>("palettes/warm.json", error);
        ASSERT_TRUE(first) << error;
        EXPECT_EQ(first->name, data.root() + "/palettes/warm.json");
    }
    GameHarness game({.assetRoot = other.root()});
    std::string error;
    auto second = AssetLibrary::Load<Palette>("palettes/warm.json", error);
    ASSERT_TRUE(second) << error;
    // The path is the same text in both loads. A cache kept by path alone across engines would
    // hand back the first palette, with the first root in its name.
    EXPECT_EQ(second->name, other.root() + "/palettes/warm.json") << "not the first root's palette";
    EXPECT_NE(second.get(), first.get());
}

TEST(Log, ContextObjectNameIsShown) {
    GameHarness game;
    GameObject* object = GameObject::Create("Boss");
    Log::WarningFor(object, "herer {}", 3);
    Log::Info("plain {}", "line");
    ASSERT_EQ(game.log().lines().size(), 2u);
    // WarningFor puts the level and then the object's name in brackets before the text, while the
    // Info line below has neither.
    EXPECT_EQ(game.log().lines()[0], "warning: [Boss] herer 3");
    EXPECT_EQ(game.log().lines()[1], "plain line");
}

}  // namespace
}  // namespace brakmoor
