/*
 * Looks up component types by name and, within a type, its fields and methods. Finish turns the
 * parts collected for a type into their searchable form, copying in the base's field pointers and
 * callback flags, so a base has to be finished before the types derived from it. The registry
 * holds each type through a unique_ptr, so a pointer to a type stays valid as more are added.
 */
#include "engine/core/type_registry.h"

#include "engine/core/component.h"

#include <algorithm>
#include <cassert>

namespace brakmoor {

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* type = this; type; type = type->base_) {
        if (type == &other) return true;
    }
    return false;
}

std::unique_ptr<Component> TypeInfo::Create() const { return factory_ ? factory_() : nullptr; }

// Bases come first in the list, so a base's field wins over a derived one of the same name.
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const FieldInfo* field : allFields_) {
        if (field->name == name) return field;
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
    const uint32_t hash = HashName(name);
    for (const TypeInfo* type = this; type; type = type->base_) {
        // The hash narrows the search and the name decides, since two names may share a hash. The
        // nearest type is searched first, so a derived method hides a base's method of that name.
        auto it = std::lower_bound(type->methods_.begin(), type->methods_.end(), hash,
                                   [](const MethodInfo& method, uint32_t value) { return method.hash < value; });
        for (; it != type->methods_.end() && it->hash == hash; ++it) {
            if (it->name == name) return &*it;
        }
    }
    return nullptr;
}

void TypeInfo::Finish() {
    std::stable_sort(methods_.begin(), methods_.end(),
                     [](const MethodInfo& a, const MethodInfo& b) { return a.hash < b.hash; });
    allFields_.clear();
    if (base_) allFields_.assign(base_->allFields_.begin(), base_->allFields_.end());
    // These point into ownFields_, which must not grow afterwards: a reallocation would leave them
    // dangling here and in derived types.
    for (const FieldInfo& field : ownFields_) allFields_.push_back(&field);
    if (base_) {
        hasUpdate = hasUpdate || base_->hasUpdate;
        hasLateUpdate = hasLateUpdate || base_->hasLateUpdate;
        hasFixedUpdate = hasFixedUpdate || base_->hasFixedUpdate;
        hasAwake = hasAwake || base_->hasAwake;
        hasStart = hasStart || base_->hasStart;
        hasOnEnable = hasOnEnable || base_->hasOnEnable;
        hasOnDisable = hasOnDisable || base_->hasOnDisable;
    }
}

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    for (const auto& type : types_) {
        if (type->name_ == name) return type.get();
    }
    return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> all;
    for (const auto& type : types_) all.push_back(type.get());
    return all;
}

TypeInfo& TypeRegistry::Add(std::string_view name) {
    assert(!Find(name) && "Two component types registered under one name");
    types_.push_back(std::make_unique<TypeInfo>());
    types_.back()->name_ = name;
    return *types_.back();
}

}  // namespace brakmoor
