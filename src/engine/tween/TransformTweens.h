#pragma once
// Tweens of a transform's position, rotation and scale. Each is tied to the transform: it stops
// when the transform is destroyed and Tweens::Kill(transform) ends it. A null transform gives
// an inactive tween.
#include "engine/tween/Tween.h"

class Transform;

Tweener<Vector3> DOMove(Transform* t, Vector3 to, float duration);
Tweener<float> DOMoveX(Transform* t, float to, float duration);
Tweener<float> DOMoveY(Transform* t, float to, float duration);
Tweener<float> DOMoveZ(Transform* t, float to, float duration);
Tweener<Vector3> DOLocalMove(Transform* t, Vector3 to, float duration);
Tweener<float> DOLocalMoveX(Transform* t, float to, float duration);
Tweener<float> DOLocalMoveY(Transform* t, float to, float duration);
Tweener<float> DOLocalMoveZ(Transform* t, float to, float duration);
// To Euler angles in degrees, the shorter way round.
Tweener<Quaternion> DORotate(Transform* t, Vector3 toEuler, float duration);
Tweener<Quaternion> DOLocalRotate(Transform* t, Vector3 toEuler, float duration);
Tweener<Quaternion> DORotateQuaternion(Transform* t, Quaternion to, float duration);
Tweener<Quaternion> DOLocalRotateQuaternion(Transform* t, Quaternion to, float duration);
// Local scale.
Tweener<Vector3> DOScale(Transform* t, Vector3 to, float duration);
Tweener<Vector3> DOScale(Transform* t, float to, float duration);
// Kills every tween on the transform; returns how many.
int DOKill(Transform* t, bool complete = false);
