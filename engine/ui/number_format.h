#pragma once
// The one home for number text, engine and game alike (standard and custom patterns):
//   Fixed(75.456, 2)            "75.46"   (standard "F2")
//   Custom(12.34, "0.#")        "12.3"
//   Custom(9999, "#,0")         "9,999"
//   Custom(12345, "#,.##K")     "12.35K"  (a comma before the point divides by 1000)
//   Composite("{0} M", {42})    "42 M"    ("{0:F2}" applies a format to the argument)
// Halves round away from zero, on the exact value. The decimal point is always '.' and
// the group separator ','; the locale is not consulted. The overloads that take an out
// text append to it and allocate only when it must grow, so a label updated every
// frame can reuse its buffer.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace brakmoor {

using FormatArg = std::variant<int64_t, double, std::string_view>;

class NumberFormat {
public:
    static void Fixed(double value, int decimals, std::string& out);
    static std::string Fixed(double value, int decimals);

    // Pattern characters: '0' a digit always written, '#' a digit written when
    // significant, '.' the decimal point, ',' grouping by thousands between integer
    // placeholders or, right before the point (or the end), a division by 1000; other
    // characters are copied, before or after the number.
    static void Custom(double value, std::string_view pattern, std::string& out);
    static void Custom(int64_t value, std::string_view pattern, std::string& out);
    static std::string Custom(double value, std::string_view pattern);
    static std::string Custom(int64_t value, std::string_view pattern);

    // A format as written after the colon of a composite item: "F<n>", "D", "N<n>"
    // (grouped, n decimals) or a custom pattern; empty is the plain value.
    static void Format(const FormatArg& value, std::string_view format, std::string& out);

    // "{index}" and "{index:format}" items filled from args; "{{" and "}}" are braces.
    // An item whose index has no argument is written as it stands.
    static void Composite(std::string_view pattern, std::span<const FormatArg> args, std::string& out);
    static void Composite(std::string_view pattern, std::initializer_list<FormatArg> args, std::string& out) {
        Composite(pattern, std::span<const FormatArg>(args.begin(), args.size()), out);
    }
    static std::string Composite(std::string_view pattern, std::initializer_list<FormatArg> args);
};

}  // namespace brakmoor
