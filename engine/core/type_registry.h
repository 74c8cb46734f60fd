#pragma once
// Run-time type information of components: name, factory, data fields (for
// loading and Instantiate) and named methods (for messages, Invoke, UI and
// animation events). Types describe themselves with BRAKMOOR_COMPONENT.

#include "engine/core/message_arg.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brakmoor {

class Component;
class GameObject;
class FieldCodec;

// FNV-1a, used for method and state names.
constexpr uint32_t HashName(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (char c : text) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

struct FieldInfo {
    std::string name;
    const FieldCodec* codec = nullptr;
    void* (*access)(Component*) = nullptr;
    // A count (of things made, reserved or laid) has a range data must keep to.
    int64_t (*readCount)(Component*) = nullptr;
    int64_t minCount = 0;
    int64_t maxCount = 0;
    // A count of copies the component makes of a prefab as it wakes (a pool's fill): the
    // prefab, so that the copies count against what a file may expand to.
    GameObject* (*readCopied)(Component*) = nullptr;
    std::string copiedField;  // the data name of that prefab field

    bool counted() const { return readCount != nullptr; }
    int64_t ReadCount(Component* component) const { return readCount(component); }
    bool copies() const { return readCopied != nullptr; }
    GameObject* CopiedPrefab(Component* component) const { return readCopied(component); }
};

enum class MethodResult { Called, WrongArgument };

struct MethodInfo {
    std::string name;
    uint32_t hash = 0;
    MethodResult (*call)(Component*, const MessageArg&) = nullptr;
};

class TypeInfo {
public:
    const std::string& name() const { return name_; }
    const TypeInfo* base() const { return base_; }
    bool IsA(const TypeInfo& other) const;
    bool canCreate() const { return factory_ != nullptr; }
    std::unique_ptr<Component> Create() const;

    // Fields of this type and its bases, bases first.
    std::span<const FieldInfo* const> fields() const { return allFields_; }
    const FieldInfo* FindField(std::string_view name) const;
    // Searches this type, then its bases.
    const MethodInfo* FindMethod(std::string_view name) const;

    // Which engine callbacks the type overrides, so dispatch lists hold only those.
    bool hasUpdate = false;
    bool hasLateUpdate = false;
    bool hasFixedUpdate = false;
    // And which activation callbacks, so switching a subtree on or off skips the rest.
    bool hasAwake = false;
    bool hasStart = false;
    bool hasOnEnable = false;
    bool hasOnDisable = false;
    bool listed() const { return hasUpdate || hasLateUpdate || hasFixedUpdate; }
    // Whether a Start must come before the first Update (nothing to wait for otherwise).
    bool needsStart() const { return hasStart || listed(); }

private:
    friend class TypeRegistry;
    template <class T>
    friend class TypeBuilder;
    void Finish();

    std::string name_;
    const TypeInfo* base_ = nullptr;
    std::unique_ptr<Component> (*factory_)() = nullptr;
    std::vector<FieldInfo> ownFields_;
    std::vector<const FieldInfo*> allFields_;
    std::vector<MethodInfo> methods_;  // sorted by hash
};

class TypeRegistry {
public:
    static TypeRegistry& Global();
    const TypeInfo* Find(std::string_view name) const;
    std::vector<const TypeInfo*> All() const;

    // Used by TypeBuilder; a second definition of a name is a programmer error.
    TypeInfo& Add(std::string_view name);

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
};

}  // namespace brakmoor
