/*
 * Parses JSON text in one forward pass by recursive descent and answers typed questions about the
 * resulting values. ParseJson clears the error and runs a JsonParser, whose Document calls Value,
 * which in turn recurses through ObjectValue and ArrayValue. These methods share the position pos_
 * and the line counter line_; each starts at its first character and on success stops just past
 * its last. A failure is recorded by Fail and travels up as false or nullopt, which ends the
 * parse.
 */
#include "engine/data/json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace brakmoor {

std::optional<float> JsonValue::single() const {
    if (kind_ != Kind::Number) return std::nullopt;
    const auto narrowed = static_cast<float>(number_);
    // A written 0 passes because number_ is 0 as well; a zero that arises from narrowing is
    // refused.
    if (!std::isfinite(narrowed) || (narrowed == 0 && number_ != 0)) return std::nullopt;
    return narrowed;
}

// Parses the text again instead of converting number_, since a double is exact only up to 2^53:
// 9007199254740993 would come back as 9007199254740992. "2.0" and "1e3" stop before the end of the
// text and give nothing.
std::optional<int64_t> JsonValue::integer() const {
    if (kind_ != Kind::Number) return std::nullopt;
    int64_t value = 0;
    const char* begin = text_.data();
    const char* end = begin + text_.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Linear search; the parser refuses duplicate keys, so the first match is the sole one. Returns
// null for a missing key and for a value that is not an object, whose member list is empty. The
// pointer refers into this value and lives no longer than it.
const JsonValue* JsonValue::Find(std::string_view key) const {
    for (const auto& [name, value] : members_) {
        if (name == key) return &value;
    }
    return nullptr;
}

// The phrases carry their article because ExpectKind builds "expected a number, found a string"
// from them.
const char* JsonValue::KindName(Kind kind) {
    switch (kind) {
        case Kind::Null: return "null";
        case Kind::Bool: return "a boolean";
        case Kind::Number: return "a number";
        case Kind::String: return "a string";
        case Kind::Array: return "an array";
        case Kind::Object: return "an object";
    }
    return "?";
}

// Good for one document: nothing rewinds pos_ or line_. It keeps a view of the text and a
// reference to the error, so both must outlive it.
class JsonParser {
public:
    JsonParser(std::string_view text, JsonError& error) : text_(text), error_(error) {}

    std::optional<JsonValue> Document() {
        JsonValue root;
        // Empty or blank input gets past SkipSpace and is refused by Value as an unexpected end of
        // file.
        if (!SkipSpace() || !Value(root, 0)) return std::nullopt;
        if (!SkipSpace()) return std::nullopt;
        if (pos_ < text_.size()) return Fail("unexpected text after the document");
        return root;
    }

private:
    static constexpr int kMaxDepth = 200;  // deeper nesting is refused rather than overflowing the stack

    // Records the first failure and ignores later ones, so the innermost cause wins: when Hex4
    // fails on a low surrogate, its message stays although the caller fails again. The nullopt
    // suits Document; methods returning bool write "Fail(...), false".
    std::nullopt_t Fail(std::string message) {
        if (error_.message.empty()) {
            error_.line = line_;
            error_.message = std::move(message);
        }
        return std::nullopt;
    }

    // Skips blanks and comments and keeps line_ right. False means an unterminated comment;
    // reaching the end of the text is no failure here.
    bool SkipSpace() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '\n') {
                // The newline ending a // comment is counted here too, because that branch stops
                // in front of it.
                ++line_;
                ++pos_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '*') {
                // Kept so that an unterminated comment is reported where it opens, not at the end
                // of the file.
                const int startLine = line_;
                pos_ += 2;
                while (pos_ + 1 < text_.size() && !(text_[pos_] == '*' && text_[pos_ + 1] == '/')) {
                    if (text_[pos_] == '\n') ++line_;
                    ++pos_;
                }
                if (pos_ + 1 >= text_.size()) {
                    line_ = startLine;
                    Fail("unterminated comment");
                    return false;
                }
                pos_ += 2;
            } else {
                break;
            }
        }
        return true;
    }

    // Expects blanks already skipped and a freshly built out: the false and null branches rely on
    // the defaults of boolean_ and kind_ instead of setting them.
    bool Value(JsonValue& out, int depth) {
        // The root has depth 0 and each container adds 1, so a value at depth 200 is read and one
        // at 201 refused.
        if (depth > kMaxDepth) return Fail("nesting is too deep"), false;
        if (pos_ >= text_.size()) return Fail("unexpected end of file"), false;
        // Taken before the contents are read, so a container spanning several lines reports the
        // line of its opening bracket.
        out.line_ = line_;
        const char c = text_[pos_];
        if (c == '{') return ObjectValue(out, depth);
        if (c == '[') return ArrayValue(out, depth);
        if (c == '"') {
            out.kind_ = JsonValue::Kind::String;
            return String(out.text_);
        }
        if (c == '-' || (c >= '0' && c <= '9')) return Number(out);
        if (Word("true")) {
            out.kind_ = JsonValue::Kind::Bool;
            out.boolean_ = true;
            return true;
        }
        if (Word("false")) {
            out.kind_ = JsonValue::Kind::Bool;
            return true;
        }
        if (Word("null")) return true;
        return Fail(std::string("unexpected character '") + c + "'"), false;
    }

    bool Word(std::string_view word) {
        if (text_.substr(pos_, word.size()) != word) return false;
        const size_t after = pos_ + word.size();
        // Requires the word to end here, so "nullable" is not read as null followed by stray text.
        // The cast is needed because isalnum is undefined for negative char values.
        if (after < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[after])) || text_[after] == '_'))
            return false;
        pos_ = after;
        return true;
    }

    bool ObjectValue(JsonValue& out, int depth) {
        out.kind_ = JsonValue::Kind::Object;
        ++pos_;
        if (!SkipSpace()) return false;
        // The empty object is handled before the loop, which insists on a key. A trailing comma as
        // in {"a": 1,} therefore fails with "expected a quoted key".
        if (pos_ < text_.size() && text_[pos_] == '}') {
            ++pos_;
            return true;
        }
        while (true) {
            if (!SkipSpace()) return false;
            if (pos_ >= text_.size()) return Fail("unexpected end of file inside an object"), false;
            if (text_[pos_] != '"') return Fail("expected a quoted key"), false;
            std::string key;
            if (!String(key)) return false;
            for (const auto& member : out.members_) {
                if (member.first == key) return Fail("duplicate key \"" + key + "\""), false;
            }
            if (!SkipSpace()) return false;
            if (pos_ >= text_.size() || text_[pos_] != ':') return Fail("expected ':' after key \"" + key + "\""), false;
            ++pos_;
            if (!SkipSpace()) return false;
            JsonValue value;
            if (!Value(value, depth + 1)) return false;
            // The key is moved only now, since the messages above still need it. Members keep the
            // order of the file.
            out.members_.emplace_back(std::move(key), std::move(value));
            if (!SkipSpace()) return false;
            if (pos_ >= text_.size()) return Fail("unexpected end of file inside an object"), false;
            if (text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (text_[pos_] == '}') {
                ++pos_;
                return true;
            }
            return Fail("expected ',' or '}' in an object"), false;
        }
    }

    bool ArrayValue(JsonValue& out, int depth) {
        out.kind_ = JsonValue::Kind::Array;
        ++pos_;
        if (!SkipSpace()) return false;
        // As with objects, only an empty array may close without a value; in [1,] the ']' reaches
        // Value and is refused as an unexpected character.
        if (pos_ < text_.size() && text_[pos_] == ']') {
            ++pos_;
            return true;
        }
        while (true) {
            if (!SkipSpace()) return false;
            JsonValue value;
            if (!Value(value, depth + 1)) return false;
            out.items_.push_back(std::move(value));
            if (!SkipSpace()) return false;
            if (pos_ >= text_.size()) return Fail("unexpected end of file inside an array"), false;
            if (text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            if (text_[pos_] == ']') {
                ++pos_;
                return true;
            }
            return Fail("expected ',' or ']' in an array"), false;
        }
    }

    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool Hex4(uint32_t& code) {
        if (pos_ + 4 > text_.size()) return Fail("truncated \\u escape"), false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexDigit(text_[pos_ + i]);
            if (digit < 0) return Fail("bad \\u escape"), false;
            code = code * 16 + static_cast<uint32_t>(digit);
        }
        pos_ += 4;
        return true;
    }

    // Splits the code into 6-bit groups behind a lead byte that tells the length: 0x20AC becomes
    // E2 82 AC. Does not check the code itself; String passes no surrogates and nothing above
    // 0x10FFFF.
    static void AppendUtf8(std::string& out, uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // Reads keys as well as values, starting on the opening quote, and appends the decoded text to
    // out, which should be empty.
    bool String(std::string& out) {
        ++pos_;  // opening quote
        while (true) {
            if (pos_ >= text_.size()) return Fail("unterminated string"), false;
            const char c = text_[pos_++];
            if (c == '"') return true;
            // Refusing raw line breaks also keeps line_ correct, as this loop does not count
            // lines.
            if (c == '\n') return Fail("line break inside a string"), false;
            if (static_cast<unsigned char>(c) < 0x20) return Fail("control character inside a string"), false;
            if (static_cast<unsigned char>(c) >= 0x80) {
                const size_t length = Utf8Length(static_cast<unsigned char>(c));
                if (length == 0) return Fail("invalid UTF-8 inside a string"), false;
                // Copies the whole checked sequence at once. pos_ is already past the lead byte,
                // hence pos_ - 1 here and length - 1 below.
                out.append(text_.substr(pos_ - 1, length));
                pos_ += length - 1;
                continue;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) return Fail("unterminated string"), false;
            const char e = text_[pos_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    uint32_t code;
                    if (!Hex4(code)) return false;
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        uint32_t low;
                        if (text_.substr(pos_, 2) != "\\u") return Fail("unpaired surrogate"), false;
                        pos_ += 2;
                        if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return Fail("unpaired surrogate"), false;
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else if (code >= 0xDC00 && code <= 0xDFFF) {
                        // A low surrogate with no high one before it names no character and has no
                        // valid UTF-8 form.
                        return Fail("unpaired surrogate"), false;
                    }
                    AppendUtf8(out, code);
                    break;
                }
                default: return Fail(std::string("bad escape '\\") + e + "'"), false;
            }
        }
    }

    // Whether the digits before the exponent are not all zero.
    static bool HasNonZeroDigit(std::string_view number) {
        for (const char c : number) {
            // Exponent digits must not count: 0e5 is a true zero, while 1e-400 is a nonzero number
            // that was lost.
            if (c == 'e' || c == 'E') break;
            if (c >= '1' && c <= '9') return true;
        }
        return false;
    }

    // Length of the well-formed UTF-8 sequence at text_[pos_ - 1] (its lead byte), 0 if it is not one.
    size_t Utf8Length(unsigned char lead) const {
        size_t length = 0;
        uint32_t code = 0;
        // C0 and C1 could only begin overlong forms, bytes above F4 would pass U+10FFFF, and 80 to
        // BF are continuation bytes, so none of these may lead.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
        } else {
            return 0;
        }
        // Checked before the loop so that a sequence cut off by the end of the text is not read
        // past it.
        if (pos_ - 1 + length > text_.size()) return 0;
        for (size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(text_[pos_ - 1 + i]);
            if ((next & 0xC0u) != 0x80u) return 0;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
        const uint32_t lowest = length == 2 ? 0x80u : length == 3 ? 0x800u : 0x10000u;
        // For example, E0 80 AF decodes to 0x2F, below the 0x800 that three bytes must reach.
        if (code < lowest || code > 0x10FFFFu || (code >= 0xD800u && code <= 0xDFFFu)) return 0;
        return length;
    }

    // Checks the JSON grammar by hand before calling strtod, which would also take forms such as
    // "0x10" or "inf".
    bool Number(JsonValue& out) {
        const size_t start = pos_;
        if (text_[pos_] == '-') ++pos_;
        auto digits = [&] {
            const size_t from = pos_;
            while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') ++pos_;
            return pos_ - from;
        };
        // A leading 0 stands alone, so "012" stops after the 0 and is refused by the check for
        // trailing characters below.
        if (pos_ < text_.size() && text_[pos_] == '0') {
            ++pos_;
        } else if (digits() == 0) {
            return Fail("bad number"), false;
        }
        if (pos_ < text_.size() && text_[pos_] == '.') {
            ++pos_;
            if (digits() == 0) return Fail("bad number: digits expected after '.'"), false;
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            if (digits() == 0) return Fail("bad number: digits expected in exponent"), false;
        }
        if (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.'))
            return Fail("bad number"), false;
        out.kind_ = JsonValue::Kind::Number;
        // The copy serves twice: strtod needs the terminating null that a view lacks, and
        // integer() later reads the digits exactly.
        out.text_.assign(text_.substr(start, pos_ - start));
        out.number_ = std::strtod(out.text_.c_str(), nullptr);
        // 1e400 would be infinity and 1e-400 zero: neither is what the author wrote.
        if (!std::isfinite(out.number_)) return Fail("number " + out.text_ + " is too large to be a finite number"), false;
        if (out.number_ == 0 && HasNonZeroDigit(out.text_)) {
            return Fail("number " + out.text_ + " is too small: it would read as 0"), false;
        }
        return true;
    }

    std::string_view text_;
    JsonError& error_;
    size_t pos_ = 0;
    int line_ = 1;
};

std::optional<JsonValue> ParseJson(std::string_view text, JsonError& error) {
    // Must come first, because Fail takes a non-empty message as a sign that an error is already
    // recorded; an old one would mask the new.
    error = {};
    return JsonParser(text, error).Document();
}

}  // namespace brakmoor
