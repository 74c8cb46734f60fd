// Reads of the preference store, saves once SQLite has its block (a reserved key's first
// one too), and small BigInt arithmetic during play touch no heap.
#include "engine/core/big_int.h"
#include "engine/platform/store/prefs.h"
#include "engine/platform/store/sqlite_arena.h"
#include "tests/support/counting_allocator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include <string>
#include <string_view>

BRAKMOOR_COUNT_ALLOCATIONS()

namespace brakmoor {
namespace {

// All three keys are set and saved before counting starts, so the counted loop meets only keys
// that exist or a key that is never stored.
TEST(PlatformAllocations, PrefsReadsAndOverwritesOfNumbersDoNotAllocate) {
    Prefs prefs;
    prefs.OpenInMemory();
    prefs.SetInt("com.brakmoor.game.PlayerLevel", 3);
    prefs.SetFloat("com.brakmoor.game.bossHealth", 0.5f);
    prefs.SetString("com.brakmoor.game.PlayerCredit", "200");
    prefs.Save();
    constexpr std::string_view level = "com.brakmoor.game.PlayerLevel";
    long sum = 0;
    AllocationCount count;
    for (int i = 0; i < 1000; ++i) {
        sum += prefs.GetInt(level, 0);
        sum += static_cast<long>(prefs.GetFloat("com.brakmoor.game.bossHealth", 1.0f));
        sum += prefs.HasKey("com.brakmoor.game.PlayerCredit") ? 1 : 0;
        // This key is never set, so each pass adds the fallback 1. At 42 characters it is too long
        // for the inline buffer of common std::string implementations, so a lookup that copied it
        // into a string would show up in the count.
        sum += prefs.GetInt("com.brakmoor.game.missing.key.that.is.long", 1);
        prefs.SetInt(level, i);  // an existing key: no new node, no new text
    }
    EXPECT_EQ(count.Stop(), 0);
    // Using the results keeps the reads from being dropped. The first pass reads 3, later ones
    // read the i stored just before (0 to 998), and the two lookups add 1 each: 3 + 498501 + 2000
    // = 500504, while 0.5f casts to 0.
    EXPECT_GT(sum, 0);
}

// The running total reaches about 6.2e20, past the int64 range, so the no-heap rule is checked on
// more than 64-bit values.
TEST(PlatformAllocations, BigIntArithmeticOnGameSizedValuesDoesNotAllocate) {
    const BigInt thousand(1000);
    AllocationCount count;
    BigInt total(0);
    for (int64_t i = 0; i < 1000; ++i) {
        BigInt value(i * 1234567891011LL);
        total += value * thousand;
        // The divisor is the constant 1000, so the result is present and can be dereferenced
        // unchecked. For i = 1 the remainder is 11.
        auto split = value.DivMod(thousand);
        total -= split->remainder;
    }
    EXPECT_EQ(count.Stop(), 0);
    EXPECT_GT(total.Sign(), 0);
}

// A store file of this test's own, beside the others of the run.
std::string StorePath(std::string_view name) {
    return (std::filesystem::temp_directory_path() /
            ("brakmoor-" + std::string(name) + "-" + std::to_string(::getpid()) + ".db"))
        .string();
}

// Saves until SQLite's statements, caches and lists are at their size.
void WarmSaves(Prefs& prefs) {
    for (int i = 0; i < 20; ++i) {
        prefs.SetInt("com.brakmoor.game.PlayerCredit", i);
        // A failed ASSERT only returns from this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(prefs.Save());
    }
}

void RemoveStore(const std::string& path) {
    std::filesystem::remove(path);
    // SQLite may leave a rollback journal beside the database. Removing a file that is not there
    // is no error.
    std::filesystem::remove(path + "-journal");
}

TEST(PlatformAllocations, SavesTakeNothingFromTheHeapOnceSqliteHasItsBlock) {
    ASSERT_TRUE(SqliteArena::Install());
    const std::string path = StorePath("arena");
    {
        // The scope closes this store before the file is opened again, so the last check reads
        // what was saved and not what this object holds.
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(path));
        ASSERT_NO_FATAL_FAILURE(WarmSaves(prefs));
        const SqliteArena::Stats before = SqliteArena::stats();
        AllocationCount count;
        for (int i = 0; i < 100; ++i) {
            // The values start at 1000, clear of the 0 to 19 written while warming up, so each
            // save has a changed number to write.
            prefs.SetInt("com.brakmoor.game.PlayerCredit", 1000 + i);
            prefs.Save();
        }
        EXPECT_EQ(count.Stop(), 0);
        const SqliteArena::Stats after = SqliteArena::stats();
        EXPECT_GT(after.served, before.served);  // SQLite did allocate, from the block
        EXPECT_EQ(after.fallbacks, before.fallbacks);
        EXPECT_EQ(prefs.GetInt("com.brakmoor.game.PlayerCredit", 0), 1099);
    }
    Prefs reopened;
    ASSERT_TRUE(reopened.Open(path));
    EXPECT_EQ(reopened.GetInt("com.brakmoor.game.PlayerCredit", 0), 1099);
    RemoveStore(path);
}

TEST(PlatformAllocations, AReservedKeysFirstSetAndSaveTakeNothingFromTheHeap) {
    ASSERT_TRUE(SqliteArena::Install());
    const std::string path = StorePath("reserve");
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(path));
        ASSERT_NO_FATAL_FAILURE(WarmSaves(prefs));
        // Reserving comes before the count starts, since any memory it needs is allowed. Only the
        // first set and the save must be free of the heap.
        prefs.Reserve("com.brakmoor.game.PlayerLevel", PrefType::Int);
        prefs.Reserve("com.brakmoor.game.bossHealth", PrefType::Float);
        prefs.Reserve("com.brakmoor.game.pauseTime", PrefType::Text);
        AllocationCount count;
        prefs.SetInt("com.brakmoor.game.PlayerLevel", 1);
        prefs.SetFloat("com.brakmoor.game.bossHealth", 0.25f);
        prefs.SetString("com.brakmoor.game.pauseTime", "2027-01-02 17:30:00 UTC");
        EXPECT_TRUE(prefs.Save());
        EXPECT_EQ(count.Stop(), 0);
    }
    Prefs reopened;
    ASSERT_TRUE(reopened.Open(path));
    EXPECT_EQ(reopened.GetInt("com.brakmoor.game.PlayerLevel", 0), 1);
    // 0.25 is exact in binary, so plain equality holds after the round trip. The fallback 1.0f
    // differs from it, so a lost key fails here.
    EXPECT_EQ(reopened.GetFloat("com.brakmoor.game.bossHealth", 1.0f), 0.25f);
    EXPECT_EQ(reopened.GetString("com.brakmoor.game.pauseTime"), "2027-01-02 17:30:00 UTC");
    RemoveStore(path);
}

}  // namespace
}  // namespace brakmoor
