/*
 * Derives world placement from local values on demand and keeps it per transform, with one stale
 * bit for each kept value. A changed local value marks the subtree stale and gives the root a new
 * version; the next read climbs the parents and rebuilds only what is stale. World-space setters
 * convert into the parent's space and then write local values, so a write that alters no bits
 * invalidates nothing. SetParent keeps the parent pointer and the child list in step, renews both
 * kinds of version and lets World work out activation again.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace {
// Shared by all transforms and both kinds of version, so no number is handed out twice, even
// across separate hierarchies.
uint64_t g_lastVersion = 0;
}

Transform::Transform() : version_(++g_lastVersion), layoutVersion_(++g_lastVersion) {}

void Transform::Changed() {
  Invalidate();
  MarkHierarchyChanged();
}

void Transform::Invalidate() {
  // Nothing below a fully stale transform can be fresh: its world values were derived from ours.
  if (stale_ == kAllStale) return;
  // After a read of position() alone the mask is 15 - 4 = 11, so the next change still walks down
  // to the children.
  stale_ = kAllStale;
  for (Transform* c : children_) c->Invalidate();
}

// No early exit as in Invalidate(): each transform holds its own number, so the whole subtree is
// visited every time.
void Transform::MarkLayoutChanged() {
  layoutVersion_ = ++g_lastVersion;
  for (Transform* c : children_) c->MarkLayoutChanged();
}

void Transform::MarkHierarchyChanged() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  t->version_ = ++g_lastVersion;
}

uint64_t Transform::hierarchyVersion() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t->version_;
}

const Matrix4x4& Transform::WorldMatrix() const {
  if (stale_ & kMatrix) {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // The parent's matrix goes on the left: a point takes the local transform first, then the
    // parent's.
    worldMatrix_ = parent_ ? parent_->WorldMatrix() * local : local;
    stale_ &= ~kMatrix;
  }
  return worldMatrix_;
}

const Matrix4x4& Transform::InverseWorldMatrix() const {
  if (stale_ & kInverse) {
    inverseWorldMatrix_ = WorldMatrix().inverse();
    stale_ &= ~kInverse;
  }
  return inverseWorldMatrix_;
}

// Roots keep their values too: a child's kept rotation must imply its parent's is kept, or a
// change of a fully stale parent would not reach it.
Vector3 Transform::position() const {
  if (stale_ & kPosition) {
    // Needs the parent's matrix but not our own. Local (1,0,0) under an unrotated parent at
    // (10,0,0) with scale 2 gives (12,0,0).
    worldPosition_ = parent_ ? parent_->WorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
    stale_ &= ~kPosition;
  }
  return worldPosition_;
}

Quaternion Transform::rotation() const {
  if (stale_ & kRotation) {
    worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    stale_ &= ~kRotation;
  }
  return worldRotation_;
}

// A per-axis product that ignores rotation, walked afresh on each call. Scales (1,2,1), (2,2,2)
// and (1,3,1) up the chain give (2,12,2).
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
  return s;
}

void Transform::SetPosition(const Vector3& p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
  // Solves parent * local = q for local, hence the inverse on the left.
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  // Neither write moves the parent, so both local values come from it as it stands: one change
  // to pass on instead of two.
  const Vector3 lp = parent_ ? parent_->InverseTransformPoint(p) : p;
  const Quaternion lq = parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q;
  // Bits are compared, not values: 0.0 and -0.0 count as different.
  const bool moved = !SameBits(localPosition_, lp);
  const bool turned = !SameBits(localRotation_, lq);
  if (moved) localPosition_ = lp;
  if (turned) localRotation_ = lq;
  if (moved || turned) Changed();
}

void Transform::SetUp(const Vector3& up) { SetRotation(Quaternion::FromToRotation(Vector3::up, up)); }
void Transform::SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f, Vector3::up)); }

Vector3 Transform::TransformPoint(const Vector3& p) const { return WorldMatrix().MultiplyPoint3x4(p); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return InverseWorldMatrix().MultiplyPoint3x4(p);
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  return Quaternion::Inverse(rotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const { return WorldMatrix().MultiplyVector(v); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const { return InverseWorldMatrix().MultiplyVector(v); }

void Transform::Translate(const Vector3& delta, Space space) {
  if (space == Space::World) {
    SetPosition(position() + delta);
  } else {
    // The delta is turned but not scaled: its length stays in world units whatever the scale.
    SetPosition(position() + TransformDirection(delta));
  }
}

void Transform::Rotate(const Vector3& eulers, Space space) {
  Quaternion q = Quaternion::Euler(eulers);
  if (space == Space::Self) {
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
  Quaternion q = Quaternion::AngleAxis(angle, axis);
  // From (3,0,0) around (1,0,0), the offset (2,0,0) turned 180 degrees about y is (-2,0,0), which
  // lands at (-1,0,0).
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  Vector3 d = target - position();
  // Closer than 1e-6 units there is no usable direction, so the rotation stays as it is.
  if (d.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
  if (target) LookAt(target->position(), worldUp);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  Vector3 wp;
  Quaternion wr;
  Vector3 ws;
  // Read before relinking, while the old parents still define the world values.
  if (worldPositionStays) {
    wp = position();
    wr = rotation();
    ws = lossyScale();
  }
  if (parent_) {
    std::erase(parent_->children_, this);
    MarkHierarchyChanged();  // the old hierarchy lost a branch
  }
  // The old root was marked through the old link; the marks below climb to the new root.
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  Invalidate();
  MarkHierarchyChanged();
  MarkLayoutChanged();
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one;
    // World scale 6 under parent scale 2 gives local 3; under a zero scale the world value is kept
    // undivided.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    SetLocalScale(Vector3(div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)));
  }
  // A live object moved under a detached tree (or the reverse) keeps its own state; only
  // activation follows the new parent.
  World::RefreshActive(gameObject());
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  std::erase(s, this);
  // The index counts the list without this transform. In [a,b,c], moving a to 5 clamps to 2 and
  // gives [b,c,a].
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
  MarkHierarchyChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? static_cast<int>(parent_->children_.size()) : 0); }

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

// Takes the first child with each name and does not backtrack; an empty path returns this
// transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view seg = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject()->name == seg) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

void Transform::DetachChildren() {
  // A copy, because each SetParent call erases from children_.
  std::vector<Transform*> kids = children_;
  for (Transform* k : kids) k->SetParent(nullptr, true);
}
