/*
 * Picks at compile time how a field type is loaded and copied, one FieldTraits specialization per
 * type or family of types. Load checks the JSON value, writes the field and returns false after a
 * failure; Copy moves a value from an original object to its clone. Plain values inherit an
 * assigning Copy, while vectors copy element by element so that references inside them are
 * remapped. A reference within the same file cannot be resolved while loading, so its slot and a
 * ResolveRef function go to the LoadContext for later.
 */
#pragma once
// How each field type is read from JSON and copied by Instantiate.
// Supported: bool, integers, float, double, string, enums declared with BRAKMOOR_ENUM,
// Vector2/3/4, Quaternion (Euler degrees in files), Color, std::vector of these,
// Ref<GameObject>/Ref<Transform>/Ref<AnyComponent> ("@path" in the same file or
// "prefab:path"), and Asset<T> (a data path).

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/data/asset.h"
#include "engine/data/json.h"
#include "engine/data/load_context.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace brakmoor {

// One enum name as data files spell it, with its number. The number is int64_t so that a single
// non-template ReadEnum serves every enum; the loader casts it back to E.
struct EnumEntry {
    std::string name;
    int64_t value;
};

std::vector<EnumEntry> ParseEnumEntries(std::string_view names, std::initializer_list<int64_t> values);

// Holds when BrakmoorEnumEntries accepts an E*. The call is found through the enum's own
// namespace, which is why BRAKMOOR_ENUM has to be placed there. The pointer just selects the
// overload and is never read by the function the macro defines.
template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires(E* e) {
    { BrakmoorEnumEntries(e) } -> std::convertible_to<std::span<const EnumEntry>>;
};

// Left undefined on purpose, so a field of an unsupported type, or an enum without BRAKMOOR_ENUM,
// fails to compile. The second parameter exists for the enable_if specializations below.
template <class T, class = void>
struct FieldTraits;

namespace field_detail {
bool ExpectKind(const JsonValue& value, JsonValue::Kind kind, LoadContext& context);
bool ReadFloats(const JsonValue& value, float* out, size_t count, LoadContext& context);
// A number that a float holds; else an error naming it.
bool ReadFloat(const JsonValue& value, float& out, LoadContext& context);
bool ReadColor(const JsonValue& value, Color& out, LoadContext& context);
bool ReadInteger(const JsonValue& value, int64_t low, int64_t high, int64_t& out, LoadContext& context);
bool ReadEnum(const JsonValue& value, std::span<const EnumEntry> entries, int64_t& out, LoadContext& context);
}  // namespace field_detail

// Copy by assignment, ignoring the context. Fits types whose value means the same in the clone; a
// type that points at cloned objects needs its own Copy, as Ref has.
template <class T>
struct PlainCopy {
    static void Copy(const T& from, T& to, const CloneContext&) { to = from; }
};

template <>
struct FieldTraits<bool> : PlainCopy<bool> {
    static bool Load(const JsonValue& value, bool& out, LoadContext& context) {
        if (!field_detail::ExpectKind(value, JsonValue::Kind::Bool, context)) return false;
        out = value.boolean();
        return true;
    }
};

// Covers the integral types except bool, which has its own specialization and would otherwise
// accept 0 and 1 here.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : PlainCopy<T> {
    static bool Load(const JsonValue& value, T& out, LoadContext& context) {
        int64_t parsed = 0;
        const int64_t low = static_cast<int64_t>(std::numeric_limits<T>::min());
        // Parsing goes through int64_t, so the upper limit of uint64_t is cut to the int64_t
        // maximum. The comparison is made unsigned, since that limit would not fit a signed one.
        // Smaller types keep their own range: uint8_t gets 0 to 255.
        const int64_t high = std::numeric_limits<T>::max() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                                 ? std::numeric_limits<int64_t>::max()
                                 : static_cast<int64_t>(std::numeric_limits<T>::max());
        // The range check makes the cast below exact; without it 300 would become 44 in a uint8_t.
        if (!field_detail::ReadInteger(value, low, high, parsed, context)) return false;
        out = static_cast<T>(parsed);
        return true;
    }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCopy<T> {
    static bool Load(const JsonValue& value, T& out, LoadContext& context) {
        if (!field_detail::ExpectKind(value, JsonValue::Kind::Number, context)) return false;
        // A float needs a second range check because a finite double can still overflow or vanish
        // when narrowed. A double takes the parsed number as it is.
        if constexpr (std::is_same_v<T, float>) return field_detail::ReadFloat(value, out, context);
        out = static_cast<T>(value.number());
        return true;
    }
};

