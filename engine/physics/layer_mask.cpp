/*
 * Turns layer names into bit masks, in code and when loading data. Name lookups go to the shared
 * Layers registry, where a negative index means an unknown name.
 */
#include "engine/physics/layer_mask.h"

#include "engine/core/layers.h"

#include <string>

namespace brakmoor {

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        // Layers 3 and 5 give 8 | 32 = 40.
        if (layer >= 0) mask |= 1u << layer;
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view name) { return Layers::Instance().NameToLayer(name); }

std::string_view LayerMask::LayerToName(int layer) { return Layers::Instance().LayerToName(layer); }

bool FieldTraits<LayerMask>::Load(const JsonValue& value, LayerMask& out, LoadContext& context) {
    if (value.isNumber()) {
        // -1 is the usual "everything".
        const auto bits = value.integer();
        // A fractional or out-of-range number fails and leaves out untouched.
        if (!bits || *bits < -1 || *bits > 0xFFFFFFFFll) {
            context.Error(value.line(), "a layer mask number must be an integer from -1 to 4294967295");
            return false;
        }
        out = LayerMask(*bits == -1 ? LayerMask::kEverything : static_cast<uint32_t>(*bits));
        return true;
    }
    if (!value.isArray()) {
        context.Error(value.line(), "a layer mask must be a list of layer names or a number");
        return false;
    }
    uint32_t mask = 0;
    // Loading goes on after a bad entry, so each one is reported in a single pass.
    bool ok = true;
    for (const JsonValue& item : value.items()) {
        if (!item.isString()) {
            context.Error(item.line(), "a layer mask lists layer names");
            ok = false;
            continue;
        }
        const int layer = LayerMask::NameToLayer(item.string());
        if (layer < 0) {
            context.Error(item.line(), "unknown layer \"" + item.string() + "\"");
            ok = false;
            continue;
        }
        mask |= 1u << layer;
    }
    // Written even on failure, with the layers that were recognised. An empty list loads as an
    // empty mask.
    out = LayerMask(mask);
    return ok;
}

}  // namespace brakmoor
