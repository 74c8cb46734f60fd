#pragma once
// Local date and time as text that reads back to the same instant:
// "2024-03-31 02:30:00 +0200". The UTC offset keeps the hour that repeats when
// clocks go back unambiguous.

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace brakmoor {

class DateTimeText {
public:
    static std::string Now();
    static std::string Format(std::time_t instant);
    // Nothing when the text is not in Format's form or names no real time.
    static std::optional<std::time_t> Parse(std::string_view text);
};

}  // namespace brakmoor
