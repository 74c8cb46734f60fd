/*
 * Checks that a formatted time carries its UTC offset and so reads back as the same instant,
 * whatever the local zone. ZoneScope sets the zone, then Format and Parse are run as a round trip
 * or compared with fixed texts. Further tables feed Parse malformed or impossible texts, which
 * must give no value.
 */
#include "engine/platform/date_time_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace brakmoor {
namespace {

// Switches the process's time zone for one test and puts the old one back.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        // Copied into a string, since setenv may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", zone, 1);
        // The C library may keep the old zone until tzset reads TZ again.
        tzset();
    }
    ~ZoneScope() {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            // An unset TZ means the system's default zone and an empty one means UTC, so the two
            // must not be mixed up.
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> previous_;
};

// POSIX rules need no zone database: Central Europe and New York with their DST switches,
// India's half-hour offset, and UTC.
class DateTimeTextZones : public ::testing::TestWithParam<const char*> {};

TEST_P(DateTimeTextZones, EveryInstantReadsBackExactly) {
    ZoneScope zone(GetParam());
    // 2024-10-27 00:00 UTC, across the night the clocks go back in Europe, then a year in 7-hour steps.
    const std::time_t start = 1729987200;
    // Quarter-hour steps over six hours give 24 instants on both sides of the change at 01:00 UTC,
    // including both passes through 02:00 to 02:59.
    for (std::time_t instant = start; instant < start + 6 * 3600; instant += 900) {
        const std::string text = DateTimeText::Format(instant);
        EXPECT_EQ(DateTimeText::Parse(text), instant) << text;
    }
    // The 13 extra seconds make the seconds field drift from step to step instead of staying at
    // 00.
    for (std::time_t instant = start; instant < start + 366 * 86400; instant += 7 * 3600 + 13) {
        const std::string text = DateTimeText::Format(instant);
        EXPECT_EQ(DateTimeText::Parse(text), instant) << text;
    }
}

// POSIX offsets count westwards, so CET-1 is one hour ahead of UTC and EST5 five hours behind.
INSTANTIATE_TEST_SUITE_P(Zones, DateTimeTextZones,
                         ::testing::Values("CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0", "IST-5:30", "UTC0"));

TEST(DateTimeText, TheRepeatedHourIsTwoDifferentTexts) {
    ZoneScope zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // 02:30 local happens twice on 2024-10-27: at 00:30 and 01:30 UTC.
    const std::string first = DateTimeText::Format(1729989000);
    // Exactly 3600 seconds after the first, so the local clock shows the same time and only the
    // offset tells them apart.
    const std::string second = DateTimeText::Format(1729992600);
    EXPECT_EQ(first, "2024-10-27 02:30:00 +0200");
    EXPECT_EQ(second, "2024-10-27 02:30:00 +0100");
}

// Both sides count whole seconds, so the parsed time must lie between the two clock readings, ends
// included.
TEST(DateTimeText, ReadsTheLocalTimeOfNow) {
    const std::time_t before = std::time(nullptr);
    const std::optional<std::time_t> now = DateTimeText::Parse(DateTimeText::Now());
    ASSERT_TRUE(now.has_value());
    EXPECT_GE(*now, before);
    EXPECT_LE(*now, std::time(nullptr));
}

class DateTimeTextRejects : public ::testing::TestWithParam<const char*> {};

TEST_P(DateTimeTextRejects, TextThatIsNoTime) { EXPECT_FALSE(DateTimeText::Parse(GetParam()).has_value()) << GetParam(); }

// Several entries keep the valid length of 25 characters, such as the one without a sign, so a
// length check alone would let them through.
INSTANTIATE_TEST_SUITE_P(Texts, DateTimeTextRejects,
                         ::testing::Values("", "2024-10-27 02:30:00", "2024-10-27T02:30:00 +0200",
                                           "2024-13-01 00:00:00 +0000", "2023-02-29 00:00:00 +0000",
                                           "2024-04-31 00:00:00 +0000", "2024-01-01 24:00:00 +0000",
                                           "2024-01-01 00:60:00 +0000", "2024-01-01 00:00:00 +2460",
                                           "2024-01-01 00:00:00 0000 ", "2024-1-01 00:00:00 +00000",
                                           "abcd-ef-gh ij:kl:mn +opqr", "2024-01-01 00:00:00 +0000\n"));

TEST(DateTimeText, AcceptsLeapDaysAndOffsetsOfBothSigns) {
    // The offset is subtracted to reach UTC: 13:00 +0100 and 07:00 -0500 are both 12:00 UTC.
    EXPECT_EQ(DateTimeText::Parse("2024-02-29 12:00:00 +0000"), 1709208000);
    EXPECT_EQ(DateTimeText::Parse("2024-02-29 13:00:00 +0100"), 1709208000);
    EXPECT_EQ(DateTimeText::Parse("2024-02-29 07:00:00 -0500"), 1709208000);
    // The epoch is a valid 0, distinct from the empty result of a failed parse.
    EXPECT_EQ(DateTimeText::Parse("1970-01-01 00:00:00 +0000"), 0);
}

}  // namespace
}  // namespace brakmoor
