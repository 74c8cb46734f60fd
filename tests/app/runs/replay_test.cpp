// Recording and replaying whole runs of the executable: a recorded run replays to the
// same report figures and the same final store; a recording of other data or another
// version is refused with exit 1 and one line naming what differs (and plays with
// --replay-anyway); a comment edit to the data is no difference; a damaged file is
// refused; the last runs are kept in the data folder and each replays to its figures.

#include "engine/input/input_recording.h"
#include "engine/platform/app.h"
#include "engine/platform/store/prefs.h"
#include "tests/app/runs/level_play.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace brakmoor {
namespace {

namespace fs = std::filesystem;

// The store as a replay must reach it: all but the wall-clock pause time and the window's place.
std::map<std::string, std::string> Comparable(std::map<std::string, std::string> store) {
    // The store came in by value, so erasing here leaves the caller's map whole. A key is matched
    // by its ending or by a part inside it, so whatever stands before ".PauseTime" or around
    // ".window." makes no difference.
    std::erase_if(store, [](const auto& entry) {
        const std::string& key = entry.first;
        return key.ends_with(".PauseTime") || key.find(".window.") != std::string::npos;
    });
    return store;
}

// A replay without --data-dir makes its fresh folder under the system's temporary one:
// the test's own folder stands in for it, so nothing is left behind.
GameRun Replay(const std::string& folder, const std::string& recording, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--headless", "--replay", recording};
    args.insert(args.end(), extra.begin(), extra.end());
    // The folder has to be there before the game starts, since TMPDIR points at it.
    // create_directories does nothing when it already exists, so one test can replay several times
    // with the same folder.
    fs::create_directories(folder + "/tmp");
    return RunGame(args, folder, {.environment = {"TMPDIR=" + folder + "/tmp"}});
}

// Plays the game once for the whole suite, with seed 3, and keeps the recording, the report and
// the store of that run. The tests read these shared files and write their copies and replays
// under their own folder, so they can run in any order.
class RecordedRun : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Must come first: Root() dereferences folder_, and the arguments below are built from it.
        folder_ = new TempData;
        // The run is to end by reaching level 2; the frame count, 3 * 2700 = 8100, bounds it if
        // the bot does not get there.
        const GameRun run = RunGame({"--headless", "--autoplay", "--seed", "3", "--data-dir", Root() + "/live",
                                     "--report", Root() + "/live.json", "--record", Root() + "/run.brec",
                                     "--until-level", "2", "--frames", std::to_string(3 * kMinute)},
                                    Root());
        ASSERT_EQ(run.exitCode, 0) << run.output;
    }
    static void TearDownTestSuite() {
        delete folder_;
        // Cleared so that a repeated suite in the same process starts from null and not from a
        // deleted folder.
        folder_ = nullptr;
    }
    static std::string Root() { return folder_->root(); }
    static std::string RecordingPath() { return Root() + "/run.brec"; }

    // gtest builds a new fixture object for each test, so this folder starts fresh each time,
    // while the static one below lasts for the suite.
    TempData own;
    static inline TempData* folder_ = nullptr;
};

