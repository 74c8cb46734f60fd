// A run recorded in the process replays with every checkpoint as recorded; one value
// changed at a frame in the middle of a replay is reported at the next checkpoint after
// it, not at the one before.

#include "app/bot/autoplay_bot.h"
#include "app/run/run_recorder.h"
#include "app/run/run_replay.h"
#include "engine/core/random.h"
#include "game/autoplay_view/play_view.h"
#include "game/autoplay_view/play_view_publisher.h"
#include "game/core/game_play_manager.h"
#include "game/player/player.h"
#include "tests/support/menu_start.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace brakmoor {
namespace {

constexpr int64_t kFrames = 3 * RunRecorder::kCheckpointFrames;

class Checkpoints : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempData;
        MenuStart start(folder_->root() + "/recorded.db");
        ASSERT_TRUE(start.ReachMenu());
        RunRecorder recorder(RunRecorder::HeaderNow(1, start.store()), BRAKMOOR_TEST_ASSETS, "", RunRecorder::kRunCapacity);
        PlayViewPublisher publisher;
        PlayView view;
        AutoplayBot bot(1);
        for (int64_t frame = 1; frame <= kFrames; ++frame) {
            recorder.BeginFrame(start.game().frameTime());
            start.game().Step();
            publisher.Publish(view);
            bot.Step(view);
            recorder.EndFrame(view, {});
        }
        ASSERT_TRUE(view.runOn) << "the bot started a run";
        std::string error;
        ASSERT_TRUE(recorder.Write(Path(), {}, error)) << error;
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    static std::string Path() { return folder_->root() + "/run.brec"; }

    // Replays the recording on a fresh store of the same contents, calling change once
    // before the given frame; returns the frame the replay left the recording at (0: never).
    int64_t Replay(int64_t changeAt, const std::function<void()>& change) {
        RunReplay replay;
        std::string error;
        EXPECT_TRUE(replay.Load(Path(), error)) << error;
        // A store of its own each time: the one of the recording's start, empty.
        MenuStart start(own.root() + "/replayed-" + std::to_string(++replays) + ".db");
        EXPECT_TRUE(start.ReachMenu());
        replay.Start(true);
        for (int64_t frame = 1; frame <= kFrames; ++frame) {
            replay.BeginFrame(start.game().frameTime());
            if (frame == changeAt) change();
            start.game().Step();
            replay.EndFrame();
        }
        return replay.divergedAt();
    }

    TempData own;
    int replays = 0;
    static inline TempData* folder_ = nullptr;
};

TEST_F(Checkpoints, AReplayMeetsEveryCheckpoint) { EXPECT_EQ(Replay(0, [] {}), 0); }

struct Change {
    const char* name;
    std::function<void()> apply;
};

TEST_F(Checkpoints, AValueChangedAtAFrameIsReportedAtTheNextCheckpoint) {
    const Change changes[] = {
        {"one hit point off the soldier", [] { GamePlayManager::Instance()->GetPlayer()->hitPoints -= 1; }},
        {"one number drawn from the random source", [] { Random::NextBits(); }},
    };
    const int64_t changeAt = RunRecorder::kCheckpointFrames + 100;
    for (const Change& change : changes) {
        EXPECT_EQ(Replay(changeAt, change.apply), 2 * RunRecorder::kCheckpointFrames) << change.name;
    }
}

}  // namespace
}  // namespace brakmoor
