/*
 * Finds components by type, either along the transform hierarchy or across the world's object
 * list. The downward searches go depth first, an object before its children, while the upward one
 * follows parent links to the root. The Component versions forward to the owning GameObject, so
 * both give the same answer. The world-wide searches scan a flat list and filter it by object and
 * component state.
 */
#pragma once
// Template bodies of game_object.h that need Transform and World.

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace brakmoor {

template <class T>
T* GameObject::FindInChildren(const Transform& from, bool includeInactive) {
    GameObject* object = from.gameObject();
    // An inactive object ends the search of its whole branch, so its children aren't visited
    // either.
    if (!includeInactive && !object->activeInHierarchy()) return nullptr;
    if (T* found = object->GetComponent<T>()) return found;
    for (int i = 0; i < from.childCount(); ++i) {
        if (T* found = FindInChildren<T>(*from.GetChild(i), includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    return FindInChildren<T>(*transform_, includeInactive);
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    // Prunes the same way as FindInChildren. One vector goes down through the recursion, so this
    // relies on GetComponents adding to it rather than clearing it.
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (int i = 0; i < transform_->childCount(); ++i) {
        transform_->GetChild(i)->gameObject()->GetComponentsInChildren(out, includeInactive);
    }
}

template <class T>
T* GameObject::GetComponentInParent() const {
    // Starts at the object itself and takes no account of active state; the nearest match wins.
    for (const Transform* at = transform_; at; at = at->parent()) {
        if (T* found = at->gameObject()->GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
void Component::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    gameObject_->GetComponentsInChildren(out, includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

namespace find_detail {
inline bool Searchable(const GameObject& object, bool includeInactive) {
    // Templates and objects being destroyed are skipped even when includeInactive is true.
    return !object.isTemplate() && !object.isDestroying() && (includeInactive || object.activeInHierarchy());
}
}  // namespace find_detail

template <class T>
T* FindObjectOfType(bool includeInactive) {
    for (const auto& object : Engine::Instance().world().objects()) {
        if (!object || !find_detail::Searchable(*object, includeInactive)) continue;
        for (int i = 0; i < object->componentCount(); ++i) {
            auto* typed = dynamic_cast<T*>(object->GetComponentAt(i));
            // An active object may still hold a disabled component, so the component's own flag is
            // tested too.
            if (typed && (includeInactive || typed->enabled())) return typed;
        }
    }
    return nullptr;
}

template <class T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive) {
    for (const auto& object : Engine::Instance().world().objects()) {
        if (!object || !find_detail::Searchable(*object, includeInactive)) continue;
        for (int i = 0; i < object->componentCount(); ++i) {
            auto* typed = dynamic_cast<T*>(object->GetComponentAt(i));
            // Matches are added to whatever out already holds.
            if (typed && (includeInactive || typed->enabled())) out.push_back(typed);
        }
    }
}

}  // namespace brakmoor
