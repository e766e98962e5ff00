#pragma once
// The component base: hooks the world calls, timed routines and delayed calls. The template
// helpers that need GameObject are defined in Component.h, which is what code includes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routines/Coroutine.h"

class Collider;
class Collision;
struct TypeInfo;
template <class T>
class Reflector;  // components declare `static void Reflect(Reflector<T>&)`

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;
  // Registered type name ("" for unregistered test components).
  const std::string& typeName() const;
  const TypeInfo* typeInfo() const;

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

  // A new T that knows which per-frame hooks and messages its type overrides (the world lists
  // it only for those); every component is made through here (AddComponent, the loader, clones).
  template <class T>
  static std::unique_ptr<T> Make();

  // Hooks. The world calls the per-frame ones only on components that override them: these
  // base versions take their component off that hook's list (an override must not call them).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnApplicationQuit() {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnCollisionStay(const Collision& collision) {}
  virtual void OnCollisionExit(const Collision& collision) {}
  virtual void OnTriggerEnter(Collider* other) {}
  virtual void OnTriggerStay(Collider* other) {}
  virtual void OnTriggerExit(Collider* other) {}
  // The contact and trigger messages above, as bits: which of them this component's type
  // overrides (all, for a component not made through Make), so a sender can pass the others by.
  enum Message : uint8_t {
    kCollisionEnter = 1,
    kCollisionStay = 2,
    kCollisionExit = 4,
    kTriggerEnter = 8,
    kTriggerStay = 16,
    kTriggerExit = 32
  };
  bool Receives(Message m) const { return (messages_ & m) != 0; }

  // Timed routines, owned by this component: stopped when it is destroyed or its object is
  // deactivated.
  Coroutine StartCoroutine(IEnumerator routine);
  void StopCoroutine(Coroutine routine);
  void StopAllCoroutines();

  // Delayed calls by name (the name must be registered with Reflector::Method) or by member.
  // They count scaled time and end when this component is destroyed.
  void Invoke(std::string_view methodName, float delay);
  void InvokeRepeating(std::string_view methodName, float delay, float repeatRate);
  template <class T>
  void Invoke(void (T::*method)(), float delay);
  void CancelInvoke();
  void CancelInvoke(std::string_view methodName);
  template <class T>
  void CancelInvoke(void (T::*method)());
  bool IsInvoking() const;
  bool IsInvoking(std::string_view methodName) const;
  template <class T>
  bool IsInvoking(void (T::*method)()) const;

 protected:
  // Called by the data loader after all fields of a freshly created component are filled.
  friend class World;
  friend class GameObject;
  friend struct WorldAccess;

 private:
  std::string MethodNameOf(const void* memberBytes, size_t size) const;
  void InvokeCallable(std::string name, std::function<void()> fn, float delay, float repeat);

  GameObject* gameObject_ = nullptr;
  mutable const TypeInfo* typeInfo_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledHookCalled_ = false;  // OnEnable delivered and not yet balanced by OnDisable
  bool registered_ = false;         // in the world's component list
  size_t slot_ = 0;                 // index in that list
  uint8_t frameHooks_ = 0xff;       // per-frame hooks not yet found to be the base's
  uint8_t messages_ = 0xff;         // Message bits its type overrides
  size_t hookSlot_[3] = {};         // index in each per-frame hook's list
  uint64_t serial_ = 0;             // registration order, for the start queue
};

template <class T>
std::unique_ptr<T> Component::Make() {
  auto c = std::make_unique<T>();
  // A hook no class from Component down to T declares stays the base's. One declared out of
  // reach from here (private) counts as overridden: for a frame hook the base version would
  // still take it off its list.
  using Base = void (Component::*)();
  // Bits in the world's hook order: FixedUpdate, Update, LateUpdate.
  uint8_t hooks = 0;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Base>; }) hooks |= 1u << 0;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Base>; }) hooks |= 1u << 1;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Base>; }) hooks |= 1u << 2;
  using OnContact = void (Component::*)(const Collision&);
  using OnTrigger = void (Component::*)(Collider*);
  uint8_t messages = 0;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnCollisionEnter), OnContact>; }) messages |= kCollisionEnter;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnCollisionStay), OnContact>; }) messages |= kCollisionStay;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnCollisionExit), OnContact>; }) messages |= kCollisionExit;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerEnter), OnTrigger>; }) messages |= kTriggerEnter;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerStay), OnTrigger>; }) messages |= kTriggerStay;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerExit), OnTrigger>; }) messages |= kTriggerExit;
  Component* base = c.get();
  base->frameHooks_ = hooks;
  base->messages_ = messages;
  return c;
}

template <class T>
void Component::Invoke(void (T::*method)(), float delay) {
  T* self = dynamic_cast<T*>(this);
  if (!self) return;
  InvokeCallable(MethodNameOf(&method, sizeof(method)), [self, method] { (self->*method)(); },
                 delay, -1.0f);
}
template <class T>
void Component::CancelInvoke(void (T::*method)()) {
  CancelInvoke(MethodNameOf(&method, sizeof(method)));
}
template <class T>
bool Component::IsInvoking(void (T::*method)()) const {
  return IsInvoking(MethodNameOf(&method, sizeof(method)));
}
