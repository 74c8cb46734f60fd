#pragma once
// Registration of component types: put BRAKMOOR_REFLECT(Type) first in the class body
// and BRAKMOOR_COMPONENT(Type, ...) right below the class:
//
//   class Coin : public Component {
//       BRAKMOOR_REFLECT(Coin)
//   public:
//       float pullSpeed = 5;
//       void OnPoolCreate();
//   };
//   BRAKMOOR_COMPONENT(Coin, BRAKMOOR_FIELD(pullSpeed), BRAKMOOR_METHOD(OnPoolCreate));
//
// BRAKMOOR_FIELD_AS(dataKey, member_) binds a member under another name in data.
// BRAKMOOR_BASE(Parent) makes the parent's fields and methods part of the type. Fields may be
// private. Named methods take no argument or one (bool, number, text, object pointer);
// they must not be overloaded.

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "engine/data/field_codec.h"

#include <cassert>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace brakmoor {

namespace reflect_detail {

template <class M>
struct MemberPointer;
template <class C, class F>
struct MemberPointer<F C::*> {
    using Class = C;
    using Field = F;
};

template <class M>
struct MethodPointer;
template <class C, class R, class... A>
struct MethodPointer<R (C::*)(A...)> {
    using Class = C;
    static constexpr size_t arity = sizeof...(A);
    using First = std::tuple_element_t<0, std::tuple<A..., void>>;
};
template <class C, class R, class... A>
struct MethodPointer<R (C::*)(A...) const> : MethodPointer<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct MethodPointer<R (C::*)(A...) noexcept> : MethodPointer<R (C::*)(A...)> {};

// Converts a message argument to a parameter; no argument gives the default value.
template <class P>
bool ConvertArg(const MessageArg& arg, P& out) {
    using T = std::remove_cvref_t<P>;
    if (arg.isNone()) {
        out = T{};
        return true;
    }
    if constexpr (std::is_same_v<T, MessageArg>) {
        out = arg;
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!arg.isNumeric()) return false;
        out = arg.integer() != 0;
        return true;
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        if (!arg.isNumeric()) return false;
        out = static_cast<T>(arg.integer());
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!arg.isNumeric()) return false;
        out = static_cast<T>(arg.number());
        return true;
    } else if constexpr (std::is_same_v<T, std::string_view> || std::is_same_v<T, std::string>) {
        if (arg.kind() != MessageArg::Kind::Text) return false;
        out = T(arg.text());
        return true;
    } else if constexpr (std::is_pointer_v<T>) {
        if (arg.kind() != MessageArg::Kind::Object) return false;
        out = dynamic_cast<T>(arg.object());
        return out != nullptr;
    } else {
        static_assert(sizeof(T) == 0, "unsupported parameter type for a named method");
    }
}

template <auto Method>
MethodResult CallMethod(Component* component, const MessageArg& arg) {
    using Traits = MethodPointer<decltype(Method)>;
    auto* self = static_cast<typename Traits::Class*>(component);
    if constexpr (Traits::arity == 0) {
        (self->*Method)();
        return MethodResult::Called;
    } else {
        static_assert(Traits::arity == 1, "a named method takes at most one argument");
        std::remove_cvref_t<typename Traits::First> value{};
        if (!ConvertArg(arg, value)) return MethodResult::WrongArgument;
        (self->*Method)(value);
        return MethodResult::Called;
    }
}

template <auto Field>
void* AccessField(Component* component) {
    using Traits = MemberPointer<decltype(Field)>;
    return &(static_cast<typename Traits::Class*>(component)->*Field);
}

template <auto Field>
int64_t ReadCountField(Component* component) {
    return static_cast<int64_t>(*static_cast<const typename MemberPointer<decltype(Field)>::Field*>(AccessField<Field>(component)));
}

template <auto Field>
GameObject* ReadCopiedPrefab(Component* component) {
    return *static_cast<const typename MemberPointer<decltype(Field)>::Field*>(AccessField<Field>(component));
}

