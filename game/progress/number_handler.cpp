/*
 * Turns large numbers into short text with a magnitude suffix. GetString prints values below 1000
 * in full; for the rest FindBand picks a divisor, a count of decimals and a suffix, and one of the
 * two FormatBand versions rounds and writes the digits. Bands below 10^18 have fixed bounds, while
 * the higher named ones use the shared arrays that LoadBounds fills from Awake, so a handler must
 * have woken before such values are formatted.
 */
#include "game/progress/number_handler.h"

#include "engine/core/log.h"
#include "engine/ui/number_format.h"

#include <charconv>
#include <cstdlib>

namespace brakmoor {
namespace {

// PowerOfTen indexes its table unchecked, so exponents must stay within 0 to 36. The highest one
// used here is 33, for the Dc divisor and the last natural bound.
constexpr int kLargestPower = 36;

const BigInt& PowerOfTen(int exponent) {
    static const std::array<BigInt, kLargestPower + 1> powers = [] {
        std::array<BigInt, kLargestPower + 1> table;
        for (int i = 0; i <= kLargestPower; ++i) table[static_cast<size_t>(i)] = *BigInt::PowerOfTen(i);
        return table;
    }();
    return powers[static_cast<size_t>(exponent)];
}

// How one range of values is printed. Within a name the decimals drop from 3 to 1 as the whole
// part gains digits, which keeps up to four figures: 1.234K, 12.34K, 123.4K.
struct Band {
    const BigInt* below;  // null: the last band, open above
    int divisorPower;
    int decimals;
    std::string_view suffix;
};

constexpr std::string_view kFixedSuffixes[] = {"K", "M", "B", "T", "Qa"};
constexpr std::string_view kSceneSuffixes[] = {"Qi", "Sx", "Sp", "Oc", "No"};

std::array<const std::array<BigInt, 3>*, 5> SceneBounds() {
    return {&NumberHandler::m_Quintillion, &NumberHandler::m_Sextillion, &NumberHandler::m_Septillion,
            &NumberHandler::m_Octillion, &NumberHandler::m_Nonillion};
}

// The first band, in table order, whose upper bound is above num.
Band FindBand(const BigInt& num) {
    // For 12345 the bound 10^4 is too low and 10^5 is the first above, giving divisor 10^3, two
    // decimals and K.
    for (int name = 0; name < 5; ++name) {
        const int divisorPower = 3 * (name + 1);
        for (int row = 0; row < 3; ++row) {
            const BigInt& below = PowerOfTen(divisorPower + row + 1);
            if (below > num) return {&below, divisorPower, 3 - row, kFixedSuffixes[name]};
        }
    }
    const auto scene = SceneBounds();
    for (int name = 0; name < 5; ++name) {
        for (int row = 0; row < 3; ++row) {
            // The first match wins, so these bounds must rise from row to row and name to name for
            // each band to be reachable.
            const BigInt& below = (*scene[static_cast<size_t>(name)])[static_cast<size_t>(row)];
            if (below > num) return {&below, 3 * (name + 6), 3 - row, kSceneSuffixes[name]};
        }
    }
    return {nullptr, 33, 2, "Dc"};
}

// num / 10^divisorPower rounded to `decimals` places (halves away from zero), no
// group separators, trailing zeros of the decimals dropped.
std::string FormatBand(const BigInt& num, const Band& band) {
    const BigInt& divisor = PowerOfTen(band.divisorPower);
    const BigInt& scale = PowerOfTen(band.decimals);
    // Half the divisor, added before the truncating division, does the rounding: 12345 becomes
    // (1234500 + 500) / 1000 = 1235, which splits into 12 and 35.
    const BigInt half = PowerOfTen(band.divisorPower - 1) * BigInt(5);
    const BigInt rounded = (num * scale + half).DivMod(divisor)->quotient;
    const auto parts = *rounded.DivMod(scale);
    std::string text = parts.quotient.ToString();
    std::string fraction = parts.remainder.ToString();
    // The remainder has no leading zeros as text: 12050 leaves 5, which must be padded to "05" to
    // read 12.05K.
    fraction.insert(0, static_cast<size_t>(band.decimals) - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) {
        text += '.';
        text += fraction;
    }
    text += band.suffix;
    return text;
}

__extension__ typedef __int128 Int128;

Int128 PowerOfTen128(int exponent) {
    Int128 power = 1;
    for (int i = 0; i < exponent; ++i) power *= 10;
    return power;
}

// FormatBand for a positive 64-bit num: the same rule in 128-bit integers, written
// into a buffer short enough for the string's inline storage.
std::string FormatBand(int64_t num, const Band& band) {
    // The product below can pass the 64-bit range, since num may be near 9.2 x 10^18 and scale
    // reaches 1000.
    const Int128 divisor = PowerOfTen128(band.divisorPower);
    const Int128 scale = PowerOfTen128(band.decimals);
    const Int128 rounded = (static_cast<Int128>(num) * scale + divisor / 2) / divisor;
    char text[48];
    char* end = std::to_chars(text, text + sizeof text, static_cast<uint64_t>(rounded / scale)).ptr;
    auto fraction = static_cast<int>(rounded % scale);
    int digits = band.decimals;
    // Dropping a trailing zero also drops a digit place, so 1050 goes from 050 to 05 and prints
    // 1.05K.
    while (digits > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    if (digits > 0) {
        *end++ = '.';
        char* const last = end + digits;
        for (char* at = last; at != end;) {
            *--at = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        end = last;
    }
    for (char c : band.suffix) *end++ = c;
    return std::string(text, static_cast<size_t>(end - text));
}

}  // namespace

void NumberHandler::Awake() { LoadBounds(); }

void NumberHandler::LoadBounds() const {
    const std::vector<std::string>* texts[5] = {&rngQuintillion, &rngSextillion, &rngSeptillion, &rngOctillion,
                                                &rngNonillion};
    std::array<BigInt, 3>* targets[5] = {&m_Quintillion, &m_Sextillion, &m_Septillion, &m_Octillion, &m_Nonillion};
    for (size_t row = 0; row < 3; ++row) {
        for (size_t name = 0; name < 5; ++name) {
            // The exponent runs from 19 for the first Qi bound to 33 for the last No bound.
            const int natural = 3 * (static_cast<int>(name) + 6) + static_cast<int>(row) + 1;
            BigInt bound = PowerOfTen(natural);
            const std::vector<std::string>& list = *texts[name];
            std::string error = "missing";
            std::optional<BigInt> parsed;
            if (row < list.size()) parsed = BigInt::Parse(list[row], &error);
            if (parsed) {
                bound = *parsed;
            } else {
                Log::ErrorFor(this, "NumberHandler: bound {} of \"{}\" is unusable ({}); using 10^{}", row,
                              kSceneSuffixes[name], error, natural);
            }
            (*targets[name])[row] = bound;
        }
    }
}

void NumberHandler::ClearBounds() {
    for (auto* bounds : {&m_Quintillion, &m_Sextillion, &m_Septillion, &m_Octillion, &m_Nonillion}) {
        bounds->fill(BigInt());
    }
}

std::string NumberHandler::GetString(const BigInt& num) {
    if (const std::optional<int64_t> small = num.ToInt64()) return GetString(*small);
    // Only values outside the 64-bit range get this far, so anything below 1000 here is a large
    // negative number.
    if (num < PowerOfTen(3)) return num.ToString();
    return FormatBand(num, FindBand(num));
}

std::string NumberHandler::GetString(int64_t num) {
    if (num < 1000) {
        char text[24];
        const char* end = std::to_chars(text, text + sizeof text, num).ptr;
        return std::string(text, static_cast<size_t>(end - text));
    }
    return FormatBand(num, FindBand(BigInt(num)));
}

std::string NumberHandler::GetString(std::string_view _bigNum, int length) {
    // The sign is tested first because a negative length would become huge in the cast and let the
    // text through.
    if (length < 0 || _bigNum.size() > static_cast<size_t>(length)) return {};
    return std::string(_bigNum);
}

BigInt NumberHandler::NewNumber(int32_t _doubleNum, int32_t base10, bool isMul) {
    BigInt result;
    if (isMul) {
        result = BigInt(static_cast<int64_t>(_doubleNum) * base10);
    } else {
        // Widened before negating, because the lowest 32-bit value has no positive counterpart in
        // 32 bits.
        const int64_t exponent = base10;
        const int64_t magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude > static_cast<int64_t>(BigInt::kMaxDigits)) {
            Log::Error("NewNumber: 10^{} is out of reach; giving 0", base10);
        } else {
            const BigInt power = *BigInt::PowerOfTen(static_cast<int>(magnitude));
            // With 1234 and -2 this is 1234 / 100, giving 12.
            result = exponent < 0 ? BigInt(_doubleNum).DivMod(power)->quotient : BigInt(_doubleNum) * power;
        }
    }
    Log::Info("NewNumber: {}", result.ToString());
    return result;
}

std::string NumberHandler::FormatNumber(int32_t num) {
    if (num > 99999) return FormatNumber(num / 1000) + "K";
    // Below 10,000 the number in full with grouping; up to 99,999 thousands with one decimal.
    return NumberFormat::Custom(int64_t{num}, num < 10000 ? "#,0" : "0,.#K");
}

}  // namespace brakmoor
