#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/data/TypeRegistry.h"

namespace {
uint64_t g_lastComponentsVersion = 0;
}

GameObject::GameObject(std::string n) : name(std::move(n)) {
  auto t = std::unique_ptr<Transform>(new Transform());
  transform_ = t.get();
  components_.push_back(std::move(t));
  transform_->gameObject_ = this;
  ComponentsChanged();
}

void GameObject::ComponentsChanged() { componentsVersion_ = ++g_lastComponentsVersion; }

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
  GameObject* go = World::NewDetached(std::move(name));
  World::AttachTree(go);
  return go;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  World::RefreshActive(this);
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  ComponentsChanged();
  World::OnComponentAttached(raw);
  return raw;
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const TypeInfo* info = TypeRegistry::Find(typeName);
  // A registered type without a factory is reported like an unknown one.
  if (!info || !info->create) {
    Debug::LogError(fmt::format("AddComponent: unknown component type '{}'", typeName));
    return nullptr;
  }
  return Attach(info->create());
}

GameObject* GameObject::Find(std::string_view n) {
  // If several active objects share the name, the first in World's list order wins.
  for (GameObject* go : World::LiveObjects())
    if (go->activeInHierarchy() && go->name == n && !go->destroyRequested()) return go;
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
  for (GameObject* go : World::LiveObjects())
    if (go->activeInHierarchy() && go->tag == t && !go->destroyRequested()) return go;
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  std::vector<GameObject*> out;
  for (GameObject* go : World::LiveObjects())
    if (go->activeInHierarchy() && go->tag == t && !go->destroyRequested()) out.push_back(go);
  return out;
}
