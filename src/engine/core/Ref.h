#pragma once
// Weak handles to engine objects. A Ref reads as empty once its target has been destroyed
// (at the end of the frame in which Destroy was called), so "does it still exist" is a plain
// truth test, as game code expects.
#include <memory>
#include <type_traits>

class Object;

struct LifeToken {
  bool alive = true;
};

namespace hw_detail {
const std::shared_ptr<LifeToken>& TokenOf(const Object* o);
const Object* AsObject(const void* p, const std::type_info&);
}  // namespace hw_detail

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Reset(p); }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) {
    Reset(o.get());
  }

  T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  operator T*() const { return get(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }

  template <class U>
  bool operator==(const Ref<U>& o) const {
    return get() == o.get();
  }
  // T*, not const T*: with a qualification step clang finds the built-in pointer compare as good.
  bool operator==(T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  // The raw target even after destruction; only for identity bookkeeping, never dereference.
  const T* rawTarget() const { return ptr_; }

 private:
  void Reset(T* p) {
    ptr_ = p;
    if (!p) {
      token_.reset();
      return;
    }
    if constexpr (std::is_base_of_v<Object, T>) {
      token_ = hw_detail::TokenOf(static_cast<const Object*>(p));
    } else {
      // Interfaces (not themselves engine objects) reach their object through RTTI.
      const Object* o = dynamic_cast<const Object*>(p);
      token_ = o ? hw_detail::TokenOf(o) : nullptr;
      if (!o) ptr_ = nullptr;
    }
  }

  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};
