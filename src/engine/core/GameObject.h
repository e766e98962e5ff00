#pragma once
// A named, tagged node of the world with a transform and a list of components. Objects that
// belong to a template are "detached": they never receive hooks until copied into the world.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Transform.h"

class GameObject final : public Object {
 public:
  // Leaves the object detached and not active in the hierarchy; Create is the call that also
  // brings it into the world.
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform* transform() const { return transform_; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  bool CompareTag(std::string_view t) const { return tag == t; }
  bool isDetached() const { return detached_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  template <class T>
  T* AddComponent();
  // By registered type name; nullptr (with an error log line) when unknown.
  Component* AddComponent(std::string_view typeName);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Moves whenever a component joins or leaves this object; no two objects ever share a value,
  // so (object, version) names one state of one object's list.
  uint64_t componentsVersion() const { return componentsVersion_; }

  // Creates a live, active root object in the world.
  static GameObject* Create(std::string name = "GameObject");
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static GameObject* FindGameObjectWithTag(std::string_view tag) { return FindWithTag(tag); }
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class World;
  friend class Transform;
  friend struct WorldAccess;
  Component* Attach(std::unique_ptr<Component> c);
  void ComponentsChanged();

  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool detached_ = true;
  bool dontDestroyOnLoad_ = false;
  size_t slot_ = 0;  // index in the world's object list
  uint64_t componentsVersion_ = 0;
};

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  // A live object that is inactive yields nothing, not even its own components. A detached one is
  // let through, because it is not active in the hierarchy to begin with; its own activeSelf is
  // not tested here.
  if (!includeInactive && !activeInHierarchy_ && !detached_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->children()) {
    GameObject* go = child->gameObject();
    // Skips the child's whole subtree, so an active grandchild under an inactive child is not
    // found.
    if (!includeInactive && !go->activeSelf()) continue;
    if (auto* t = go->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_ && !detached_) return out;
  // Own components come first, then each child's subtree in turn. If A has children B and C, and B
  // has child D, the order is A, B, D, C.
  for (auto* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : transform_->children()) {
    GameObject* go = child->gameObject();
    if (!includeInactive && !go->activeSelf()) continue;
    for (auto* t : go->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  // Starts at the object itself and goes up to the root. Inactive ancestors are searched too.
  for (Transform* t = transform_; t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* GameObject::AddComponent() {
  return static_cast<T*>(Attach(Component::Make<T>()));
}
