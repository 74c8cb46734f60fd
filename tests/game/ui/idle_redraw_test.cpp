// The shipped menu standing still redraws nothing: with reduced motion (no pulsing
// Start) every canvas of the start-up scene keeps its records and its draw list frame
// after frame; with the pulse, the pulsing button's quads are written again in place.

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "game/core/game_play_manager.h"
#include "game/ui/comfort_settings.h"
#include "tests/support/menu_start.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include <vector>

namespace brakmoor {
namespace {

struct Redraws {
    int recordings = 0, listBuilds = 0, graphicsWritten = 0;
};

Redraws Count() {
    std::vector<Canvas*> canvases;
    FindObjectsOfType(canvases, false);
    Redraws total;
    for (const Canvas* canvas : canvases) {
        total.recordings += canvas->records().recordings;
        total.listBuilds += canvas->records().listBuilds;
        total.graphicsWritten += canvas->records().graphicsWritten;
    }
    return total;
}

class IdleMenu : public testing::TestWithParam<bool> {};

TEST_P(IdleMenu, RedrawsNothingButWhatMoves) {
    const bool reduced = GetParam();
    TempData data;
    MenuStart start(data.root() + "/prefs.db");
    ASSERT_TRUE(start.ReachMenu());
    GamePlayManager* flow = GamePlayManager::Instance();
    ASSERT_NE(flow, nullptr);
    ASSERT_TRUE(start.game().StepUntil([&] { return flow->IsLevelReady(); }, 120));
    ComfortSettings::Instance()->Set(ComfortSettings::Option::ReducedMotion, reduced ? 1 : 0);
    start.game().Step(400);  // the screens have settled and the fade from the preloader is over

    const Redraws before = Count();
    start.game().Step(45);
    const Redraws after = Count();
    RecordProperty("graphicsWritten", after.graphicsWritten - before.graphicsWritten);
    EXPECT_EQ(after.recordings, before.recordings) << "no canvas walked afresh";
    if (reduced) {
        EXPECT_EQ(after.listBuilds, before.listBuilds) << "no draw list filled afresh";
        EXPECT_EQ(after.graphicsWritten, before.graphicsWritten) << "nothing moves, nothing is written";
    } else {
        // (A pulse that takes its label across a glyph atlas size fills the list afresh.)
        EXPECT_GT(after.graphicsWritten, before.graphicsWritten) << "the pulsing Start is written as it pulses";
    }
}

INSTANTIATE_TEST_SUITE_P(Motion, IdleMenu, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& param) { return param.param ? "Reduced" : "Full"; });

}  // namespace
}  // namespace brakmoor
