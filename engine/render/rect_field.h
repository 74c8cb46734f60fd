#pragma once
// Rect in data files: [x, y, width, height].

#include "engine/data/field_traits.h"
#include "engine/render/rect.h"

namespace brakmoor {

template <>
struct FieldTraits<Rect> : PlainCopy<Rect> {
    static bool Load(const JsonValue& value, Rect& out, LoadContext& context) {
        float parts[4];
        if (!field_detail::ReadFloats(value, parts, 4, context)) return false;
        out = Rect(parts[0], parts[1], parts[2], parts[3]);
        return true;
    }
};

}  // namespace brakmoor
