/*
 * Turns material JSON into Material objects and keeps their named properties. Loading goes from
 * Load, which reads the file, to Parse, which starts from the defaults, applies the keys it finds
 * and returns null if anything was wrong. Float properties live in a small list searched by name,
 * while the curve and snow values are also mirrored in plain members for the renderer, so writes
 * have to go through SetFloat to keep the two in step.
 */
#include "engine/render/material.h"

#include "engine/data/asset.h"
#include "engine/data/data_check.h"
#include "engine/data/field_traits.h"
#include "engine/render/data_file_context.h"
#include "engine/render/texture.h"

#include <cmath>

namespace brakmoor {
namespace {

// Runs during static initialisation for its side effects; the value itself is not needed. The
// validator drops the parsed material and keeps just the errors, and since Parse loads the texture
// as well, a missing image shows up in the data check.
[[maybe_unused]] const bool registered = [] {
    AssetLibrary::RegisterLoader<Material>(
        [](const std::string& path, std::string& error) { return Material::Load(path, error); });
    DataCheck::RegisterValidator("materials", [](const std::string& file, const std::string& text,
                                                 std::vector<std::string>& errors) { Material::Parse(text, file, errors); });
    return true;
}();

// Gives the position of the matching name, which Parse casts straight to an enum, so the names
// must be listed in the enum's order: "additive" is third, gives 2 and becomes
// BlendMode::Additive. On a mismatch out is left alone and the error lists the accepted names.
bool ReadChoice(const JsonValue& value, std::initializer_list<const char*> names, int& out, DataFileContext& context) {
    if (value.isString()) {
        int index = 0;
        for (const char* name : names) {
            if (value.string() == name) {
                out = index;
                return true;
            }
            ++index;
        }
    }
    std::string list;
    for (const char* name : names) list += (list.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    context.Error(value.line(), "expected one of " + list);
    return false;
}

}  // namespace

// The texture is shared with the copy, not duplicated. The version is not carried over, so the
// copy starts again from 1. A new member must be added here by hand, or clones will silently fall
// back to its default.
std::shared_ptr<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>();
    copy->shader_ = shader_;
    copy->blend_ = blend_;
    copy->color_ = color_;
    copy->texture_ = texture_;
    copy->floats_ = floats_;
    copy->curve_[0] = curve_[0];
    copy->curve_[1] = curve_[1];
    copy->snow_ = snow_;
    copy->curved_ = curved_;
    copy->fog_ = fog_;
    copy->doubleSided_ = doubleSided_;
    copy->name_ = name_ + " (Instance)";
    return copy;
}

// Any other name reads as the clear colour, matching SetColor, which ignores such names.
Color Material::GetColor(std::string_view name) const {
    return name == "_Color" || name == "color" ? color_ : Color::Clear();
}

void Material::SetColor(std::string_view name, const Color& color) {
    if (name == "_Color" || name == "color") SetColor(color);
}

float Material::GetFloat(std::string_view name) const {
    for (const FloatProperty& property : floats_) {
        if (property.name == name) return property.value;
    }
    return 0.0f;
}

// Updates the mirrored member first, then the list entry of the same name, adding one if there is
// none. The version moves on even when the value is unchanged, and nothing is clamped here.
void Material::SetFloat(std::string_view name, float value) {
    if (name == "CurveX") curve_[0] = value;
    if (name == "CurveY") curve_[1] = value;
    if (name == "Snow") snow_ = value;
    for (FloatProperty& property : floats_) {
        if (property.name == name) {
            property.value = value;
            Changed();
            return;
        }
    }
    floats_.push_back({std::string(name), value});
    Changed();
}

// The main colour is there on any material. The curve and snow names are listed from the start on
// a parsed material, but on one built in code they appear only once set.
bool Material::HasProperty(std::string_view name) const {
    if (name == "_Color" || name == "color") return true;
    for (const FloatProperty& property : floats_) {
        if (property.name == name) return true;
    }
    return false;
}

// Joins the parse errors into one line separated by "; ". They are appended to error without
// clearing it, so the caller should pass it in empty.
std::shared_ptr<Material> Material::Load(const std::string& path, std::string& error) {
    std::string text;
    if (!ReadAssetFile(path, text)) {
        error = "no such file";
        return nullptr;
    }
    std::vector<std::string> errors;
    auto material = Parse(text, path, errors);
    for (const std::string& line : errors) error += (error.empty() ? "" : "; ") + line;
    return material;
}

// Carries on after a bad key so that one run reports as many mistakes as possible. Values read
// before an error may already be stored, but the half-filled material never leaves this function.
std::shared_ptr<Material> Material::Parse(const std::string& text, const std::string& file,
                                          std::vector<std::string>& errors) {
    DataFileContext context(file);
    JsonError jsonError;
    auto document = ParseJson(text, jsonError);
    auto material = std::make_shared<Material>();
    material->name_ = file;
    // The curve properties exist on every material, so the game's per-frame set finds them.
    material->floats_.push_back({"CurveX", 0});
    material->floats_.push_back({"CurveY", 0});
    material->floats_.push_back({"Snow", 0});
    if (!document) {
        context.Error(jsonError.line, jsonError.message);
    } else if (!document->isObject()) {
        context.Error(document->line(), "a material file is an object");
    } else {
        for (const auto& [key, value] : document->members()) {
            int choice = 0;
            context.SetField(key);
            if (key == "shader") {
                if (ReadChoice(value, {"lit", "unlit", "particle"}, choice, context)) {
                    material->shader_ = static_cast<MaterialShader>(choice);
                }
            } else if (key == "blend") {
                if (ReadChoice(value, {"opaque", "transparent", "additive"}, choice, context)) {
                    material->blend_ = static_cast<BlendMode>(choice);
                }
            } else if (key == "color") {
                // The colour is written before it is checked. That does no harm, because the error
                // below makes Parse return null.
                if (FieldTraits<Color>::Load(value, material->color_, context)) {
                    const Color& c = material->color_;
                    if (!std::isfinite(c.r) || !std::isfinite(c.g) || !std::isfinite(c.b) || !std::isfinite(c.a)) {
                        context.Error(value.line(), "colour channels must be finite");
                    }
                }
            } else if (key == "texture") {
                if (!value.isString()) {
                    context.Error(value.line(), "\"texture\" is a path");
                    continue;
                }
                std::string error;
                material->texture_ = AssetLibrary::Load<Texture>(value.string(), error);
                if (!material->texture_) context.Error(value.line(), "cannot load \"" + value.string() + "\": " + error);
            } else if (key == "curved") {
                FieldTraits<bool>::Load(value, material->curved_, context);
            } else if (key == "fog") {
                FieldTraits<bool>::Load(value, material->fog_, context);
            } else if (key == "doubleSided") {
                FieldTraits<bool>::Load(value, material->doubleSided_, context);
            } else if (key == "floats") {
                if (!value.isObject()) {
                    context.Error(value.line(), "\"floats\" maps names to numbers");
                    continue;
                }
                for (const auto& [name, number] : value.members()) {
                    float parsed = 0;
                    if (!FieldTraits<float>::Load(number, parsed, context)) continue;
                    if (!std::isfinite(parsed)) {
                        context.Error(number.line(), "\"" + name + "\" must be a finite number");
                        continue;
                    }
                    // Goes through SetFloat so the mirrored members follow: {"CurveY": 5} changes
                    // the entry added above and also what curveY() returns.
                    material->SetFloat(name, parsed);
                }
            } else {
                context.Error(value.line(), "unknown material key \"" + key + "\"");
            }
        }
    }
    // Errors are added after those already in the caller's list, so one list can gather the
    // results of several files.
    if (context.failed()) {
        errors.insert(errors.end(), context.errors().begin(), context.errors().end());
        return nullptr;
    }
    return material;
}

}  // namespace brakmoor
