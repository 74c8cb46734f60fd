/*
 * Turns numbers into text by standard letter formats or digit patterns. The format becomes a
 * NumberShape, the value becomes decimal digits in a fixed buffer, and Write scales, rounds and
 * lays these out. Rounding works on the digit characters, so integers and doubles share one rule.
 * An empty format skips this path and takes fmt's default form. Composite copies literal text and
 * calls Format for its placeholders. Results are appended to the caller's string, which is not
 * cleared first.
 */
#include "engine/ui/number_format.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace brakmoor {
namespace {

// An exact decimal expansion of a value's magnitude: digits[0, pointPos) are the integer
// part. Sized for the largest double with the decimals a pattern can ask for.
struct Decimal {
    // The largest double has 309 integer digits; with the 60 decimals FromDouble can ask for, that
    // is 369, which leaves room for a carry.
    static constexpr int kCapacity = 440;
    static constexpr int kMaxDecimals = 40;
    bool negative = false;
    // Characters '0' to '9' without a terminator; only the first length of them are set.
    char digits[kCapacity];
    int length = 0;
    int pointPos = 0;
};

void FromInteger(int64_t value, Decimal& out) {
    out.negative = value < 0;
    // Negating in unsigned arithmetic also works for the lowest int64_t, whose magnitude does not
    // fit the signed type.
    uint64_t magnitude = out.negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    char reversed[24];
    int count = 0;
    // Runs at least once, so 0 still gives one digit.
    do {
        reversed[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    out.length = count;
    for (int i = 0; i < count; ++i) out.digits[i] = reversed[count - 1 - i];
    out.pointPos = count;
}

// Expects a finite value; WriteShape sorts out NaN and infinities before calling.
void FromDouble(double value, int decimals, Decimal& out) {
    out.negative = std::signbit(value);
    // Extra digits past the rounding place, so fmt's own rounding never reaches it.
    const int precision = std::min(decimals, Decimal::kMaxDecimals) + 20;
    char text[Decimal::kCapacity];
    const auto result = fmt::format_to_n(text, sizeof(text) - 1, "{:.{}f}", std::fabs(value), precision);
    const int size = static_cast<int>(std::min<size_t>(result.size, sizeof(text) - 1));
    out.length = 0;
    out.pointPos = size;
    for (int i = 0; i < size && out.length < Decimal::kCapacity; ++i) {
        // The point is dropped and only its place is kept: 12.5 becomes the digits 125 followed by
        // zeros, with pointPos 2.
        if (text[i] == '.') {
            out.pointPos = out.length;
            continue;
        }
        out.digits[out.length++] = text[i];
    }
}

// Divides by 1000 per scaling comma.
void Scale(Decimal& number, int thousands) {
    // Only the point moves: 1234567 with one comma goes from pointPos 7 to 4, which reads
    // 1234.567.
    number.pointPos -= 3 * thousands;
    if (number.pointPos >= 0) return;
    // The point fell before the first digit, so zeros are put in front: 5 with one comma has
    // pointPos -2, and becomes 005 with pointPos 0, which reads .005.
    const int shift = -number.pointPos;
    const int keep = std::min(number.length, Decimal::kCapacity - shift);
    std::memmove(number.digits + shift, number.digits, static_cast<size_t>(keep));
    std::memset(number.digits, '0', static_cast<size_t>(shift));
    number.length = keep + shift;
    number.pointPos = 0;
}

// Rounds half away from zero to the given decimals and cuts the rest.
void Round(Decimal& number, int decimals) {
    // Index of the first digit to go. For 1234.567 with one decimal it is 5, where the 6 rounds
    // the result up to 1234.6.
    const int cut = number.pointPos + decimals;
    // Settled before the length changes, since the test needs the uncut length.
    const bool up = cut < number.length && number.digits[cut] >= '5';
    while (number.length < cut && number.length < Decimal::kCapacity) number.digits[number.length++] = '0';
    number.length = std::min(number.length, cut);
    if (!up) return;
    int i = cut - 1;
    for (; i >= 0; --i) {
        if (number.digits[i] != '9') {
            ++number.digits[i];
            break;
        }
        number.digits[i] = '0';
    }
    // The carry ran past the first digit: 9.99 to one decimal turns into 00, then 100 with
    // pointPos 2, which is 10.0. It also serves when no digit is kept, as when .6 rounds to 1.
    if (i < 0 && number.length < Decimal::kCapacity) {
        std::memmove(number.digits + 1, number.digits, static_cast<size_t>(number.length));
        number.digits[0] = '1';
        ++number.length;
        ++number.pointPos;
    }
}

struct NumberShape {
    int minInteger = 1;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
    int thousands = 0;
    // Both are views into the pattern, which must outlive the shape.
    std::string_view prefix;
    std::string_view suffix;
};

// Changes the number in place. Scaling has to come before rounding, because it decides which
// digits lie behind the point.
void Write(Decimal& number, const NumberShape& shape, std::string& out) {
    Scale(number, shape.thousands);
    Round(number, shape.maxDecimals);
    int first = 0;
    while (first < number.pointPos && number.digits[first] == '0') ++first;
    // Trailing zeros are trimmed, but not below minDecimals: with 0.0##, 1.5 stays 1.5 and 2
    // becomes 2.0.
    int fractionEnd = number.length;
    while (fractionEnd > number.pointPos + shape.minDecimals && number.digits[fractionEnd - 1] == '0') --fractionEnd;
    // Can be 0, since leading zeros are skipped; with #.## a value of 0.5 then writes as .5.
    const int integerDigits = number.pointPos - first;
    bool zero = integerDigits == 0;
    for (int i = number.pointPos; i < number.length && zero; ++i) zero = number.digits[i] == '0';

    out.append(shape.prefix);
    // A value that rounds to zero loses its sign.
    if (number.negative && !zero) out.push_back('-');
    const int written = std::max(integerDigits, shape.minInteger);
    for (int i = 0; i < written; ++i) {
        // Negative while padding: 7 with three integer digits starts at -2. The test against first
        // keeps such an index from being read and writes '0' instead.
        const int index = number.pointPos - written + i;
        out.push_back(index >= first ? number.digits[index] : '0');
        const int left = written - 1 - i;
        // Counts the digits still to come, so 1234567 gets commas with 6 and 3 left. Padding zeros
        // are grouped too: 12 with 0,000 gives 0,012.
        if (shape.grouping && left > 0 && left % 3 == 0) out.push_back(',');
    }
    if (fractionEnd > number.pointPos) {
        out.push_back('.');
        out.append(number.digits + number.pointPos, static_cast<size_t>(fractionEnd - number.pointPos));
    }
    out.append(shape.suffix);
}

bool IsNumberChar(char c) { return c == '0' || c == '#' || c == '.' || c == ','; }

// Splits the pattern around its first unbroken run of number characters; what follows is literal,
// even if it holds more of them.
NumberShape ParsePattern(std::string_view pattern) {
    NumberShape shape;
    size_t begin = 0;
    while (begin < pattern.size() && !IsNumberChar(pattern[begin])) ++begin;
    size_t end = begin;
    while (end < pattern.size() && IsNumberChar(pattern[end])) ++end;
    shape.prefix = pattern.substr(0, begin);
    shape.suffix = pattern.substr(end);
    const std::string_view number = pattern.substr(begin, end - begin);
    const size_t point = number.find('.');
    const std::string_view integer = number.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : number.substr(point + 1);

    size_t lastPlaceholder = integer.find_last_of("0#");
    const size_t firstZero = integer.find('0');
    shape.minInteger = 0;
    if (firstZero != std::string_view::npos) {
        // From the first '0' on, '#' counts as a required digit too: #,##0 needs one, 0## needs
        // three.
        for (size_t i = firstZero; i < integer.size(); ++i) shape.minInteger += integer[i] == '0' || integer[i] == '#';
    }
    if (lastPlaceholder == std::string_view::npos) {
        shape.thousands = static_cast<int>(std::count(integer.begin(), integer.end(), ','));
    } else {
        // Commas behind the last placeholder scale, those between placeholders group: 0,, divides
        // by a million, while #,##0 groups.
        shape.thousands = static_cast<int>(integer.size() - 1 - lastPlaceholder);
        const size_t firstPlaceholder = integer.find_first_of("0#");
        shape.grouping = integer.substr(firstPlaceholder, lastPlaceholder - firstPlaceholder).find(',') !=
                         std::string_view::npos;
    }
    for (size_t i = 0; i < fraction.size(); ++i) {
        if (fraction[i] != '0' && fraction[i] != '#') continue;
        ++shape.maxDecimals;
        // The last '0' sets the minimum, so 0.0## gives 1 to 3 decimals and 0.0#0 always 3.
        if (fraction[i] == '0') shape.minDecimals = shape.maxDecimals;
    }
    shape.maxDecimals = std::min(shape.maxDecimals, Decimal::kMaxDecimals);
    // Beyond 10^300 every finite value is zero anyway; the cap keeps the digits in bounds.
    shape.thousands = std::min(shape.thousands, 100);
    // Capping maxDecimals can leave the minimum above it, so it is lowered to match.
    shape.minDecimals = std::min(shape.minDecimals, shape.maxDecimals);
    return shape;
}

// True means the text is already written and the caller must stop; prefix and suffix are then left
// out.
bool NonFinite(double value, std::string& out) {
    if (std::isnan(value)) {
        out.append("NaN");
        return true;
    }
    if (std::isinf(value)) {
        out.append(value < 0 ? "-Infinity" : "Infinity");
        return true;
    }
    return false;
}

void WriteShape(const FormatArg& value, const NumberShape& shape, std::string& out) {
    Decimal number;
    if (const auto* integer = std::get_if<int64_t>(&value)) {
        FromInteger(*integer, number);
    } else if (const auto* real = std::get_if<double>(&value)) {
        if (NonFinite(*real, out)) return;
        // Each scaling comma moves three integer digits behind the point, so the request grows by
        // three: a pattern of 0.0, asks for 4 decimals to show one.
        FromDouble(*real, shape.maxDecimals + 3 * shape.thousands, number);
    } else {
        // Text ignores the shape and goes in unchanged.
        out.append(std::get<std::string_view>(value));
        return;
    }
    Write(number, shape, out);
}

// "F2", "N0", "D": a letter and an optional count.
bool StandardFormat(std::string_view format, NumberShape& shape) {
    // Leaves room for two digits of count, so a longer string such as F100 is treated as a
    // pattern.
    if (format.empty() || format.size() > 3) return false;
    // Clearing this bit turns an ASCII lower-case letter into its capital, so f2 works like F2.
    const char kind = static_cast<char>(format[0] & ~0x20);
    if (kind != 'F' && kind != 'N' && kind != 'D') return false;
    int count = -1;
    if (format.size() > 1) {
        count = 0;
        for (char c : format.substr(1)) {
            if (c < '0' || c > '9') return false;
            count = count * 10 + (c - '0');
        }
    }
    if (kind == 'D') {
        // D3 writes 7 as 007.
        shape.minInteger = std::max(count, 1);
    } else {
        shape.minInteger = 1;
        // Without a count two decimals are written. N0 turns 1234.5 into 1,235.
        shape.minDecimals = shape.maxDecimals = std::min(count < 0 ? 2 : count, Decimal::kMaxDecimals);
        shape.grouping = kind == 'N';
    }
    return true;
}

}  // namespace

void NumberFormat::Fixed(double value, int decimals, std::string& out) {
    if (NonFinite(value, out)) return;
    NumberShape shape;
    // Equal bounds keep trailing zeros, and a negative count is taken as 0.
    shape.minDecimals = shape.maxDecimals = std::clamp(decimals, 0, Decimal::kMaxDecimals);
    WriteShape(value, shape, out);
}

std::string NumberFormat::Fixed(double value, int decimals) {
    std::string out;
    Fixed(value, decimals, out);
    return out;
}

void NumberFormat::Custom(double value, std::string_view pattern, std::string& out) {
    WriteShape(value, ParsePattern(pattern), out);
}

// Integers have their own path because a double cannot hold every value beyond 2^53.
void NumberFormat::Custom(int64_t value, std::string_view pattern, std::string& out) {
    WriteShape(value, ParsePattern(pattern), out);
}

std::string NumberFormat::Custom(double value, std::string_view pattern) {
    std::string out;
    Custom(value, pattern, out);
    return out;
}

std::string NumberFormat::Custom(int64_t value, std::string_view pattern) {
    std::string out;
    Custom(value, pattern, out);
    return out;
}

void NumberFormat::Format(const FormatArg& value, std::string_view format, std::string& out) {
    if (format.empty()) {
        char text[32];
        if (const auto* integer = std::get_if<int64_t>(&value)) {
            // An int64_t takes at most 20 characters with its sign, so it fits.
            const auto result = fmt::format_to_n(text, sizeof(text), "{}", *integer);
            out.append(text, result.size);
        } else if (const auto* real = std::get_if<double>(&value)) {
            if (NonFinite(*real, out)) return;
            const auto result = fmt::format_to_n(text, sizeof(text), "{}", *real);
            out.append(text, std::min(result.size, sizeof(text)));
        } else {
            out.append(std::get<std::string_view>(value));
        }
        return;
    }
    NumberShape shape;
    // Standard forms are tried first; whatever they refuse is read as a digit pattern.
    if (!StandardFormat(format, shape)) shape = ParsePattern(format);
    WriteShape(value, shape, out);
}

void NumberFormat::Composite(std::string_view pattern, std::span<const FormatArg> args, std::string& out) {
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        // A doubled brace stands for one literal brace; a lone closing brace is copied by the next
        // branch.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out.push_back(c);
            i += 2;
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            ++i;
            continue;
        }
        // The first closing brace ends the placeholder, so a format cannot contain one.
        const size_t close = pattern.find('}', i);
        size_t cursor = i + 1;
        size_t index = 0;
        bool hasDigits = false;
        while (close != std::string_view::npos && cursor < close && pattern[cursor] >= '0' && pattern[cursor] <= '9') {
            index = index * 10 + static_cast<size_t>(pattern[cursor] - '0');
            hasDigits = true;
            ++cursor;
        }
        const bool wellFormed = close != std::string_view::npos && hasDigits &&
                                (cursor == close || pattern[cursor] == ':') && index < args.size();
        // A placeholder without an index, or with one beyond the arguments, is copied unchanged,
        // braces included. If the closing brace is missing, the rest of the pattern is copied and
        // the loop ends.
        if (!wellFormed) {
            const size_t stop = close == std::string_view::npos ? pattern.size() : close + 1;
            out.append(pattern.substr(i, stop - i));
            i = stop;
            continue;
        }
        const std::string_view format = cursor == close ? std::string_view() : pattern.substr(cursor + 1, close - cursor - 1);
        // For {0:F1} and 2.25 this appends 2.3. The appended text is not scanned again, so braces
        // inside an argument stay as they are.
        Format(args[index], format, out);
        i = close + 1;
    }
}

std::string NumberFormat::Composite(std::string_view pattern, std::initializer_list<FormatArg> args) {
    std::string out;
    Composite(pattern, std::span<const FormatArg>(args.begin(), args.size()), out);
    return out;
}

}  // namespace brakmoor
