/*
 * Turns control characters into visible escapes: EscapeField returns an escaped copy, while
 * EscapeLineControls rewrites its argument in place and leaves it alone when it has nothing to
 * escape.
 */
#include "engine/core/text_escape.h"

#include <algorithm>

namespace brakmoor {
namespace {

bool IsLineControl(char c) {
    // Compared as unsigned: where char is signed, bytes from 0x80 up are negative and would pass
    // the < 0x20 test, so UTF-8 text would be escaped.
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t') || byte == 0x7f;
}

void AppendHex(std::string& out, unsigned char byte) {
    constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xf];
}

}  // namespace

std::string EscapeField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            // Doubled so that a backslash followed by n in the text stays distinct from an escaped
            // newline.
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\0': out += "\\0"; break;
            default: out += c;
        }
    }
    return out;
}

void EscapeLineControls(std::string& line) {
    if (std::none_of(line.begin(), line.end(), IsLineControl)) return;
    std::string out;
    out.reserve(line.size() + 8);
    for (const char c : line) {
        if (!IsLineControl(c)) {
            out += c;
            continue;
        }
        switch (c) {
            case '\0': out += "\\0"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            // For example 0x1b gives the digits 1 and b, so \x1b.
            default: AppendHex(out, static_cast<unsigned char>(c));
        }
    }
    line = std::move(out);
}

}  // namespace brakmoor
