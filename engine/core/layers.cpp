/*
 * Keeps the layer name table and translates between names and indices. Load resets the table to
 * the built-in names, then overwrites slots from index 0 with the list in physics.json, so a
 * shorter list leaves the later defaults in place. An unused slot holds an empty string, which
 * NameToLayer refuses to look up.
 */
#include "engine/core/layers.h"

#include "engine/core/engine.h"
#include "engine/data/file_line.h"
#include "engine/data/json.h"
#include "engine/data/read_text_file.h"

namespace brakmoor {

Layers& Layers::Instance() { return Engine::Instance().Module<Layers>(); }

Layers::Layers() { SetDefaults(); }

void Layers::SetDefaults() {
    names_ = {};
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

bool Layers::Load(const std::string& assetRoot, std::string& error) {
    SetDefaults();
    std::string text;
    const std::string file = assetRoot + "/physics.json";
    if (!ReadTextFile(file, text)) return true;  // no file: the default names stand
    JsonError parseError;
    auto document = ParseJson(text, parseError);
    if (!document) {
        error = FileLine("physics.json", parseError.line, parseError.message);
        return false;
    }
    const JsonValue* layers = document->Find("layers");
    if (!layers) return true;
    // The size limit keeps the names_[i] write below within the 32 slots.
    if (!layers->isArray() || layers->items().size() > 32) {
        error = FileLine("physics.json", layers->line(), "\"layers\" must list at most 32 names");
        return false;
    }
    for (size_t i = 0; i < layers->items().size(); ++i) {
        const JsonValue& name = layers->items()[i];
        if (!name.isString()) {
            error = FileLine("physics.json", name.line(), "a layer name must be a string");
            // Entries before the bad one have already replaced their slots.
            return false;
        }
        names_[i] = name.string();
    }
    return true;
}

int Layers::NameToLayer(std::string_view name) const {
    // Without this an empty name would match the first unused slot, 3 in the default table. When
    // names repeat, the lowest index wins.
    if (name.empty()) return -1;
    for (size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) return static_cast<int>(i);
    }
    return -1;
}

const std::string& Layers::LayerToName(int layer) const {
    // Static, so the reference returned for an out-of-range layer outlives the call.
    static const std::string none;
    if (layer < 0 || layer >= 32) return none;
    return names_[static_cast<size_t>(layer)];
}

void Layers::SetName(int layer, std::string_view name) {
    if (layer >= 0 && layer < 32) names_[static_cast<size_t>(layer)] = name;
}

}  // namespace brakmoor
