/*
 * Checks JSON values and converts them to floats, colours, integers and enum numbers for the
 * FieldTraits loaders. Each reader returns true once out is filled; otherwise it reports one error
 * with the line of the offending value and returns false. Lists and colours pass their numbers one
 * by one through ReadFloat, so they share its range check. ParseEnumEntries builds the name table
 * that ReadEnum later searches.
 */
#include "engine/data/field_traits.h"

#include <charconv>

namespace brakmoor {

// Names without a listed value count on from the one before, as in C++: "A, B, C" with {5} gives
// A=5, B=6, C=7. With an empty list counting starts at 0. Surplus values are ignored.
std::vector<EnumEntry> ParseEnumEntries(std::string_view names, std::initializer_list<int64_t> values) {
    std::vector<EnumEntry> entries;
    auto value = values.begin();
    int64_t next = 0;
    while (!names.empty()) {
        const size_t comma = names.find(',');
        std::string_view name = names.substr(0, comma);
        while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        const int64_t entryValue = value != values.end() ? *value++ : next;
        entries.push_back({std::string(name), entryValue});
        next = entryValue + 1;
        // The npos test ends the loop: npos + 1 wraps to 0, which would hand the last name back
        // for ever.
        names = comma == std::string_view::npos ? std::string_view{} : names.substr(comma + 1);
    }
    return entries;
}

namespace field_detail {

bool ExpectKind(const JsonValue& value, JsonValue::Kind kind, LoadContext& context) {
    if (value.kind() == kind) return true;
    context.Error(value.line(), std::string("expected ") + JsonValue::KindName(kind) + ", found " +
                                    JsonValue::KindName(value.kind()));
    return false;
}

// Expects a number; both callers in this file check isNumber first, so their own message covers
// other kinds. On failure out keeps its old value.
bool ReadFloat(const JsonValue& value, float& out, LoadContext& context) {
    const std::optional<float> single = value.single();
    if (!single) {
        context.Error(value.line(), "the number " + value.text() + " does not fit a float");
        return false;
    }
    out = *single;
    return true;
}

// Needs room for count floats at out. The length must match exactly, and a failure at item i
// leaves the items before it already written.
bool ReadFloats(const JsonValue& value, float* out, size_t count, LoadContext& context) {
    if (!value.isArray() || value.items().size() != count) {
        context.Error(value.line(), "expected a list of " + std::to_string(count) + " numbers");
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        const JsonValue& item = value.items()[i];
        if (!item.isNumber()) {
            context.Error(item.line(), "expected a list of " + std::to_string(count) + " numbers");
            return false;
        }
        if (!ReadFloat(item, out[i], context)) return false;
    }
    return true;
}

bool ReadColor(const JsonValue& value, Color& out, LoadContext& context) {
    if (value.isString()) {
        const std::string& text = value.string();
        unsigned int bits = 0;
        // Seven characters are '#' plus six hex digits, nine are '#' plus eight.
        const bool shape = text.size() == 7 || text.size() == 9;
        if (shape && text[0] == '#') {
            auto [ptr, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), bits, 16);
            // from_chars stops quietly at the first non-hex character, so "#12345G" is caught just
            // by ptr falling short of the end.
            if (ec == std::errc() && ptr == text.data() + text.size()) {
                // Makes the short form opaque in the long layout: "#FF8000" becomes 0xFF8000FF,
                // read below as 1, about 0.502, 0 and 1.
                if (text.size() == 7) bits = (bits << 8) | 0xFFu;
                out = {static_cast<float>((bits >> 24) & 0xFF) / 255.0f, static_cast<float>((bits >> 16) & 0xFF) / 255.0f,
                       static_cast<float>((bits >> 8) & 0xFF) / 255.0f, static_cast<float>(bits & 0xFF) / 255.0f};
                return true;
            }
        }
        context.Error(value.line(), "a colour is \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)], not \"" + text + "\"");
        return false;
    }
    if (value.isArray() && (value.items().size() == 3 || value.items().size() == 4)) {
        // Alpha starts at 1 for three-channel lists. Reading into a local array leaves out
        // untouched if a later channel fails. Channels are not clamped to 0..1.
        float channels[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < value.items().size(); ++i) {
            if (!value.items()[i].isNumber()) {
                context.Error(value.items()[i].line(), "colour channels must be numbers");
                return false;
            }
            if (!ReadFloat(value.items()[i], channels[i], context)) return false;
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
        return true;
    }
    context.Error(value.line(), "a colour is \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)]");
    return false;
}

bool ReadInteger(const JsonValue& value, int64_t low, int64_t high, int64_t& out, LoadContext& context) {
    if (!ExpectKind(value, JsonValue::Kind::Number, context)) return false;
    const auto integer = value.integer();
    if (!integer) {
        context.Error(value.line(), "expected a whole number, found " + value.text());
        return false;
    }
    // Both bounds are inclusive.
    if (*integer < low || *integer > high) {
        context.Error(value.line(), value.text() + " is out of range [" + std::to_string(low) + ", " +
                                        std::to_string(high) + "]");
        return false;
    }
    out = *integer;
    return true;
}

bool ReadEnum(const JsonValue& value, std::span<const EnumEntry> entries, int64_t& out, LoadContext& context) {
    if (!ExpectKind(value, JsonValue::Kind::String, context)) return false;
    // Matching is exact, including case, and the first of two equal names wins.
    for (const EnumEntry& entry : entries) {
        if (entry.name == value.string()) {
            out = entry.value;
            return true;
        }
    }
    std::string names;
    for (const EnumEntry& entry : entries) names += (names.empty() ? "" : ", ") + entry.name;
    context.Error(value.line(), "\"" + value.string() + "\" is not one of " + names);
    return false;
}

}  // namespace field_detail
}  // namespace brakmoor