template <auto Array, size_t Index, auto Member>
void* AccessElementField(Component* component) {
    using Traits = MemberPointer<decltype(Array)>;
    return &((static_cast<typename Traits::Class*>(component)->*Array)[Index].*Member);
}

}  // namespace reflect_detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class Describe>
    static const TypeInfo& Define(std::string_view name, Describe describe) {
        TypeInfo& info = TypeRegistry::Global().Add(name);
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info.factory_ = [] { return std::unique_ptr<Component>(new T()); };
        }
        info.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        info.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        info.hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
        info.hasAwake = !std::is_same_v<decltype(&T::Awake), void (Component::*)()>;
        info.hasStart = !std::is_same_v<decltype(&T::Start), void (Component::*)()>;
        info.hasOnEnable = !std::is_same_v<decltype(&T::OnEnable), void (Component::*)()>;
        info.hasOnDisable = !std::is_same_v<decltype(&T::OnDisable), void (Component::*)()>;
        TypeBuilder builder(info);
        describe(builder);
        info.Finish();
        return info;
    }

    template <class Parent>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<Parent, T>, "BASE names a class the type does not derive from");
        info_.base_ = &Parent::StaticType();
        return *this;
    }

    template <auto Member>
    TypeBuilder& Field(std::string_view name) {
        // Data files name the component with "type" and switch it with "enabled".
        assert(name != "type" && name != "enabled" && "a field's data name cannot be \"type\" or \"enabled\"");
        using FieldType = typename reflect_detail::MemberPointer<decltype(Member)>::Field;
        info_.ownFields_.push_back({std::string(name), CodecFor<FieldType>(), &reflect_detail::AccessField<Member>});
        return *this;
    }

    // An integer count that data must keep within [minCount, maxCount]; the loader refuses
    // the file otherwise, and one test walks every count the registry holds.
    template <auto Member>
    TypeBuilder& Count(std::string_view name, int64_t minCount, int64_t maxCount) {
        using FieldType = typename reflect_detail::MemberPointer<decltype(Member)>::Field;
        static_assert(std::is_integral_v<FieldType>, "a count is an integer field");
        Field<Member>(name);
        FieldInfo& field = info_.ownFields_.back();
        field.readCount = &reflect_detail::ReadCountField<Member>;
        field.minCount = minCount;
        field.maxCount = maxCount;
        return *this;
    }

    // A count of copies of the prefab in the Ref<GameObject> member Prefab, made as the
    // component wakes: besides its range, the copies count against the file's objects.
    template <auto Member, auto Prefab>
    TypeBuilder& Copies(std::string_view name, std::string_view prefabName, int64_t minCount, int64_t maxCount) {
        static_assert(std::is_same_v<typename reflect_detail::MemberPointer<decltype(Prefab)>::Field, Ref<GameObject>>,
                      "copies are made of a Ref<GameObject> prefab");
        Count<Member>(name, minCount, maxCount);
        info_.ownFields_.back().readCopied = &reflect_detail::ReadCopiedPrefab<Prefab>;
        info_.ownFields_.back().copiedField = std::string(prefabName);
        return *this;
    }

    // A member of one element of an array field, under a data name of its own.
    template <auto Array, size_t Index, auto Member>
    TypeBuilder& ElementField(std::string_view name) {
        assert(name != "type" && name != "enabled" && "a field's data name cannot be \"type\" or \"enabled\"");
        using FieldType = typename reflect_detail::MemberPointer<decltype(Member)>::Field;
        info_.ownFields_.push_back(
            {std::string(name), CodecFor<FieldType>(), &reflect_detail::AccessElementField<Array, Index, Member>});
        return *this;
    }

    template <auto Member>
    TypeBuilder& Method(std::string_view name) {
        info_.methods_.push_back({std::string(name), HashName(name), &reflect_detail::CallMethod<Member>});
        return *this;
    }

private:
    TypeInfo& info_;
};

}  // namespace brakmoor

#define BRAKMOOR_CAT_INNER(a, b) a##b
#define BRAKMOOR_CAT(a, b) BRAKMOOR_CAT_INNER(a, b)

