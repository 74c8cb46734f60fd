/*
 * Turns the text of physics.json into gravity, a query extent and a 32 by 32 layer matrix, kept as
 * one bit mask per layer. Load reads the file and hands it to Parse, which fills a fresh object
 * and copies it over this one only if no error was added. A validator registered during static
 * initialisation runs the same Parse on a throwaway object, so data checks and the game apply the
 * same rules.
 */
#include "engine/physics/physics_settings.h"

#include "engine/data/data_check.h"
#include "engine/data/file_line.h"
#include "engine/data/json.h"
#include "engine/data/read_text_file.h"


namespace brakmoor {
namespace {

// A layer given by name (looked up in the file's own list) or by number.
int ReadLayer(const JsonValue& value, const JsonValue* names) {
    if (value.isNumber()) {
        const auto index = value.integer();
        return index && *index >= 0 && *index < 32 ? static_cast<int>(*index) : -1;
    }
    if (!value.isString() || value.string().empty() || !names || !names->isArray()) return -1;
    // Stops at 32 because a layer number must fit a bit of a uint32_t row. If a name is listed
    // twice, the first entry wins.
    for (size_t i = 0; i < names->items().size() && i < 32; ++i) {
        const JsonValue& name = names->items()[i];
        if (name.isString() && name.string() == value.string()) return static_cast<int>(i);
    }
    return -1;
}

// The bool exists so that its initialiser runs the registration.
const bool registered = [] {
    DataCheck::RegisterValidator(
        "physics.json", [](const std::string& file, const std::string& text, std::vector<std::string>& errors) {
            PhysicsSettings settings;
            settings.Parse(text, file, errors);
        });
    return true;
}();

}  // namespace

PhysicsSettings::PhysicsSettings() { rows_.fill(0xFFFFFFFFu); }

bool PhysicsSettings::Load(const std::string& assetRoot, std::string& error) {
    std::string text;
    if (!ReadTextFile(assetRoot + "/physics.json", text)) return true;
    std::vector<std::string> errors;
    if (Parse(text, "physics.json", errors)) return true;
    // Parse adds at least one error on each path that returns false, so front() has an element
    // here.
    error = errors.front();
    return false;
}

bool PhysicsSettings::Parse(const std::string& text, const std::string& file, std::vector<std::string>& errors) {
    // The caller's list may already hold messages, so success is judged by whether it grew, not by
    // whether it is empty.
    const size_t before = errors.size();
    JsonError parseError;
    auto document = ParseJson(text, parseError);
    if (!document) {
        errors.push_back(FileLine(file, parseError.line, parseError.message));
        return false;
    }
    if (!document->isObject()) {
        errors.push_back(FileLine(file, document->line(), "physics settings must be an object"));
        return false;
    }
    const JsonValue* names = document->Find("layers");
    // Starts from the defaults, so a key absent from the file goes back to its default instead of
    // keeping this object's present value.
    PhysicsSettings parsed;
    if (const JsonValue* value = document->Find("gravity")) {
        bool ok = value->isArray() && value->items().size() == 3;
        for (size_t i = 0; ok && i < 3; ++i) {
            const std::optional<float> component = value->items()[i].single();
            ok = component.has_value();
            if (ok) parsed.gravity[static_cast<glm::length_t>(i)] = *component;
        }
        if (!ok) errors.push_back(FileLine(file, value->line(), "\"gravity\" must be three finite numbers"));
    }
    if (const JsonValue* value = document->Find("worldExtent")) {
        // The range test is negated as a whole so that NaN, which fails both comparisons, is
        // refused too.
        if (!value->isNumber() || !(value->number() >= 1.0 && value->number() <= 1e6)) {
            errors.push_back(FileLine(file, value->line(), "\"worldExtent\" must be a number from 1 to 1000000"));
        } else {
            parsed.worldExtent = static_cast<float>(value->number());
        }
    }
    if (const JsonValue* value = document->Find("ignoreCollisions")) {
        if (!value->isArray()) {
            errors.push_back(FileLine(file, value->line(), "\"ignoreCollisions\" must be a list of layer pairs"));
        } else {
            for (const JsonValue& pair : value->items()) {
                if (!pair.isArray() || pair.items().size() != 2) {
                    errors.push_back(FileLine(file, pair.line(), "a collision pair must list two layers"));
                    continue;
                }
                const int a = ReadLayer(pair.items()[0], names);
                const int b = ReadLayer(pair.items()[1], names);
                if (a < 0 || b < 0) {
                    errors.push_back(FileLine(file, pair.line(), "a collision pair names an unknown layer"));
                    continue;
                }
                parsed.IgnoreLayerCollision(a, b, true);
            }
        }
    }
    if (errors.size() != before) return false;
    *this = parsed;
    return true;
}

void PhysicsSettings::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return;
    const auto a = static_cast<size_t>(layerA);
    const auto b = static_cast<size_t>(layerB);
    if (ignore) {
        // Both rows change so that the matrix stays symmetric and Collides gives the same answer
        // in either order: ignoring 8 and 10 clears bit 10 of row 8 and bit 8 of row 10.
        rows_[a] &= ~(1u << layerB);
        rows_[b] &= ~(1u << layerA);
    } else {
        rows_[a] |= 1u << layerB;
        rows_[b] |= 1u << layerA;
    }
}

}  // namespace brakmoor
