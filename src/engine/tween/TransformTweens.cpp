/*
 * Builds tweens that read and write a Transform through its own getters and setters. The functions
 * that make tweens pick a getter and setter pair and hand it to On, either directly or through
 * Axis for a single component; On then creates the tween with Tweens::To and ties it to the
 * transform. The lambdas capture a bare Transform pointer and depend on that tie, because the
 * tween core checks that the target is alive before it calls them.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Transform.h"

namespace {

// T is spelled out at each call, since it cannot be deduced from a lambda passed as a
// std::function.
template <class T>
Tweener<T> On(Transform* t, std::function<T()> get, std::function<void(const T&)> set, const T& to,
              float duration) {
  // Nothing is registered for a null transform, and later settings on the empty handle do nothing.
  if (!t) return {};
  return Tweens::To<T>(std::move(get), std::move(set), to, duration).SetTarget(t);
}

// One axis of a vector property: 0 = x, 1 = y, 2 = z.
template <class Get, class Set>
Tweener<float> Axis(Transform* t, int axis, Get get, Set set, float to, float duration) {
  return On<float>(t, [t, axis, get] { return (t->*get)()[axis]; },
                   [t, axis, get, set](const float& v) {
                     // Reads the whole vector again on each step and replaces one component, so
                     // tweens on different axes can run together. With (1, 2, 3), axis 1 and v =
                     // 5, it writes (1, 5, 3).
                     Vector3 p = (t->*get)();
                     p[axis] = v;
                     (t->*set)(p);
                   },
                   to, duration);
}

}  // namespace

Tweener<Vector3> DOMove(Transform* t, Vector3 to, float duration) {
  return On<Vector3>(t, [t] { return t->position(); }, [t](const Vector3& v) { t->SetPosition(v); },
                     to, duration);
}
Tweener<float> DOMoveX(Transform* t, float to, float duration) {
  return Axis(t, 0, &Transform::position, &Transform::SetPosition, to, duration);
}
Tweener<float> DOMoveY(Transform* t, float to, float duration) {
  return Axis(t, 1, &Transform::position, &Transform::SetPosition, to, duration);
}
Tweener<float> DOMoveZ(Transform* t, float to, float duration) {
  return Axis(t, 2, &Transform::position, &Transform::SetPosition, to, duration);
}

Tweener<Vector3> DOLocalMove(Transform* t, Vector3 to, float duration) {
  return On<Vector3>(t, [t] { return t->localPosition(); },
                     [t](const Vector3& v) { t->SetLocalPosition(v); }, to, duration);
}
Tweener<float> DOLocalMoveX(Transform* t, float to, float duration) {
  return Axis(t, 0, &Transform::localPosition, &Transform::SetLocalPosition, to, duration);
}
Tweener<float> DOLocalMoveY(Transform* t, float to, float duration) {
  return Axis(t, 1, &Transform::localPosition, &Transform::SetLocalPosition, to, duration);
}
Tweener<float> DOLocalMoveZ(Transform* t, float to, float duration) {
  return Axis(t, 2, &Transform::localPosition, &Transform::SetLocalPosition, to, duration);
}

Tweener<Quaternion> DORotateQuaternion(Transform* t, Quaternion to, float duration) {
  return On<Quaternion>(t, [t] { return t->rotation(); },
                        [t](const Quaternion& q) { t->SetRotation(q); }, to, duration);
}
Tweener<Quaternion> DOLocalRotateQuaternion(Transform* t, Quaternion to, float duration) {
  return On<Quaternion>(t, [t] { return t->localRotation(); },
                        [t](const Quaternion& q) { t->SetLocalRotation(q); }, to, duration);
}
// The angles become one quaternion, so whole turns are lost: from zero, 270 about one axis turns
// 90 the other way, and 360 does not turn at all.
Tweener<Quaternion> DORotate(Transform* t, Vector3 toEuler, float duration) {
  return DORotateQuaternion(t, Quaternion::Euler(toEuler), duration);
}
Tweener<Quaternion> DOLocalRotate(Transform* t, Vector3 toEuler, float duration) {
  return DOLocalRotateQuaternion(t, Quaternion::Euler(toEuler), duration);
}

Tweener<Vector3> DOScale(Transform* t, Vector3 to, float duration) {
  return On<Vector3>(t, [t] { return t->localScale(); }, [t](const Vector3& v) { t->SetLocalScale(v); },
                     to, duration);
}
Tweener<Vector3> DOScale(Transform* t, float to, float duration) {
  return DOScale(t, Vector3(to, to, to), duration);
}

int DOKill(Transform* t, bool complete) { return t ? Tweens::Kill(t, complete) : 0; }