#define BRAKMOOR_REFLECT(Type)                                                 \
public:                                                                        \
    static const ::brakmoor::TypeInfo& StaticType();                           \
    const ::brakmoor::TypeInfo& GetType() const override { return StaticType(); } \
                                                                               \
private:

// Registration entries, used inside BRAKMOOR_COMPONENT:
//   BRAKMOOR_FIELD(pullSpeed)            a data field under its own name
//   BRAKMOOR_FIELD_AS(fillAmount, fill_) a private member under the name data uses
//   BRAKMOOR_COUNT(maxCoins, 0, 32)      an integer count and the range data keeps to
//   BRAKMOOR_COPIES(_initialCount, 0, 256, _prefab) a count of copies of a prefab member
//   BRAKMOOR_METHOD(OnPoolCreate)        a method callable by name (messages, events)
//   BRAKMOOR_BASE(Collider)              inherit the parent's fields and methods
#define BRAKMOOR_FIELD(name) brakmoorBuilder.template Field<&BrakmoorSelf::name>(#name)
#define BRAKMOOR_FIELD_AS(key, member) brakmoorBuilder.template Field<&BrakmoorSelf::member>(#key)
// A count field with its documented range: BRAKMOOR_COUNT(_initialCount, 0, 512).
#define BRAKMOOR_COUNT(name, minCount, maxCount) \
    brakmoorBuilder.template Count<&BrakmoorSelf::name>(#name, minCount, maxCount)
// A count of copies made of a prefab field, named as its member: BRAKMOOR_COPIES(_initialCount, 0, 256, _prefab).
#define BRAKMOOR_COPIES(name, minCount, maxCount, prefab) \
    brakmoorBuilder.template Copies<&BrakmoorSelf::name, &BrakmoorSelf::prefab>(#name, #prefab, minCount, maxCount)
// Numbered data names over one array of records: BRAKMOOR_FIELD_ELEMENT(maxUpgrade1, tracks, 0, maxUpgrade).
#define BRAKMOOR_FIELD_ELEMENT(key, array, index, member)                                                   \
    brakmoorBuilder.template ElementField<&BrakmoorSelf::array, index,                                      \
                                          &std::remove_cvref_t<decltype(std::declval<BrakmoorSelf&>().array[0])>::member>(#key)
#define BRAKMOOR_METHOD(name) brakmoorBuilder.template Method<&BrakmoorSelf::name>(#name)
// A member under another name, for a name that belongs to a static function.
#define BRAKMOOR_METHOD_AS(key, member) brakmoorBuilder.template Method<&BrakmoorSelf::member>(#key)
#define BRAKMOOR_BASE(Parent) brakmoorBuilder.template Base<Parent>()

#define BRAKMOOR_DEFINE_TYPE(specifier, Type, ...)                                                 \
    specifier const ::brakmoor::TypeInfo& Type::StaticType() {                                     \
        static const ::brakmoor::TypeInfo& info = ::brakmoor::TypeBuilder<Type>::Define(           \
            #Type, [](::brakmoor::TypeBuilder<Type>& brakmoorBuilder) {                            \
                using BrakmoorSelf [[maybe_unused]] = Type;                                                         \
                (void)brakmoorBuilder;                                                             \
                __VA_OPT__((void)(__VA_ARGS__);)                                                   \
            });                                                                                    \
        return info;                                                                               \
    }                                                                                              \
    namespace {                                                                                    \
    [[maybe_unused]] const ::brakmoor::TypeInfo& BRAKMOOR_CAT(brakmoorRegistered, __COUNTER__) =   \
        Type::StaticType();                                                                        \
    }

// In a header, right below the class.
#define BRAKMOOR_COMPONENT(Type, ...) BRAKMOOR_DEFINE_TYPE(inline, Type __VA_OPT__(, ) __VA_ARGS__)
// In the class's source file instead, where the header cannot include reflect.h.
#define BRAKMOOR_COMPONENT_SOURCE(Type, ...) BRAKMOOR_DEFINE_TYPE(, Type __VA_OPT__(, ) __VA_ARGS__)
