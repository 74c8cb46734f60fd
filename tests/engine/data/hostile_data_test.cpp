// Data folders a hostile or careless hand made: special files in a file's place, paths
// that climb out, a broken scene list; the game and the data check refuse them alike.

#include "engine/core/scene_manager.h"
#include "engine/data/data_check.h"
#include "engine/data/data_path.h"
#include "engine/data/read_text_file.h"
#include "engine/data/scene_index.h"
#include "tests/support/game_harness.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace brakmoor {
namespace {

namespace fs = std::filesystem;

// A plain substring match: a caller may give only the start or middle of a message, and one
// matching line is enough. With no lines it is false.
bool Contains(const std::vector<std::string>& lines, std::string_view text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// One kind of bad file. The name becomes part of a test name, so it must be unique and hold only
// letters, digits and underscores; the reason is compared whole, not as a part.
struct SpecialFile {
    const char* name;
    // Called with the full path the data file should have. It creates the last name only, so the
    // folder above must exist first; SetUp sees to that.
    std::function<void(const std::string& path)> make;
    const char* reason;
};
// GoogleTest finds this by argument lookup, so it must stay in the struct's namespace. Without it
// a failing case would be shown as a dump of the struct's bytes.
void PrintTo(const SpecialFile& c, std::ostream* os) { *os << c.name; }

// An ASSERT_ macro returns from its function without a value on failure, so it may stand in these
// lambdas only because they return void.
const SpecialFile kSpecialFiles[] = {
    {"directory", [](const std::string& path) { fs::create_directories(path); }, "is a directory, not a file"},
    {"fifo", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
     "is not a regular file (a device, pipe or socket)"},
    {"link_to_dev_zero", [](const std::string& path) { fs::create_symlink("/dev/zero", path); },
     "is not a regular file (a device, pipe or socket)"},
    {"too_large",
     [](const std::string& path) {
         // The content is a good 16-byte JSON object followed by spaces, which JSON allows, so the
         // size alone is at fault: the file ends up 16 bytes past kMaxDataFileBytes.
         std::ofstream out(path, std::ios::binary);
         out << "{\"name\": \"Coin\"}" << std::string(kMaxDataFileBytes, ' ');
     },
     "is larger than the 4 MiB a data file may hold"},
    {"dangling_link", [](const std::string& path) { fs::create_symlink(path + ".nowhere", path); }, "no such file"},
    {"link_to_itself", [](const std::string& path) { fs::create_symlink(path, path); },
     "is a link that leads back to itself (a loop)"},
    {"two_links_in_a_loop",
     [](const std::string& path) {
         // The first argument is the target and the second the link to create. A target need not
         // exist yet, so coin.json can point to coin.json.other before that link is made to point
         // back.
         fs::create_symlink(path + ".other", path);
         fs::create_symlink(path, path + ".other");
     },
     "is a link that leads back to itself (a loop)"},
};

class SpecialDataFile : public ::testing::TestWithParam<SpecialFile> {
protected:
    // Builds a folder that is good but for one file: the scene list names main, main uses the
    // prefab items/coin, and coin.json is whatever the case makes.
    void SetUp() override {
        data.Write("scenes/index.json", R"({"scenes": ["main"]})");
        data.Write("scenes/main.json", "{\"objects\": [\n{\"prefab\": \"items/coin\"}]}");
        fs::create_directories(data.root() + "/prefabs/items");
        GetParam().make(data.root() + "/prefabs/items/coin.json");
    }
    TempData data;
};

// The reason is the bare text without a path; callers put the path in front, as the two tests
// below expect. The text must stay empty too, so no half-read content reaches a caller that
// overlooks the result.
TEST_P(SpecialDataFile, IsReadAsNothingAndRefusedWithItsOwnReason) {
    std::string text;
    std::string whyNot;
    // Only "not Ok" is asked for, since the kinds need not share one result: a dangling link leads
    // to nothing, a directory is there but is no file.
    EXPECT_NE(ReadDataFile(data.root() + "/prefabs/items/coin.json", text, whyNot), FileRead::Ok);
    EXPECT_EQ(whyNot, GetParam().reason);
    EXPECT_TRUE(text.empty());
}

TEST_P(SpecialDataFile, TheGameNamesTheReferringLine) {
    GameHarness game({.assetRoot = data.root()});
    EXPECT_FALSE(game.LoadScene("main"));
    // Exactly one line: a bad prefab must not set off further errors. The size is asserted, not
    // just expected, because front() on an empty list is undefined.
    ASSERT_EQ(game.log().lines().size(), 1u) << ::testing::PrintToString(game.log().lines());
    EXPECT_EQ(game.log().lines().front(), std::string("error: scenes/main.json:2: prefab \"items/coin\" cannot be read: "
                                                      "prefabs/items/coin.json: ") + GetParam().reason);
}

TEST_P(SpecialDataFile, TheCheckReportsTheFileItself) {
    GameHarness game({.assetRoot = data.root()});
    const std::vector<std::string> errors = DataCheck::Run(data.root());
    // The one reason that differs: opening a dangling link finds no file, while the check reports
    // the link that does exist. The std::string is needed, as comparing two char pointers would
    // compare addresses.
    const std::string reason = std::string(GetParam().reason) == "no such file" ? "is a link to nothing" : GetParam().reason;
    EXPECT_TRUE(Contains(errors, "prefabs/items/coin.json:0: " + reason)) << ::testing::PrintToString(errors);
}

// Runs each of the three tests above with each of the seven kinds, 21 tests in all, and ends each
// test's name with the name of its kind.
INSTANTIATE_TEST_SUITE_P(Kinds, SpecialDataFile, ::testing::ValuesIn(kSpecialFiles),
                         [](const ::testing::TestParamInfo<SpecialFile>& caseInfo) { return std::string(caseInfo.param.name); });

// Loops elsewhere in the folder than the files a scene names: the check lists each and
// goes on, never aborting.
TEST(DataCheckLinks, LoopsAnywhereInTheFolderAreErrorsNotAnAbort) {
    TempData data;
    // The list and its scene are good, so whatever the check reports must come from the links made
    // below.
    data.Write("scenes/index.json", R"({"scenes": ["main"]})");
    data.Write("scenes/main.json", R"({"objects": [{"name": "A"}]})");
    fs::create_directories(data.root() + "/prefabs/deep/er");
    // A relative target is resolved from the link's own folder, so this link points to itself.
    fs::create_symlink("loop.json", data.root() + "/prefabs/deep/er/loop.json");
    fs::create_symlink("..", data.root() + "/prefabs/deep/er/up");  // a folder loop, not followed
    // A loop of two: a.json leads to b.json, which leads back to a.json. Neither is in the scene
    // list, yet both must be reported.
    fs::create_symlink("b.json", data.root() + "/scenes/a.json");
    fs::create_symlink("a.json", data.root() + "/scenes/b.json");
    GameHarness game({.assetRoot = data.root()});
    const std::vector<std::string> errors = DataCheck::Run(data.root());
    EXPECT_TRUE(Contains(errors, "prefabs/deep/er/loop.json:0: is a link that leads back to itself (a loop)"))
        << ::testing::PrintToString(errors);
    EXPECT_TRUE(Contains(errors, "scenes/a.json:0: is a link that leads back to itself"));
    EXPECT_TRUE(Contains(errors, "scenes/b.json:0: is a link that leads back to itself"));
    // The count shows that the folder link "up" adds no error of its own and that no file under
    // prefabs/deep/er is met again through it.
    EXPECT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);
}

// A file of exactly kMaxDataFileBytes is still read; the too_large kind above covers the other
// side of the limit. The content is no JSON, which is no matter here: reading does not parse.
TEST(ReadDataFile, ReadsARegularFileWhole) {
    TempData data;
    const std::string path = data.Write("a.json", std::string(kMaxDataFileBytes, 'x'));
    std::string text;
    std::string whyNot;
    EXPECT_EQ(ReadDataFile(path, text, whyNot), FileRead::Ok) << whyNot;
    EXPECT_EQ(text.size(), kMaxDataFileBytes);
    // The strings of the successful read are used again, so the reason must be set anew by the
    // failing call and not added to older text.
    EXPECT_EQ(ReadDataFile(data.root() + "/none.json", text, whyNot), FileRead::Missing);
    EXPECT_EQ(whyNot, "no such file");
}

struct PathCase {
    const char* path;
    bool inside;
};

// Judge a path by its depth after each part. "a/b/../../c" goes 1, 2, 1, 0, 1 and stays inside;
// "a/../../x" goes 1, 0, -1 and is out, though it ends in a name again. A "." changes nothing.
// Empty, absolute and the backslash paths are refused as well.
TEST(DataPathInside, RefusesPathsThatLeaveTheFolder) {
    const PathCase cases[] = {
        {"items/coin", true},         {"a/../b", true},           {"./a", true},       {"a/b/../../c", true},
        {"..", false},                {"../x", false},            {"a/../../x", false}, {"/etc/passwd", false},
        {"a/./../../b", false},       {"", false},                {"\\\\server\\x", false}, {"a\\..\\..\\x", false},
    };
    for (const PathCase& c : cases) {
        std::string whyNot;
        EXPECT_EQ(DataPathInside(c.path, whyNot), c.inside) << c.path;
        // The reason and the result must agree: a refusal gives a reason, and an accepted path
        // leaves it empty.
        EXPECT_EQ(whyNot.empty(), c.inside) << c.path;
    }
}

// One broken scene list. The error need only be a part of the reported line, so a case may give
// just the start of a long message.
struct IndexCase {
    const char* name;
    const char* text;
    const char* error;
};
void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.name; }

