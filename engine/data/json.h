#pragma once
// A small JSON reader that keeps the line of every value, so data errors can
// name file and line. Accepts // and /* */ comments; otherwise strict JSON.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brakmoor {

class JsonValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind() const { return kind_; }
    int line() const { return line_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }

    bool boolean() const { return boolean_; }
    double number() const { return number_; }
    // The number's text as written, for exact 64-bit integers.
    const std::string& text() const { return text_; }
    // An integer exactly representable in int64 (no fraction, no exponent, in range).
    std::optional<int64_t> integer() const;
    // The number as a float, when a float holds it: 1e39 would be infinite and 1e-50 zero.
    std::optional<float> single() const;
    const std::string& string() const { return text_; }

    const std::vector<JsonValue>& items() const { return items_; }
    const std::vector<std::pair<std::string, JsonValue>>& members() const { return members_; }
    const JsonValue* Find(std::string_view key) const;

    static const char* KindName(Kind kind);

private:
    friend class JsonParser;
    Kind kind_ = Kind::Null;
    int line_ = 0;
    bool boolean_ = false;
    double number_ = 0;
    std::string text_;
    std::vector<JsonValue> items_;
    std::vector<std::pair<std::string, JsonValue>> members_;
};

struct JsonError {
    int line = 0;
    std::string message;
};

// Parses a whole document; on failure returns nothing and fills error. Numbers are
// finite, and strings valid UTF-8.
std::optional<JsonValue> ParseJson(std::string_view text, JsonError& error);

}  // namespace brakmoor
