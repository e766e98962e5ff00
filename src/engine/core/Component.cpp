#include "engine/core/Component.h"

#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/WorldImpl.h"
#include "engine/data/TypeRegistry.h"

Component::~Component() = default;

namespace {
void DropHook(Component* c, int hook) {
  WA::frameHooks(c) &= static_cast<uint8_t>(~(1u << hook));
  WA::impl().hooksDirty = true;
}
}  // namespace

void Component::FixedUpdate() { DropHook(this, kFixedUpdateHook); }
void Component::Update() { DropHook(this, kUpdateHook); }
void Component::LateUpdate() { DropHook(this, kLateUpdateHook); }

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }
const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(std::string_view t) const { return gameObject_->tag == t; }

void Component::SetEnabled(bool value) { World::SetComponentEnabled(this, value); }

// An enabled component in an active object still reports false until its OnEnable has been
// delivered.
bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && enabledHookCalled_;
}

const TypeInfo* Component::typeInfo() const {
  // typeid(*this) yields the most derived type. A failed lookup leaves the cache null, so an
  // unregistered type is searched for again on the next call.
  if (!typeInfo_) typeInfo_ = TypeRegistry::Find(typeid(*this));
  return typeInfo_;
}

const std::string& Component::typeName() const {
  // Static, because the function returns a reference that must outlive the call.
  static const std::string none;
  const TypeInfo* i = typeInfo();
  return i ? i->name : none;
}

Coroutine Component::StartCoroutine(IEnumerator routine) { return World::StartRoutine(this, std::move(routine)); }
void Component::StopCoroutine(Coroutine routine) { World::StopRoutine(this, routine); }
void Component::StopAllCoroutines() { World::StopRoutines(this); }

std::string Component::MethodNameOf(const void* memberBytes, size_t size) const {
  if (const TypeInfo* i = typeInfo())
    if (const MethodInfo* m = i->FindMethodByKey(memberBytes, size)) return m->name;
  // Unregistered member: a stable key of its own so Cancel/IsInvoking still match it.
  std::string key = "#";
  const auto* b = static_cast<const unsigned char*>(memberBytes);
  // Two hex digits and the terminator. A byte of 10 becomes "0a", so a 16-byte member pointer
  // gives "#" plus 32 digits.
  char buf[3];
  for (size_t k = 0; k < size; ++k) {
    std::snprintf(buf, sizeof buf, "%02x", b[k]);
    key += buf;
  }
  return key;
}

void Component::InvokeCallable(std::string name, std::function<void()> fn, float delay, float repeat) {
  World::AddInvoke(this, std::move(name), std::move(fn), delay, repeat);
}

// A repeat value of -1 marks a call that runs once; the member-pointer Invoke passes the same
// value.
void Component::Invoke(std::string_view methodName, float delay) { InvokeRepeating(methodName, delay, -1.0f); }

void Component::InvokeRepeating(std::string_view methodName, float delay, float repeatRate) {
  const TypeInfo* i = typeInfo();
  const MethodInfo* m = i ? i->FindMethod(methodName) : nullptr;
  if (!m) {
    Debug::LogError(fmt::format("Trying to Invoke method: {}.{} couldn't be called.",
                                i ? i->name : "Component", methodName));
    return;
  }
  // The callable is copied, so the stored lambda does not depend on the MethodInfo. It does hold a
  // raw this, so the pending call must end with the component.
  auto call = m->call;
  InvokeCallable(std::string(methodName), [this, call] { call(this); }, delay, repeatRate);
}

// A null name means every pending call of this component; the overload below passes a pointer to
// one name instead.
void Component::CancelInvoke() { World::CancelInvokes(this, nullptr); }
void Component::CancelInvoke(std::string_view methodName) {
  std::string n(methodName);
  World::CancelInvokes(this, &n);
}
bool Component::IsInvoking() const { return World::HasInvoke(this, nullptr); }
bool Component::IsInvoking(std::string_view methodName) const {
  std::string n(methodName);
  return World::HasInvoke(this, &n);
}