template <>
struct FieldTraits<std::string> : PlainCopy<std::string> {
    static bool Load(const JsonValue& value, std::string& out, LoadContext& context) {
        if (!field_detail::ExpectKind(value, JsonValue::Kind::String, context)) return false;
        out = value.string();
        return true;
    }
};

template <ReflectedEnum E>
struct FieldTraits<E> : PlainCopy<E> {
    static bool Load(const JsonValue& value, E& out, LoadContext& context) {
        int64_t parsed = 0;
        // The null pointer carries only the type E for overload selection.
        if (!field_detail::ReadEnum(value, BrakmoorEnumEntries(static_cast<E*>(nullptr)), parsed, context)) return false;
        out = static_cast<E>(parsed);
        return true;
    }
};

template <glm::length_t N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> : PlainCopy<glm::vec<N, float, glm::defaultp>> {
    static bool Load(const JsonValue& value, glm::vec<N, float, glm::defaultp>& out, LoadContext& context) {
        // Relies on the N floats of a glm vector lying side by side, so that &out[0] serves as an
        // array. The JSON list must have exactly N numbers.
        return field_detail::ReadFloats(value, &out[0], N, context);
    }
};

template <>
struct FieldTraits<Quaternion> : PlainCopy<Quaternion> {
    static bool Load(const JsonValue& value, Quaternion& out, LoadContext& context) {
        // The three angles go to a temporary, so a bad list leaves the quaternion unchanged. The
        // conversion happens just here; Copy assigns the finished quaternion.
        Vector3 degrees;
        if (!field_detail::ReadFloats(value, &degrees[0], 3, context)) return false;
        out = Math::Euler(degrees);
        return true;
    }
};

template <>
struct FieldTraits<Color> : PlainCopy<Color> {
    static bool Load(const JsonValue& value, Color& out, LoadContext& context) {
        return field_detail::ReadColor(value, out, context);
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static bool Load(const JsonValue& value, std::vector<T>& out, LoadContext& context) {
        // A value that is not an array is refused before clear, so the old contents survive that
        // error but not a bad element.
        if (!field_detail::ExpectKind(value, JsonValue::Kind::Array, context)) return false;
        // Sized first: deferred references point into the elements.
        out.clear();
        out.resize(value.items().size());
        bool ok = true;
        for (size_t i = 0; i < out.size(); ++i) {
            // Load stands left of && so that it still runs after an earlier failure. With a bad
            // second item of three, the third is loaded too, both faults in a longer list are
            // reported, and the result is false.
            ok = FieldTraits<T>::Load(value.items()[i], out[i], context) && ok;
        }
        return ok;
    }
    static void Copy(const std::vector<T>& from, std::vector<T>& to, const CloneContext& context) {
        to.resize(from.size());
        // Going through FieldTraits<T> matters for Ref elements: assigning the whole vector would
        // leave the clone's references pointing at the original objects.
        for (size_t i = 0; i < from.size(); ++i) FieldTraits<T>::Copy(from[i], to[i], context);
    }
};

namespace field_detail {

// Finds the T that belongs to target and stores it in slot, which must point to a Ref<T> because
// the cast is unchecked. The void pointer gives every T the same signature, so DeferReference can
// take any of them. On failure the slot is untouched and whyNot gets a phrase meant to follow the
// target's name.
template <class T>
bool ResolveRef(void* slot, GameObject& target, std::string& whyNot) {
    T* found = nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        found = &target;
    } else if constexpr (std::is_same_v<T, Transform>) {
        found = target.transform();
    } else {
        found = target.GetComponent<T>();
    }
    if (!found) {
        whyNot = "has no component of the wanted type";
        return false;
    }
    *static_cast<Ref<T>*>(slot) = Ref<T>(found);
    return true;
}

}  // namespace field_detail

