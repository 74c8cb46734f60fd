#pragma once
// Short text of large numbers (1.5K, 12.35M, 15B) for everything shown to the player.
// The component turns the bounds of the bands from "Qi" up, given as decimal text in
// the scene data, into the shared big integers that GetString compares against.

#include "engine/core/reflect.h"
#include "engine/core/big_int.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brakmoor {

class NumberHandler : public Component {
    BRAKMOOR_REFLECT(NumberHandler)
public:
    // Upper bounds of the three bands of each name, as decimal text.
    std::vector<std::string> rngQuintillion;
    std::vector<std::string> rngSextillion;
    std::vector<std::string> rngSeptillion;
    std::vector<std::string> rngOctillion;
    std::vector<std::string> rngNonillion;
    std::vector<std::string> rngDecillion;  // not read

    // Shared by every caller; zero until a handler has been created.
    static inline std::array<BigInt, 3> m_Quintillion;
    static inline std::array<BigInt, 3> m_Sextillion;
    static inline std::array<BigInt, 3> m_Septillion;
    static inline std::array<BigInt, 3> m_Octillion;
    static inline std::array<BigInt, 3> m_Nonillion;

    void Awake() override;

    // Parses the text bounds into the shared arrays. A missing or unreadable entry is a
    // data fault: it is logged and the band's natural bound (10^19, 10^20, ... 10^33)
    // stands in, so the bands still join up.
    void LoadBounds() const;
    // Back to the zeros of before any handler existed.
    static void ClearBounds();

    // Below 1000 (and every negative number) in full, otherwise a short decimal with
    // the magnitude's suffix.
    static std::string GetString(const BigInt& num);
    // The same for the 64-bit values of play, without touching the heap.
    static std::string GetString(int64_t num);
    // The text itself when it has at most `length` characters, else empty.
    static std::string GetString(std::string_view _bigNum, int length);
    // isMul: _doubleNum x base10; otherwise _doubleNum x 10^base10 (a negative power
    // divides, truncating). Logged.
    static BigInt NewNumber(int32_t _doubleNum, int32_t base10, bool isMul);
    // Grouped digits below 10000, "12.3K" up to 99999, and above that the thousands
    // recursively ("12.3KK"). Not the on-screen form.
    static std::string FormatNumber(int32_t num);
};

BRAKMOOR_COMPONENT(NumberHandler, BRAKMOOR_FIELD(rngQuintillion), BRAKMOOR_FIELD(rngSextillion), BRAKMOOR_FIELD(rngSeptillion),
                   BRAKMOOR_FIELD(rngOctillion), BRAKMOOR_FIELD(rngNonillion), BRAKMOOR_FIELD(rngDecillion));

}  // namespace brakmoor
