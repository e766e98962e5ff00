#pragma once
// Remembers what GetComponent<T>() / GetComponents<T>() answered for an object until that
// object's components change, for callers that ask every frame. Nothing is dereferenced but
// the object asked about, which the caller holds alive.
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"

template <class T>
class ComponentCache {
 public:
  T* Get(const GameObject* go) {
    if (!go) return nullptr;
    if (go != object_ || go->componentsVersion() != version_) {
      object_ = go;
      version_ = go->componentsVersion();
      found_ = go->GetComponent<T>();
    }
    return found_;
  }

 private:
  const GameObject* object_ = nullptr;
  uint64_t version_ = 0;
  T* found_ = nullptr;
};

template <class T>
class ComponentsCache {
 public:
  const std::vector<T*>& Get(const GameObject* go) {
    if (!go) {
      object_ = nullptr;
      found_.clear();
    } else if (go != object_ || go->componentsVersion() != version_) {
      object_ = go;
      version_ = go->componentsVersion();
      found_.clear();
      for (const auto& c : go->components())
        if (auto* t = dynamic_cast<T*>(c.get())) found_.push_back(t);
    }
    return found_;
  }

 private:
  const GameObject* object_ = nullptr;
  uint64_t version_ = 0;
  std::vector<T*> found_;
};
