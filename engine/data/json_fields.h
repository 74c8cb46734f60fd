#pragma once
// Typed reading of JSON members for data files that are not scenes (animation, audio),
// reporting every problem as "file:line: message". Unknown keys are errors too: a typo
// never goes unseen.

#include "engine/core/math.h"
#include "engine/data/file_line.h"
#include "engine/data/json.h"

#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brakmoor {

class JsonFields {
public:
    JsonFields(std::string file, std::vector<std::string>& errors) : file_(std::move(file)), errors_(errors) {}

    const std::string& file() const { return file_; }
    size_t errorCount() const { return errors_.size(); }

    void Error(int line, std::string_view message) {
        errors_.push_back(FileLine(file_, line, message));
    }

    // Appends in one buffer: chains of string + trip a false -Wrestrict in GCC 12 at -O3.
    static std::string Concat(std::initializer_list<std::string_view> parts) {
        size_t size = 0;
        for (std::string_view part : parts) size += part.size();
        std::string text;
        text.reserve(size);
        for (std::string_view part : parts) text.append(part);
        return text;
    }

    // Parses a whole file that must hold one object; nothing, with the error reported, if not.
    std::optional<JsonValue> ParseObject(std::string_view text, std::string_view what) {
        JsonError parseError;
        auto root = ParseJson(text, parseError);
        if (!root) {
            Error(parseError.line, parseError.message);
            return std::nullopt;
        }
        if (!root->isObject()) {
            Error(root->line(), Concat({"a ", what, " file must hold an object"}));
            return std::nullopt;
        }
        return root;
    }

    // Reports keys of object that are not in allowed.
    void CheckKeys(const JsonValue& object, std::initializer_list<std::string_view> allowed) {
        for (const auto& [key, value] : object.members()) {
            bool known = false;
            for (std::string_view name : allowed) known = known || key == name;
            if (!known) Error(value.line(), Concat({"unknown key \"", key, "\""}));
        }
    }

    // The member of the wanted kind; null (with an error when required or mistyped) otherwise.
    const JsonValue* Member(const JsonValue& object, std::string_view key, JsonValue::Kind kind, bool required) {
        const JsonValue* value = object.Find(key);
        if (!value) {
            if (required) Error(object.line(), Concat({"missing \"", key, "\""}));
            return nullptr;
        }
        if (value->kind() != kind) {
            Error(value->line(), Concat({"\"", key, "\" must be ", JsonValue::KindName(kind), ", not ",
                                         JsonValue::KindName(value->kind())}));
            return nullptr;
        }
        return value;
    }

    // Leaves out unchanged when the member is absent and not required.
    bool Number(const JsonValue& object, std::string_view key, float& out, bool required, float low, float high) {
        const JsonValue* value = Member(object, key, JsonValue::Kind::Number, required);
        if (!value) return !required && !object.Find(key);
        // Compared as stored: a key at a clip's length must pass however the two round.
        const float number = value->single().value_or(std::numeric_limits<float>::quiet_NaN());
        if (!(number >= low && number <= high)) {
            Error(value->line(), Concat({"\"", key, "\" must be between ", Text(low), " and ", Text(high)}));
            return false;
        }
        out = number;
        return true;
    }

    bool Bool(const JsonValue& object, std::string_view key, bool& out, bool required) {
        const JsonValue* value = Member(object, key, JsonValue::Kind::Bool, required);
        if (!value) return !required && !object.Find(key);
        out = value->boolean();
        return true;
    }

    bool String(const JsonValue& object, std::string_view key, std::string& out, bool required) {
        const JsonValue* value = Member(object, key, JsonValue::Kind::String, required);
        if (!value) return !required && !object.Find(key);
        out = value->string();
        return true;
    }

    // [x, y, z] of numbers.
    bool Vector(const JsonValue& value, Vector3& out) {
        if (!value.isArray() || value.items().size() != 3) {
            Error(value.line(), "expected [x, y, z]");
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            const JsonValue& item = value.items()[static_cast<size_t>(i)];
            // Bounded, so a typo with many digits cannot turn into an infinite pose.
            constexpr double kLimit = 1e6;
            if (!item.isNumber() || !(item.number() >= -kLimit && item.number() <= kLimit)) {
                Error(item.line(), "expected a number between -1000000 and 1000000");
                return false;
            }
            out[i] = static_cast<float>(item.number());
        }
        return true;
    }

private:
    static std::string Text(float value) {
        std::string text = std::to_string(value);
        while (text.size() > 1 && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
        return text;
    }

    std::string file_;
    std::vector<std::string>& errors_;
};

}  // namespace brakmoor
