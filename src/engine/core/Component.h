/*
 * Defines the templates of Component and Object whose bodies need the complete GameObject and
 * World types. Component lookups forward to the owning GameObject, so the component must be
 * attached. Instantiating a component copies its whole GameObject and returns the matching
 * component of the copy. The world-wide searches walk World::AllComponents and filter by state
 * before testing the type.
 */
#pragma once
// What component code includes: the component base plus the helpers that need GameObject.
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

template <class T>
  requires std::is_base_of_v<Component, T>
T* Object::Instantiate(const T* original, Transform* parent) {
  if (!original) return nullptr;
  // With false the copy keeps its local pose under the parent instead of the original's world
  // pose.
  GameObject* copy = Instantiate(original->gameObject(), parent, false);
  // The cast is unchecked and relies on the counterpart having the same type as the original.
  return copy ? static_cast<T*>(World::CounterpartIn(copy, original)) : nullptr;
}

template <class T>
  requires std::is_base_of_v<Component, T>
T* Object::Instantiate(const T* original, const Vector3& position, const Quaternion& rotation,
                       Transform* parent) {
  if (!original) return nullptr;
  // Position and rotation are world values even when a parent is given.
  GameObject* copy = Instantiate(original->gameObject(), position, rotation, parent);
  return copy ? static_cast<T*>(World::CounterpartIn(copy, original)) : nullptr;
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
  for (Component* c : World::AllComponents()) {
    // Null entries must be skipped before anything is read. Components waiting for destruction are
    // no longer found.
    if (!c || c->destroyRequested()) continue;
    if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (Component* c : World::AllComponents()) {
    if (!c || c->destroyRequested()) continue;
    // Only the object's active state counts, so a disabled component on an active object is still
    // returned.
    if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
    // The dynamic cast lets T be a base class or an interface.
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  return out;
}
