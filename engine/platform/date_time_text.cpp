/*
 * Turns an instant into local time text with its UTC offset, and such text back into the instant.
 * Format takes the offset from the system's time zone data, while Parse relies only on the offset
 * written in the text, so the reader's own time zone does not matter. Parse checks in stages:
 * length, separators, digits, then ranges.
 */
#include "engine/platform/date_time_text.h"

#include <fmt/format.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>

namespace brakmoor {
namespace {

// Reads exactly `count` digits at `pos`.
bool ReadDigits(std::string_view text, std::size_t pos, std::size_t count, int& out) {
    if (pos + count > text.size()) return false;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    // Written only once all digits are valid, so a failed read leaves out untouched.
    out = value;
    return true;
}

}  // namespace

std::string DateTimeText::Now() { return Format(std::time(nullptr)); }

std::string DateTimeText::Format(std::time_t instant) {
    std::tm local{};
    localtime_r(&instant, &local);
    const long offset = local.tm_gmtoff;
    // The sign is printed separately, so hours and minutes come from the magnitude: -12600 seconds
    // becomes "-0330".
    const long magnitude = std::labs(offset);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} {}{:02}{:02}", local.tm_year + 1900, local.tm_mon + 1,
                       local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, offset < 0 ? '-' : '+',
                       magnitude / 3600, magnitude % 3600 / 60);
}

std::optional<std::time_t> DateTimeText::Parse(std::string_view text) {
    // YYYY-MM-DD HH:MM:SS +HHMM
    constexpr std::size_t kLength = 25;
    if (text.size() != kLength) return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' || text[16] != ':' || text[19] != ' ') {
        return std::nullopt;
    }
    if (text[20] != '+' && text[20] != '-') return std::nullopt;
    int yearNumber, monthNumber, dayNumber, hour, minute, second, offsetHours, offsetMinutes;
    if (!ReadDigits(text, 0, 4, yearNumber) || !ReadDigits(text, 5, 2, monthNumber) ||
        !ReadDigits(text, 8, 2, dayNumber) || !ReadDigits(text, 11, 2, hour) || !ReadDigits(text, 14, 2, minute) || !ReadDigits(text, 17, 2, second) ||
        !ReadDigits(text, 21, 2, offsetHours) || !ReadDigits(text, 23, 2, offsetMinutes)) {
        return std::nullopt;
    }
    using namespace std::chrono;
    const year_month_day date{year{yearNumber}, month{static_cast<unsigned>(monthNumber)},
                              day{static_cast<unsigned>(dayNumber)}};
    // Rejects days the month does not have, such as 30 February.
    if (!date.ok()) return std::nullopt;
    // Second 60 is allowed for leap seconds and lands on the first second of the next minute.
    if (hour > 23 || minute > 59 || second > 60 || offsetHours > 23 || offsetMinutes > 59) return std::nullopt;
    const seconds offset = (hours{offsetHours} + minutes{offsetMinutes}) * (text[20] == '-' ? -1 : 1);
    // Local time is ahead of UTC by the offset, so it is subtracted: 02:30 +0200 is 00:30 UTC.
    const sys_seconds instant = sys_days{date} + hours{hour} + minutes{minute} + seconds{second} - offset;
    return static_cast<std::time_t>(instant.time_since_epoch().count());
}

}  // namespace brakmoor
