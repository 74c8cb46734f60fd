// Looking at the game and touching it costs the heap nothing: over the menu, a run of the
// shipped game and its boss fight, publishing the view and the bot's steps allocate nothing.

#include "app/bot/autoplay_bot.h"
#include "engine/platform/app.h"
#include "game/autoplay_view/play_view.h"
#include "game/autoplay_view/play_view_publisher.h"
#include "tests/support/menu_start.h"
#include "tests/support/temp_data.h"

#include <gtest/gtest.h>

#include "tests/support/counting_allocator.h"

BRAKMOOR_COUNT_ALLOCATIONS()

namespace brakmoor {
namespace {

TEST(BotAllocations, PublishingAndPlayingAllocateNothing) {
    TempData folder;
    MenuStart start(folder.root() + "/prefs.db");
    ASSERT_TRUE(start.RunPreloader());
    ASSERT_TRUE(start.ReachMenu());
    PlayViewPublisher publisher;
    PlayView view;
    AutoplayBot bot(3);
    long allocations = 0;
    int running = 0;
    int boss = 0;
    for (int frame = 0; frame < 7000; ++frame) {
        start.game().Step();
        AllocationCount count;
        publisher.Publish(view);
        bot.Step(view);
        allocations += count.Stop();
        running += view.runOn;
        boss += view.bossFight && view.bossAreaCount > 0;
    }
    EXPECT_GT(running, 1000) << "the bot started a run";
    EXPECT_GT(boss, 0) << "the run reached its boss";
    EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace brakmoor
