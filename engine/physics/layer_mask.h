#pragma once
// A set of the 32 object layers as bits. Data files give it as a list of layer names
// (["HitArea", "Track"]) or as the plain bit mask.

#include "engine/data/field_traits.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace brakmoor {

struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t bits) : value(bits) {}
    constexpr operator uint32_t() const { return value; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1u); }

    static constexpr uint32_t kEverything = 0xFFFFFFFFu;
    // Bits of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static int NameToLayer(std::string_view name);
    static std::string_view LayerToName(int layer);
};

template <>
struct FieldTraits<LayerMask> : PlainCopy<LayerMask> {
    static bool Load(const JsonValue& value, LayerMask& out, LoadContext& context);
};

}  // namespace brakmoor
