// Reads of the preference store and small BigInt arithmetic during play touch no heap.
#include "engine/platform/big_int.h"
#include "engine/platform/prefs.h"
#include "tests/support/counting_allocator.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

BRAKMOOR_COUNT_ALLOCATIONS()

namespace brakmoor {
namespace {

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
        sum += prefs.GetInt("com.brakmoor.game.missing.key.that.is.long", 1);
        prefs.SetInt(level, i);  // an existing key: no new node, no new text
    }
    EXPECT_EQ(count.Stop(), 0);
    EXPECT_GT(sum, 0);
}

TEST(PlatformAllocations, BigIntArithmeticOnGameSizedValuesDoesNotAllocate) {
    const BigInt thousand(1000);
    AllocationCount count;
    BigInt total(0);
    for (int64_t i = 0; i < 1000; ++i) {
        BigInt value(i * 1234567891011LL);
        total += value * thousand;
        auto split = value.DivMod(thousand);
        total -= split->remainder;
    }
    EXPECT_EQ(count.Stop(), 0);
    EXPECT_GT(total.Sign(), 0);
}

}  // namespace
}  // namespace brakmoor
