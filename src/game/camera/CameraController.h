#pragma once
// The game camera: a short shake when the boy dies and a confetti burst when a level is won.
// The camera never follows anything; its framing is scene data.
#include "engine/Engine.h"

template <class T>
class Reflector;
class ParticleSystem;

class CameraController : public Component {
 public:
  static inline Ref<CameraController> Instance;

  Ref<Transform> camTransform;            // defaults to the own transform
  Ref<ParticleSystem> ConfettiParticles;  // defaults to the first child's
  float shakeDuration = 0.1f;             // seconds
  float shakeAmount = 0.05f;              // world units
  Vector3 originalPos;                    // local position to come back to

  static void Reflect(Reflector<CameraController>& r);
  void Awake() override;

  void Shake();
  void PlayConfetti();

 private:
  IEnumerator ShakeRoutine();

  Coroutine shaking_;
};
