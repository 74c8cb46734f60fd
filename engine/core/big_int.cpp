// BigInt over Boost.Multiprecision cpp_int, placed in the object's own buffer.
#include "engine/core/big_int.h"

#include <boost/multiprecision/cpp_int.hpp>
#include <fmt/format.h>

#include <charconv>
#include <limits>
#include <vector>
#include <new>
#include <utility>

namespace brakmoor {
namespace {

using Integer = boost::multiprecision::cpp_int;

// Valid only while an Integer lives in the buffer: every constructor places one there, and launder
// makes the pointer to the raw bytes usable as a pointer to it.
Integer& Get(std::byte* storage) { return *std::launder(reinterpret_cast<Integer*>(storage)); }
const Integer& Get(const std::byte* storage) { return *std::launder(reinterpret_cast<const Integer*>(storage)); }

}  // namespace

namespace {

// Decimal digits per step when building a value from text: 10^18 fits in 64 bits.
constexpr std::size_t kChunkDigits = 18;

// Holds up to exponent 19; 10^20 would overflow 64 bits. Callers here pass at most kChunkDigits.
uint64_t PowerOfTenU64(std::size_t exponent) {
    uint64_t value = 1;
    for (std::size_t i = 0; i < exponent; ++i) value *= 10;
    return value;
}

}  // namespace

// The size and alignment checks sit in a member because storage_ is private and Integer is known
// only in this source file.
BigInt::BigInt() {
    static_assert(sizeof(Integer) <= sizeof(storage_), "cpp_int no longer fits BigInt's buffer");
    static_assert(alignof(Integer) <= alignof(BigInt), "cpp_int needs a stronger alignment than BigInt's buffer");
    new (storage_) Integer();
}
BigInt::BigInt(int64_t value) { new (storage_) Integer(value); }
BigInt::BigInt(const BigInt& other) { new (storage_) Integer(Get(other.storage_)); }
// The source keeps a live Integer after the move, so it can still be assigned to and destroyed.
BigInt::BigInt(BigInt&& other) noexcept { new (storage_) Integer(std::move(Get(other.storage_))); }

BigInt& BigInt::operator=(const BigInt& other) {
    Get(storage_) = Get(other.storage_);
    return *this;
}

BigInt& BigInt::operator=(BigInt&& other) noexcept {
    Get(storage_) = std::move(Get(other.storage_));
    return *this;
}

// The buffer is plain bytes, so the Integer must be destroyed by hand; this also releases any heap
// memory it holds.
BigInt::~BigInt() { Get(storage_).~Integer(); }

// Checks the whole text before doing any arithmetic, then builds the value from chunks of up to 18
// digits. Error positions count from 0 and include the sign: "-12x" fails at position 3.
std::optional<BigInt> BigInt::Parse(std::string_view text, std::string* error) {
    auto fail = [error](std::string message) -> std::optional<BigInt> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    if (text.empty()) return fail("empty text is not a number");
    bool negative = false;
    std::size_t start = 0;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        start = 1;
    }
    if (start == text.size()) return fail("a sign without digits is not a number");
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') {
            // Bytes outside printable ASCII are reported by number. The cast to unsigned char
            // keeps a byte such as 0xC3 at 195 where char is signed.
            const bool printable = c >= 0x20 && c < 0x7f;
            return fail(printable ? fmt::format("'{}' at position {} is not a digit", c, i)
                                  : fmt::format("byte {} at position {} is not a digit", static_cast<unsigned char>(c), i));
        }
    }
    // Leading zeros go before the length check, so they do not count toward kMaxDigits. One digit
    // always stays, so "000" becomes "0".
    std::string_view digits = text.substr(start);
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    if (digits.size() > kMaxDigits) {
        return fail(fmt::format("more than {} digits", kMaxDigits));
    }

    BigInt result;
    Integer& value = Get(result.storage_);
    // The odd-sized chunk comes first so that all later ones are full: 20 digits split into 2 and
    // 18, while 36 split into 18 and 18.
    std::size_t first = digits.size() % kChunkDigits;
    if (first == 0) first = kChunkDigits;
    for (std::size_t pos = 0; pos < digits.size();) {
        const std::size_t length = pos == 0 ? first : kChunkDigits;
        uint64_t chunk = 0;
        for (std::size_t i = 0; i < length; ++i) chunk = chunk * 10 + static_cast<uint64_t>(digits[pos + i] - '0');
        // Shifts the value left by the chunk's digits to make room for it. In the first round the
        // value is still zero, so only the addition counts.
        value *= PowerOfTenU64(length);
        value += chunk;
        pos += length;
    }
    // Zero has no sign in cpp_int, so "-0" gives plain zero.
    if (negative) value = -value;
    return result;
}

