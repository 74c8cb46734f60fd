/*
 * Carries one value of a few basic kinds, tagged by kind_. Each value constructor sets the tag and
 * one matching member, and the rest keep their defaults. The constructors are implicit, so a call
 * can pass a plain value; a reader checks the kind before taking it.
 */
#pragma once
// The optional argument of a message, Invoke or animation event. Holds views and
// pointers only, so sending a message never allocates.

#include <cstdint>
#include <string_view>

namespace brakmoor {

class Object;

class MessageArg {
public:
    enum class Kind { None, Bool, Integer, Number, Text, Object };

    MessageArg() = default;
    MessageArg(bool value) : kind_(Kind::Bool), integer_(value ? 1 : 0) {}
    MessageArg(int value) : kind_(Kind::Integer), integer_(value) {}
    MessageArg(int64_t value) : kind_(Kind::Integer), integer_(value) {}
    MessageArg(float value) : kind_(Kind::Number), number_(value) {}
    MessageArg(double value) : kind_(Kind::Number), number_(value) {}
    MessageArg(std::string_view text) : kind_(Kind::Text), text_(text) {}
    // Without this overload a string literal would convert to bool. The text must be non-null and
    // end in a zero, because string_view measures it.
    MessageArg(const char* text) : kind_(Kind::Text), text_(text) {}
    MessageArg(Object* object) : kind_(Kind::Object), object_(object) {}

    Kind kind() const { return kind_; }
    bool isNone() const { return kind_ == Kind::None; }
    // Drops the fraction of a Number: 2.9 gives 2, -2.9 gives -2.
    int64_t integer() const { return kind_ == Kind::Number ? static_cast<int64_t>(number_) : integer_; }
    double number() const { return kind_ == Kind::Number ? number_ : static_cast<double>(integer_); }
    std::string_view text() const { return text_; }
    Object* object() const { return object_; }
    bool isNumeric() const { return kind_ == Kind::Bool || kind_ == Kind::Integer || kind_ == Kind::Number; }

private:
    Kind kind_ = Kind::None;
    int64_t integer_ = 0;
    double number_ = 0;
    std::string_view text_;
    Object* object_ = nullptr;
};

}  // namespace brakmoor
