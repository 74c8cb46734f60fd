/*
 * Converts the coin balance between a 64-bit integer and decimal text, with Parse accepting what
 * Format writes.
 */
#include "game/progress/credit_text.h"

#include <cctype>
#include <charconv>

namespace brakmoor {
namespace {

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string CreditText::Format(int64_t credit) { return std::to_string(credit); }

std::optional<int64_t> CreditText::Parse(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // from_chars takes "-" but not "+".
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        // Without this check "+-5" would lose its plus and parse as -5.
        if (text.starts_with('-')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping short of the end means stray characters, so "12x" is refused rather than read as
    // 12.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace brakmoor
