#include "app/run/heap_counter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>

namespace brakmoor {
namespace {

// Through a volatile pointer, so the compiler cannot drop a malloc and free pair.
void* volatile kept = nullptr;

void* CMalloc(std::size_t size) {
    kept = std::malloc(size);
    return kept;
}

TEST(HeapCounter, CountsTheCLibrariesMallocAsWellAsNew) {
    const int64_t before = HeapCounter::allocations();
    const int64_t liveBefore = HeapCounter::liveBytes();
    void* block = CMalloc(4000);
    EXPECT_EQ(HeapCounter::allocations(), before + 1);
    EXPECT_GE(HeapCounter::liveBytes(), liveBefore + 4000);
    auto value = std::make_unique<int>(7);
    EXPECT_EQ(HeapCounter::allocations(), before + 2);
    value.reset();
    std::free(block);
    EXPECT_EQ(HeapCounter::liveBytes(), liveBefore);
}

TEST(HeapCounter, ReallocCountsTheNewBlockAndAFailedOneKeepsTheOld) {
    const int64_t liveBefore = HeapCounter::liveBytes();
    void* block = CMalloc(16);
    const int64_t before = HeapCounter::allocations();
    block = std::realloc(block, 100000);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(HeapCounter::allocations(), before + 1);
    EXPECT_GE(HeapCounter::liveBytes(), liveBefore + 100000);
    const int64_t live = HeapCounter::liveBytes();
    kept = block;  // read back after the failed realloc, which leaves it the caller's
    EXPECT_EQ(std::realloc(block, static_cast<std::size_t>(-1) / 2), nullptr);
    EXPECT_EQ(HeapCounter::liveBytes(), live);
    std::free(kept);
    EXPECT_EQ(HeapCounter::liveBytes(), liveBefore);
}

TEST(HeapCounter, WhileTheDriverRunsItsOwnMallocIsItsButNewIsTheGames) {
    // Started before the drawing, so the thread's own set-up is nobody's question here.
    std::atomic<int> stage{0};
    std::thread other([&stage] {
        while (stage.load() != 1) std::this_thread::yield();
        std::free(CMalloc(64));
        stage.store(2);
    });
    const int64_t game = HeapCounter::allocations();
    const int64_t driver = HeapCounter::driverAllocations();
    HeapCounter::EnterDriver();
    void* own = CMalloc(64);
    auto asked = std::make_unique<int>(3);
    // Another thread's blocks are never the driver's because this one is drawing.
    stage.store(1);
    while (stage.load() != 2) std::this_thread::yield();
    HeapCounter::LeaveDriver();
    void* after = CMalloc(64);
    EXPECT_EQ(HeapCounter::driverAllocations(), driver + 1);
    EXPECT_EQ(HeapCounter::allocations(), game + 3);  // new, the other thread's, the one after
    other.join();
    std::free(own);
    std::free(after);
}

TEST(HeapCounter, PeakFollowsTheMostInUse) {
    void* block = CMalloc(1 << 20);
    const int64_t peak = HeapCounter::peakBytes();
    EXPECT_GE(peak, HeapCounter::liveBytes());
    std::free(block);
    EXPECT_EQ(HeapCounter::peakBytes(), peak);
}

}  // namespace
}  // namespace brakmoor
