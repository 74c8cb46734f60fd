#pragma once
// The stored form of the coin balance: decimal digits, "-" in front when negative.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brakmoor {

class CreditText {
public:
    CreditText() = delete;

    static std::string Format(int64_t credit);
    // An optional sign and digits, white space around allowed; nothing when the text is
    // anything else or leaves the 64-bit range.
    static std::optional<int64_t> Parse(std::string_view text);
};

}  // namespace brakmoor