// "@path" names an object of the same file ("@" alone is the file's root in a prefab);
// "prefab:path" names a prefab's template; null leaves the reference empty.
template <class T>
struct FieldTraits<Ref<T>> {
    static bool Load(const JsonValue& value, Ref<T>& out, LoadContext& context) {
        // Cleared first, so null and every failure below leave an empty reference, and a deferred
        // one is empty until resolved.
        out = nullptr;
        if (value.isNull()) return true;
        if (!field_detail::ExpectKind(value, JsonValue::Kind::String, context)) return false;
        const std::string& text = value.string();
        if (text.starts_with("@")) {
            // Returns true before the target is known; a missing object can only show up when the
            // context resolves the slot. The address of out is handed over, so the field must stay
            // where it is until then. "@Hero/Arm" passes on "Hero/Arm", and "@" an empty path.
            context.DeferReference(std::string_view(text).substr(1), value.line(), &out, &field_detail::ResolveRef<T>);
            return true;
        }
        if (text.starts_with("prefab:")) {
            // The prefix "prefab:" has 7 characters, so "prefab:bat" loads "bat". The root is
            // available at once, which lets ResolveRef run here instead of being deferred.
            GameObject* root = context.LoadPrefab(std::string_view(text).substr(7), value.line());
            if (!root) return false;
            std::string whyNot;
            if (!field_detail::ResolveRef<T>(&out, *root, whyNot)) {
                context.Error(value.line(), "prefab \"" + text.substr(7) + "\" " + whyNot);
                return false;
            }
            return true;
        }
        context.Error(value.line(), "a reference must be \"@path\", \"prefab:path\" or null, not \"" + text + "\"");
        return false;
    }
    static void Copy(const Ref<T>& from, Ref<T>& to, const CloneContext& context) {
        T* original = from.Get();
        // Remap receives the original's address and its answer becomes the clone's reference. The
        // static_cast does no run-time check, so Remap must answer with an object of type T or
        // null. An empty reference skips the call.
        to = original ? static_cast<T*>(context.Remap(original)) : nullptr;
    }
};

template <class T>
struct FieldTraits<Asset<T>> : PlainCopy<Asset<T>> {
    static bool Load(const JsonValue& value, Asset<T>& out, LoadContext& context) {
        // Emptied first, so null or a failed load does not leave the previous asset in the field.
        out = {};
        if (value.isNull()) return true;
        if (!field_detail::ExpectKind(value, JsonValue::Kind::String, context)) return false;
        std::string error;
        auto loaded = AssetLibrary::Load<T>(value.string(), error);
        if (!loaded) {
            context.Error(value.line(), "cannot load \"" + value.string() + "\": " + error);
            return false;
        }
        // The path is kept beside the loaded data in the handle.
        out = Asset<T>(std::move(loaded), value.string());
        return true;
    }
};

}  // namespace brakmoor

// Declares the names of an enum for data files: BRAKMOOR_ENUM(ObstacleType, StaticObstacle, ...).
// Place it in the enum's namespace, after the enum.
#define BRAKMOOR_ENUM(Enum, ...)                                                                        \
    inline std::span<const ::brakmoor::EnumEntry> BrakmoorEnumEntries(Enum*) {                         \
        using enum Enum;                                                                                \
        static const std::vector<::brakmoor::EnumEntry> entries = [] {                                 \
            std::vector<int64_t> values;                                                                \
            for (Enum e : {__VA_ARGS__}) values.push_back(static_cast<int64_t>(e));                    \
            std::initializer_list<int64_t> none{};                                                      \
            auto result = ::brakmoor::ParseEnumEntries(#__VA_ARGS__, none);                             \
            for (size_t i = 0; i < result.size() && i < values.size(); ++i) result[i].value = values[i]; \
            return result;                                                                              \
        }();                                                                                            \
        return entries;                                                                                 \
    }