TEST_F(RecordedRun, ReplaysToTheSameFiguresAndTheSameFinalStore) {
    const GameRun run = Replay(own.root(), RecordingPath(), {"--data-dir", own.root() + "/again", "--report", own.root() + "/again.json"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const RunReportFile live(Root() + "/live.json");
    const RunReportFile again(own.root() + "/again.json");
    ASSERT_TRUE(live.ok() && again.ok());
    // Shows that the recorded run really won a level; two runs in which nothing happened would
    // match as well.
    EXPECT_EQ(live.number("levels_won"), 1);
    EXPECT_EQ(again.outcome(), live.outcome());
    EXPECT_EQ(Comparable(ReadStore(own.root() + "/again")), Comparable(ReadStore(Root() + "/live")));
}

TEST_F(RecordedRun, WithoutADataFolderItReplaysInAFreshOne) {
    const GameRun run = Replay(own.root(), RecordingPath(), {"--frames", "600"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<fs::path> fresh;
    // Whatever the run left under TMPDIR is listed, not just names that fit, so a second folder or
    // a stray file fails the count below.
    for (const fs::directory_entry& entry : fs::directory_iterator(own.root() + "/tmp")) fresh.push_back(entry.path());
    // An assertion that stops the test, because fresh[0] is read next.
    ASSERT_EQ(fresh.size(), 1u) << "one fresh folder under TMPDIR";
    EXPECT_TRUE(fresh[0].filename().string().starts_with("brakmoor-replay-")) << fresh[0];
    EXPECT_TRUE(fs::exists(fresh[0] / Prefs::kFileName)) << "the replay's own store is in it";
}

TEST_F(RecordedRun, NeverReplaysOverAStoreThatIsThere) {
    const std::string data = own.root() + "/taken";
    fs::create_directories(data);
    fs::copy_file(Root() + "/live/prefs.db", data + "/prefs.db");
    // Read before the replay and compared whole afterwards, without Comparable: a refused replay
    // may not even move the pause time.
    const auto before = ReadStore(data);
    const GameRun run = Replay(own.root(), RecordingPath(), {"--data-dir", data});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("holds a store already"), std::string::npos) << run.output;
    EXPECT_EQ(ReadStore(data), before);
}

// The data folder copied, with one file changed as asked.
std::string CopyData(const std::string& to, const std::string& file, const std::string& from, const std::string& into) {
    fs::copy(BRAKMOOR_ASSET_ROOT, to, fs::copy_options::recursive);
    std::ifstream in(to + "/" + file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from << " in " << file;
    // Replaces the first match alone. The check above does not end the function, which returns a
    // value and so cannot use ASSERT, and replace() at npos would throw; hence the guard.
    if (at != std::string::npos) text.replace(at, from.size(), into);
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // caller starts the game on the folder.
    std::ofstream(to + "/" + file, std::ios::trunc) << text;
    return to;
}

TEST_F(RecordedRun, OtherDataIsRefusedWithOneLineButACommentIsNoDifference) {
    // The first brace is the one that opens the file. The inserted comment ends with a newline, so
    // the brace itself stays outside it.
    const std::string commented =
        CopyData(own.root() + "/commented", "prefabs/ui/gui.json", "{", "// a comment says nothing to the game\n{");
    const GameRun same = Replay(own.root(), RecordingPath(), {"--assets", commented, "--frames", "450"});
    EXPECT_EQ(same.exitCode, 0) << same.output;

    const std::string changed =
        CopyData(own.root() + "/changed", "prefabs/ui/gui.json", "HOLD A FINGER", "HOLD ONE FINGER");
    const GameRun refused = Replay(own.root(), RecordingPath(), {"--assets", changed});
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    EXPECT_NE(refused.output.find("made with other game data"), std::string::npos) << refused.output;
    // One newline means one line of output; a second message after the refusal would make it two.
    EXPECT_EQ(std::count(refused.output.begin(), refused.output.end(), '\n'), 1) << refused.output;

    const GameRun anyway = Replay(own.root(), RecordingPath(), {"--assets", changed, "--replay-anyway", "--frames", "450"});
    EXPECT_EQ(anyway.exitCode, 0) << anyway.output;
}

TEST_F(RecordedRun, ARecordingOfAnotherVersionIsRefusedUnlessAnyway) {
    Recording recording;
    std::string error;
    ASSERT_TRUE(ReadRecordingFile(RecordingPath(), recording, error)) << error;
    // Only the version changes. The items, frames and figures are written back as read, so the
    // refusal can come from nothing else and the forced replay can be held to the live run's
    // outcome.
    recording.header.version = "0.0.1-other";
    RecordingWriter writer(recording.header, 1u << 20);
    for (const RecordedItem& item : recording.items) writer.Add(item);
    const std::string other = own.root() + "/other.brec";
    ASSERT_TRUE(writer.WriteFile(other, recording.frames, recording.figures, error)) << error;

    const GameRun refused = Replay(own.root(), other);
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    EXPECT_NE(refused.output.find("the recording is of game version 0.0.1-other"), std::string::npos) << refused.output;
    const GameRun anyway = Replay(own.root(), other, {"--replay-anyway", "--report", own.root() + "/anyway.json"});
    EXPECT_EQ(anyway.exitCode, 0) << anyway.output;
    EXPECT_EQ(RunReportFile(own.root() + "/anyway.json").outcome(), RunReportFile(Root() + "/live.json").outcome())
        << "the same code plays it the same";
}

TEST_F(RecordedRun, ADamagedOrCutRecordingIsRefused) {
    std::ifstream in(RecordingPath(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string cut = own.root() + "/cut.brec";
    std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    std::string flipped = bytes;
    // Flipping one bit always changes the byte and keeps the length, so this file is damaged
    // without being cut short.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x10);
    const std::string damaged = own.root() + "/damaged.brec";
    std::ofstream(damaged, std::ios::binary) << flipped;
    // Each pair deduces to a string and a const char*, so both have one type although the two
    // words differ in length.
    for (const auto& [file, says] : {std::pair{cut, "truncated"}, std::pair{damaged, "damaged"}}) {
        const GameRun run = Replay(own.root(), file);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(says), std::string::npos) << run.output;
    }
}

// A log that cannot be opened reads as an empty string, so a search in it finds nothing and the
// calling test fails.
std::string ReadLog(const std::string& data) {
    std::ifstream in(data + "/brakmoor.log");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(KeptRuns, TheLastThreeRunsStayInTheDataFolderAndEachReplaysToItsFigures) {
    TempData folder;
    const std::string data = folder.root() + "/data";
    // A level where the soldier soon dies.
    ASSERT_NO_FATAL_FAILURE(PrepareLevel(folder.root(), data, 6));
    const RunReportFile run =
        Play(folder.root(), data, "four", {"--until-deaths", "5", "--frames", std::to_string(20 * kMinute)});
    ASSERT_TRUE(run.ok()) << run.error();
    // Fewer deaths would leave fewer finished runs, and the file checks below count on four of
    // them.
    ASSERT_EQ(run.number("deaths"), 5);
    // Four runs came back to the menu; the fifth stopped at its death.
    const std::string kept = data + "/recordings/";
    EXPECT_FALSE(fs::exists(kept + "run-4.brec"));
    int64_t lastFrames = 0;
    // Goes from the oldest kept run to the newest: the frame counts must rise from run-3 to run-1.
    for (const char* name : {"run-3.brec", "run-2.brec", "run-1.brec"}) {
        Recording recording;
        std::string error;
        ASSERT_TRUE(ReadRecordingFile(kept + name, recording, error)) << error;
        EXPECT_TRUE(recording.complete) << name;
        EXPECT_GT(recording.frames, lastFrames) << name << " is of a later run";
        lastFrames = recording.frames;
        // A replay refuses a folder that already holds a store, so each gets its own, such as
        // again-run-3.brec.
        const std::string again = folder.root() + "/again-" + name;
        const GameRun replay = Replay(folder.root(), kept + name, {"--data-dir", again});
        EXPECT_EQ(replay.exitCode, 0) << replay.output;
        EXPECT_NE(ReadLog(again).find("every checkpoint and figure as recorded"), std::string::npos) << name;
    }
}

// The regression recordings kept with the tests (scripts/record-regressions makes them
// again after a change that alters play): each replays to its recorded figures.
class RegressionRecording : public testing::TestWithParam<const char*> {};

TEST_P(RegressionRecording, ReachesItsRecordedFigures) {
    TempData folder;
    const std::string file = std::string(BRAKMOOR_REPLAYS) + "/" + GetParam() + ".brec";
    // Stops here with the path, so a missing recording is not mistaken for a replay that went
    // wrong.
    ASSERT_TRUE(fs::exists(file)) << file;
    const GameRun run = Replay(folder.root(), file, {"--data-dir", folder.root() + "/data"});
    EXPECT_EQ(run.exitCode, 0) << run.output << "\nafter a change that alters play, run scripts/record-regressions";
    EXPECT_NE(ReadLog(folder.root() + "/data").find("every checkpoint and figure as recorded"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Recordings, RegressionRecording, testing::Values("level-1-win", "death", "boss-lost-then-won"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             // gtest allows only letters, digits and underscores in these names,
                             // so "level-1-win" shows as "level_1_win". The change is made on a
                             // copy; the parameter keeps its hyphens for the file name.
                             std::string name = param.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace brakmoor