std::optional<BigInt> BigInt::PowerOfTen(int exponent) {
    if (exponent < 0 || static_cast<std::size_t>(exponent) > kMaxDigits) return std::nullopt;
    BigInt result;
    Get(result.storage_) = boost::multiprecision::pow(Integer(10), static_cast<unsigned>(exponent));
    return result;
}

std::string BigInt::ToString() const {
    // Written out in 18-digit chunks rather than with cpp_int::str(): that one, inlined
    // at -O3, trips a false GCC 12 -Wrestrict inside std::string.
    Integer value = boost::multiprecision::abs(Get(storage_));
    const Integer chunkDivisor(PowerOfTenU64(kChunkDigits));
    std::vector<uint64_t> chunks;
    // Splits off the lowest 18 digits each round, so chunks run from least to most significant.
    // The body runs at least once, which gives zero its single chunk.
    do {
        Integer quotient, remainder;
        boost::multiprecision::divide_qr(value, chunkDivisor, quotient, remainder);
        chunks.push_back(remainder.convert_to<uint64_t>());
        value = std::move(quotient);
    } while (!value.is_zero());

    std::string text;
    text.reserve(chunks.size() * kChunkDigits + 1);
    if (Sign() < 0) text.push_back('-');
    char digits[24];
    for (std::size_t i = chunks.size(); i-- > 0;) {
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, chunks[i]);
        const std::size_t length = static_cast<std::size_t>(end - digits);
        // Every chunk but the leading one is padded to 18 digits, or its inner zeros would be
        // lost: 10^18 + 5 has chunks 5 and 1, written as "1", 17 zeros and "5".
        if (i + 1 != chunks.size()) text.append(kChunkDigits - length, '0');
        text.append(digits, length);
    }
    return text;
}

std::optional<int64_t> BigInt::ToInt64() const {
    const Integer& value = Get(storage_);
    // Both limits are themselves accepted, and the check comes first so the conversion below is
    // exact.
    if (value < std::numeric_limits<int64_t>::min() || value > std::numeric_limits<int64_t>::max()) {
        return std::nullopt;
    }
    return value.convert_to<int64_t>();
}

int64_t BigInt::ToInt64Saturated() const {
    if (auto exact = ToInt64()) return *exact;
    return Sign() < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

int BigInt::Sign() const { return Get(storage_).sign(); }

// Writes out the full decimal text to count it, so the cost grows with the value; better not
// called in tight loops.
std::size_t BigInt::DigitCount() const {
    std::string text = ToString();
    return text[0] == '-' ? text.size() - 1 : text.size();
}

std::optional<BigInt::QuotientRemainder> BigInt::DivMod(const BigInt& divisor) const {
    // cpp_int throws on division by zero, so that case leaves early. For -7 divided by 2 the
    // result is quotient -3 and remainder -1.
    if (divisor.IsZero()) return std::nullopt;
    QuotientRemainder result;
    boost::multiprecision::divide_qr(Get(storage_), Get(divisor.storage_), Get(result.quotient.storage_),
                                     Get(result.remainder.storage_));
    return result;
}

BigInt& BigInt::operator+=(const BigInt& other) {
    Get(storage_) += Get(other.storage_);
    return *this;
}

BigInt& BigInt::operator-=(const BigInt& other) {
    Get(storage_) -= Get(other.storage_);
    return *this;
}

BigInt& BigInt::operator*=(const BigInt& other) {
    Get(storage_) *= Get(other.storage_);
    return *this;
}

BigInt BigInt::operator-() const {
    BigInt result(*this);
    Get(result.storage_) = -Get(result.storage_);
    return result;
}

// All the comparison operators in the header rest on this; only the sign of the result has
// meaning, not its size.
int BigInt::Compare(const BigInt& a, const BigInt& b) { return Get(a.storage_).compare(Get(b.storage_)); }

}  // namespace brakmoor
