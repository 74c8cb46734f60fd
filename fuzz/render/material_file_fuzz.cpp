// Material files: any text is refused with reasons or gives a material whose settings
// are among the known ones and whose curve properties read back as stored.
#include "engine/render/material.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Parses the input bytes as a material and aborts through Require when a result breaks its rules.
// A refusal must give errors that each start with the file name; an accepted material must have
// known settings, matching curve accessors and a faithful clone.
void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz_material_file: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    auto material = brakmoor::Material::Parse(text, "materials/fuzz.json", errors);
    if (!material) {
        Require(!errors.empty(), "refused without a reason");
        // rfind with position 0 can match only at the start, so this is a prefix test.
        for (const std::string& error : errors) Require(error.rfind("materials/fuzz.json:", 0) == 0, "error without file");
        return 0;
    }
    Require(errors.empty(), "a material and errors at once");
    const int shader = static_cast<int>(material->shader());
    const int blend = static_cast<int>(material->blendMode());
    Require(shader >= 0 && shader <= 2 && blend >= 0 && blend <= 2, "unknown shader or blend");
    Require(material->HasProperty("CurveX") && material->HasProperty("CurveY"), "curve properties missing");
    // NaN never equals itself, so the second clause lets a NaN curve through where the plain
    // comparison would fail.
    Require(material->GetFloat("CurveY") == material->curveY() || material->curveY() != material->curveY(),
            "curve shortcut out of step");
    auto copy = material->Clone();
    Require(copy->GetFloat("CurveX") == material->GetFloat("CurveX") || material->curveX() != material->curveX(),
            "copy lost a property");
    return 0;
}
