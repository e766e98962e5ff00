#pragma once
// Position, rotation and scale in a parent/child hierarchy. World values are derived from the
// local ones on demand and kept until this transform or one above it changes.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/ComponentBase.h"
#include "engine/math/Matrix4x4.h"

enum class Space { World, Self };

class Transform final : public Component {
 public:
  Transform();
  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  // Writing the value a transform already has changes nothing (no invalidation).
  void SetLocalPosition(const Vector3& p) {
    if (!SameBits(localPosition_, p)) {
      localPosition_ = p;
      Changed();
    }
  }
  void SetLocalRotation(const Quaternion& q) {
    if (!SameBits(localRotation_, q)) {
      localRotation_ = q;
      Changed();
    }
  }
  void SetLocalScale(const Vector3& s) {
    if (!SameBits(localScale_, s)) {
      localScale_ = s;
      Changed();
      MarkLayoutChanged();
    }
  }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 right() const { return rotation() * Vector3::right; }
  Vector3 up() const { return rotation() * Vector3::up; }
  Vector3 forward() const { return rotation() * Vector3::forward; }
  void SetUp(const Vector3& up);
  void SetForward(const Vector3& forward);

  Matrix4x4 localToWorldMatrix() const { return WorldMatrix(); }
  Matrix4x4 worldToLocalMatrix() const { return InverseWorldMatrix(); }
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 InverseTransformVector(const Vector3& v) const;

  void Translate(const Vector3& delta, Space space = Space::Self);
  void Rotate(const Vector3& eulers, Space space = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float angle);
  void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up);
  void LookAt(const Transform* target, const Vector3& worldUp = Vector3::up);

  Transform* parent() const { return parent_; }
  Transform* root();
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* other) const;
  // "a/b/c" below this transform; nullptr when absent.
  Transform* Find(std::string_view path) const;
  void DetachChildren();

  // Changes whenever a transform of this hierarchy moves, or its shape, activation or
  // components change: the same value means the same layout (read from any member; the value
  // is the root's).
  uint64_t hierarchyVersion() const;
  // For state beside the transforms that a layout reads (a rectangle's anchors or size).
  void MarkHierarchyChanged();
  // Changes whenever the chain of parents above this transform or its world scale may have
  // changed (a parent or a scale set on it or above it); moves and turns leave it as it is.
  uint64_t layoutVersion() const { return layoutVersion_; }

 private:
  friend class GameObject;
  friend class World;
  friend struct WorldAccess;
  Vector3 localPosition_{};
  Quaternion localRotation_ = Quaternion::identity;
  Vector3 localScale_ = Vector3::one;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  template <class T>
  static bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
  }
  void Changed();
  // Marks this transform's world values and those of everything below it stale.
  void Invalidate();
  // A new layout version for this transform and everything below it.
  void MarkLayoutChanged();
  const Matrix4x4& WorldMatrix() const;
  const Matrix4x4& InverseWorldMatrix() const;

  enum : uint8_t { kMatrix = 1, kInverse = 2, kPosition = 4, kRotation = 8, kAllStale = 15 };
  mutable uint8_t stale_ = kAllStale;
  mutable Matrix4x4 worldMatrix_;
  mutable Matrix4x4 inverseWorldMatrix_;
  mutable Vector3 worldPosition_{};
  mutable Quaternion worldRotation_ = Quaternion::identity;
  uint64_t version_ = 0;  // kept on roots
  uint64_t layoutVersion_ = 0;
};
