#pragma once
// Base of everything that lives in the world: game objects and their components.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class GameObject;
class Transform;
class Component;

class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  int GetInstanceID() const { return instanceId_; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return token_; }
  // True once Destroy was called on this object (or an ancestor), before it is gone.
  bool destroyRequested() const { return destroyRequested_; }

  // Takes effect at the end of the frame, or after `delay` seconds of game time.
  static void Destroy(Object* obj, float delay = 0.0f);
  static void DestroyImmediate(Object* obj);
  static void DontDestroyOnLoad(Object* obj);

  // Deep copy of an object tree (a template or a live object). References that point inside
  // the copied tree are remapped to the copy; all others are kept.
  static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                                 bool worldPositionStays = false);
  static GameObject* Instantiate(const GameObject* original, const Vector3& position,
                                 const Quaternion& rotation, Transform* parent = nullptr);
  template <class T>
    requires std::is_base_of_v<Component, T>
  static T* Instantiate(const T* original, Transform* parent = nullptr);
  template <class T>
    requires std::is_base_of_v<Component, T>
  static T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

  template <class T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

 private:
  friend class World;
  friend struct WorldAccess;
  int instanceId_;
  bool destroyRequested_ = false;
  std::shared_ptr<LifeToken> token_;
};