class BrokenSceneIndex : public ::testing::TestWithParam<IndexCase> {
protected:
    // Only the list is broken. The files around it exist, so that a case fails for the reason it
    // names and not because something else is absent.
    void SetUp() override {
        data.Write("scenes/index.json", GetParam().text);
        data.Write("scenes/main.json", R"({"objects": []})");
        // The name "../outside" would reach this file from the scenes folder. As the file exists,
        // the refusal has to come from the path and not from a missing scene.
        data.Write("outside.json", R"({"objects": []})");
        // A directory with a scene's file name, for the case in which something is there but
        // cannot be read as a scene.
        fs::create_directories(data.root() + "/scenes/folder.json");
    }
    TempData data;
};

// The same text is looked for in the check's errors and in the game's log, so the two cannot drift
// apart in what they refuse or in how they say it.
TEST_P(BrokenSceneIndex, TheCheckAndTheGameRefuseItAlike) {
    GameHarness game({.assetRoot = data.root()});
    const std::vector<std::string> errors = DataCheck::Run(data.root());
    EXPECT_TRUE(Contains(errors, GetParam().error)) << ::testing::PrintToString(errors);
    // One fault drops the whole list: with "unknown_key" the scene main is listed and good, yet
    // the count is 0. So build index 0 has nothing to load either.
    EXPECT_EQ(game.engine().scenes().sceneCountInBuildSettings(), 0);
    EXPECT_TRUE(Contains(game.log().lines(), GetParam().error)) << ::testing::PrintToString(game.log().lines());
    EXPECT_FALSE(game.engine().scenes().LoadScene(0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSceneIndex,
    ::testing::Values(
        IndexCase{"missing_scene", "{\"scenes\": [\"main\",\n\"nope\"]}", "scenes/index.json:2: scene \"nope\": no file scenes/nope.json"},
        IndexCase{"wrong_type", "{\"scenes\": [\n7]}", "scenes/index.json:2: a scene name must be a string"},
        IndexCase{"list_is_text", "{\"scenes\": \"main\"}", "scenes/index.json:1: expected {\"scenes\": [names in build order]}"},
        IndexCase{"not_an_object", "[\"main\"]", "scenes/index.json:1: expected {\"scenes\""},
        IndexCase{"empty_list", "{\"scenes\": []}", "scenes/index.json:1: the scene list is empty"},
        IndexCase{"climbs_out", "{\"scenes\": [\n\"../outside\"]}", "scenes/index.json:2: scene \"../outside\": \"..\" leads out"},
        IndexCase{"absolute", "{\"scenes\": [\n\"/tmp/x\"]}", "scenes/index.json:2: scene \"/tmp/x\": an absolute path"},
        IndexCase{"listed_twice", "{\"scenes\": [\"main\",\n\"main\"]}", "scenes/index.json:2: scene \"main\" is listed twice"},
        IndexCase{"a_folder", "{\"scenes\": [\n\"folder\"]}", "scenes/index.json:2: scene \"folder\": scenes/folder.json is not a regular file"},
        IndexCase{"unknown_key", "{\"scenes\": [\"main\"],\n\"extra\": 1}", "scenes/index.json:2: unknown key \"extra\""},
        IndexCase{"not_json", "{\"scenes\": [\"main\"", "scenes/index.json:1: unexpected end of file"}),
    [](const ::testing::TestParamInfo<IndexCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST(SceneIndexFile, AMissingListIsACheckError) {
    TempData data;
    data.Write("scenes/main.json", R"({"objects": []})");
    GameHarness game({.assetRoot = data.root()});
    EXPECT_TRUE(Contains(DataCheck::Run(data.root()), "scenes/index.json:0: no such file"));
}

TEST(SceneIndexFile, WorldScenesInSubfoldersAndAnyOrderPass) {
    TempData data;
    // The order is not alphabetical on purpose: the build index is the place in this list counted
    // from 0, so worlds/desert is 2 although it sorts before worlds/forest.
    data.Write("scenes/index.json", R"({"scenes": ["startup", "worlds/forest", "worlds/desert", "showcase"]})");
    for (const char* name : {"startup", "worlds/forest", "worlds/desert", "showcase"}) {
        data.Write(SceneIndex::SceneFile(name), R"({"objects": []})");
    }
    GameHarness game({.assetRoot = data.root()});
    EXPECT_TRUE(DataCheck::Run(data.root()).empty());
    EXPECT_EQ(game.engine().scenes().sceneCountInBuildSettings(), 4);
    EXPECT_EQ(game.engine().scenes().BuildIndexOf("worlds/desert"), 2);
}

TEST(DataCheckOnce, APrefabErrorIsPrintedOnceHoweverManyFilesUseIt) {
    TempData data;
    data.Write("scenes/index.json", R"({"scenes": ["a", "b"]})");
    data.Write("scenes/a.json", "{\"objects\": [{\"prefab\": \"items/bad\"}]}");
    data.Write("scenes/b.json", "{\"objects\": [{\"prefab\": \"items/bad\"}, {\"prefab\": \"items/box\"}]}");
    // The prefab bad is reached four ways: from scene a, from scene b, from this prefab, and from
    // scene b through this prefab.
    data.Write("prefabs/items/box.json", "{\"name\": \"Box\", \"children\": [{\"prefab\": \"items/bad\"}]}");
    data.Write("prefabs/items/bad.json", "{\"name\": \"Bad\",\n\"colour\": 1}");
    GameHarness game({.assetRoot = data.root()});
    const std::vector<std::string> errors = DataCheck::Run(data.root());
    // Comparing the whole list proves both that the error appears once and that none of the files
    // using the prefab adds an error of its own.
    EXPECT_EQ(errors, std::vector<std::string>{"prefabs/items/bad.json:2: unknown key \"colour\" in an object"});
}

TEST(DataCheckTuning, ATunedPrefabPathThatClimbsOutIsRefused) {
    TempData data;
    data.Write("scenes/index.json", R"({"scenes": ["main"]})");
    data.Write("scenes/main.json", R"({"objects": []})");
    data.Write("tuning.json", "{\"prefabs\": {\n\"../../outside\": []}}");
    GameHarness game({.assetRoot = data.root()});
    EXPECT_EQ(DataCheck::Run(data.root()),
              std::vector<std::string>{"tuning.json:2: prefab \"../../outside\": \"..\" leads out of the data folder"});
}

TEST(DataCheckSettings, PhysicsSettingsTheCheckRefusesAreRefusedAtStart) {
    TempData data;
    data.Write("physics.json", "{\"layers\": [\"Default\"],\n\"ignoreCollisions\": [[\"Default\", \"Nope\"]]}");
    GameHarness game({.assetRoot = data.root()});
    const std::vector<std::string> atStart = DataCheck::CheckSettings(data.root());
    EXPECT_EQ(atStart, std::vector<std::string>{"physics.json:2: a collision pair names an unknown layer"});
    // Run is only searched for the message, since this folder has no scene list and the check
    // reports that as well. CheckSettings looks at less and can be compared whole.
    EXPECT_TRUE(Contains(DataCheck::Run(data.root()), atStart.front()));
    // The file has to go before a directory can take its name, and the gap between the two tests
    // the case of no settings file, which is no error.
    fs::remove(data.root() + "/physics.json");
    EXPECT_TRUE(DataCheck::CheckSettings(data.root()).empty()) << "no file: the defaults stand";
    fs::create_directories(data.root() + "/physics.json");
    EXPECT_EQ(DataCheck::CheckSettings(data.root()), std::vector<std::string>{"physics.json:0: is a directory, not a file"});
}

}  // namespace
}  // namespace brakmoor
