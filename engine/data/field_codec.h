/*
 * Hides FieldTraits<T> behind virtual calls that take void pointers, so code holding just a
 * field's address can load or copy it. The casts are unchecked: an address must go to the codec of
 * its exact type.
 */
#pragma once
// Type-erased reading and copying of one component field type.

#include "engine/data/field_traits.h"

#include <string_view>

namespace brakmoor {

class FieldCodec {
public:
    virtual ~FieldCodec() = default;
    virtual bool Load(const JsonValue& value, void* field, LoadContext& context) const = 0;
    virtual void Copy(const void* from, void* to, const CloneContext& context) const = 0;
};

template <class T>
class TypedFieldCodec final : public FieldCodec {
public:
    bool Load(const JsonValue& value, void* field, LoadContext& context) const override {
        return FieldTraits<T>::Load(value, *static_cast<T*>(field), context);
    }
    void Copy(const void* from, void* to, const CloneContext& context) const override {
        FieldTraits<T>::Copy(*static_cast<const T*>(from), *static_cast<T*>(to), context);
    }
};

template <class T>
const FieldCodec* CodecFor() {
    // One stateless instance per T, built on the first call and owned here, so callers keep the
    // pointer but must not delete it.
    static const TypedFieldCodec<T> codec;
    return &codec;
}

}  // namespace brakmoor
