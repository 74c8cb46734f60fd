/*
 * Builds one mesh out of transformed, coloured primitives listed in JSON. Load reads the text and
 * hands it to Parse, which the data check also runs directly, so both apply the same rules. Parse
 * collects problems in a DataFileContext and carries on past a bad part, so one run can report
 * several. A file with any reported error yields null, and its messages go to the caller's list.
 */
#include "engine/render/mesh_file.h"

#include "engine/data/data_check.h"
#include "engine/data/field_traits.h"
#include "engine/render/data_file_context.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace brakmoor {
namespace {

// Registered during static initialisation; the bool exists only to run the lambda. The validator
// keeps the errors and drops the mesh.
[[maybe_unused]] const bool registered = [] {
    DataCheck::RegisterValidator("meshes", [](const std::string& file, const std::string& text,
                                              std::vector<std::string>& errors) { MeshFile::Parse(text, file, errors); });
    return true;
}();

// Bounds of what a mesh file may build, so a short file cannot claim huge meshes or
// push vertices to infinity.
constexpr size_t kMaxParts = 256;
// Limits each part's position and scale. The message in Parse spells the number out, so change
// both together.
constexpr float kMaxCoordinate = 1.0e5f;

bool InRange(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::abs(v.x) <= kMaxCoordinate &&
           std::abs(v.y) <= kMaxCoordinate && std::abs(v.z) <= kMaxCoordinate;
}

// A missing key counts as success and leaves out as it was, so callers put the default there
// first.
template <class T>
bool ReadOptional(const JsonValue& part, const char* key, T& out, DataFileContext& context) {
    const JsonValue* value = part.Find(key);
    context.SetField(key);
    const bool ok = !value || FieldTraits<T>::Load(*value, out, context);
    context.SetField("");
    return ok;
}

}  // namespace

std::shared_ptr<Mesh> MeshFile::Load(const std::string& path, std::string& error) {
    std::string text;
    if (!ReadAssetFile(path, text)) {
        error = "no such file";
        return nullptr;
    }
    std::vector<std::string> errors;
    auto mesh = Parse(text, path, errors);
    if (!mesh) {
        for (const std::string& line : errors) error += (error.empty() ? "" : "; ") + line;
    }
    return mesh;
}

std::shared_ptr<Mesh> MeshFile::Parse(const std::string& text, const std::string& file, std::vector<std::string>& errors) {
    DataFileContext context(file);
    JsonError jsonError;
    auto document = ParseJson(text, jsonError);
    if (!document) {
        context.Error(jsonError.line, jsonError.message);
        errors.insert(errors.end(), context.errors().begin(), context.errors().end());
        return nullptr;
    }
    const JsonValue* parts = document->isObject() ? document->Find("parts") : nullptr;
    if (!parts || !parts->isArray() || parts->items().empty()) {
        context.Error(document->line(), "a mesh file needs a non-empty \"parts\" list");
        errors.insert(errors.end(), context.errors().begin(), context.errors().end());
        return nullptr;
    }
    if (parts->items().size() > kMaxParts) {
        context.Error(parts->line(), "a mesh file has at most " + std::to_string(kMaxParts) + " parts");
        errors.insert(errors.end(), context.errors().begin(), context.errors().end());
        return nullptr;
    }
    float coarseBeyond = 0;
    // An absent key leaves 0, which passes the check, so the Find inside is reached only when the
    // key exists. The negated comparison also catches NaN.
    if (ReadOptional(*document, "coarseBeyond", coarseBeyond, context) &&
        (!(coarseBeyond >= 0.0f) || !std::isfinite(coarseBeyond))) {
        context.SetField("coarseBeyond");
        context.Error(document->Find("coarseBeyond")->line(), "must be a distance of 0 or more");
        context.SetField("");
    }
    auto mesh = std::make_shared<Mesh>();
    auto coarse = coarseBeyond > 0 ? std::make_shared<Mesh>() : nullptr;
    for (const JsonValue& part : parts->items()) {
        const JsonValue* name = part.isObject() ? part.Find("mesh") : nullptr;
        if (!name || !name->isString()) {
            context.Error(part.line(), "each part needs \"mesh\": a primitive name");
            continue;
        }
        auto primitive = Mesh::Primitive(name->string());
        if (!primitive) {
            context.Error(name->line(), "unknown primitive \"" + name->string() + "\"");
            continue;
        }
        Vector3 position(0.0f), scale(1.0f);
        Quaternion rotation(1, 0, 0, 0);
        Color color = Color::White();
        bool ok = ReadOptional(part, "position", position, context);
        // ReadOptional stands left of && so that it still runs, and can report, after an earlier
        // field failed.
        ok = ReadOptional(part, "rotation", rotation, context) && ok;
        ok = ReadOptional(part, "scale", scale, context) && ok;
        ok = ReadOptional(part, "color", color, context) && ok;
        if (!ok) continue;
        if (!InRange(position) || !InRange(scale)) {
            context.Error(part.line(), "position and scale must be finite and within 100000");
            continue;
        }
        // Applied right to left: scale, rotate, move. With scale 2, 90 degrees about y and
        // position (0, 1, 0), the point (0.5, 0, 0) becomes (1, 0, 0), then (0, 0, -1), then (0,
        // 1, -1).
        const Matrix4 transform =
            glm::translate(Matrix4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(Matrix4(1.0f), scale);
        mesh->Append(*primitive, transform, color);
        // The same transform and colour keep both meshes aligned when one replaces the other.
        // CoarsePrimitive must know each name Primitive accepts, since its result is dereferenced
        // directly.
        if (coarse) coarse->Append(*Mesh::CoarsePrimitive(name->string()), transform, color);
    }
    if (context.failed()) {
        errors.insert(errors.end(), context.errors().begin(), context.errors().end());
        return nullptr;
    }
    mesh->SetName(file);
    if (coarse) {
        coarse->SetName(file + " (coarse)");
        mesh->SetCoarse(std::move(coarse), coarseBeyond);
    }
    return mesh;
}

}  // namespace brakmoor
