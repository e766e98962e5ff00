/*
 * Shakes the camera around a remembered rest position and fires the confetti. Awake claims the
 * shared instance and fills in unset references. Shake starts a coroutine that displaces
 * camTransform and puts it back at the end, and its handle tells the next Shake whether the
 * present position can be taken as the rest position.
 */
#include "game/camera/CameraController.h"

#include "engine/data/Reflect.h"
#include "engine/render/ParticleSystem.h"
#include "game/sound/SoundManager.h"
#include "game/addons/SingleInstance.h"

void CameraController::Reflect(Reflector<CameraController>& r) {
  r.Field("camTransform", &CameraController::camTransform)
      .Field("ConfettiParticles", &CameraController::ConfettiParticles)
      .Field("shakeDuration", &CameraController::shakeDuration)
      .Field("shakeAmount", &CameraController::shakeAmount)
      .Method("Shake", &CameraController::Shake)
      .Method("PlayConfetti", &CameraController::PlayConfetti);
}
HW_REGISTER_COMPONENT(CameraController)

void CameraController::Awake() {
  // The result is ignored, so a duplicate still fills in its defaults.
  AddOns::ClaimInstance(Instance, this);
  if (!camTransform) camTransform = transform();
  if (!ConfettiParticles && transform()->childCount() > 0) {
    ConfettiParticles = transform()->GetChild(0)->GetComponent<ParticleSystem>();
    if (ConfettiParticles) {
      ConfettiParticles->gameObject()->SetActive(false);
      ConfettiParticles->Stop();
    }
  }
}

void CameraController::Shake() {
  if (!camTransform) return;
  // A shake that starts while another runs keeps the rest position from before the first one;
  // taking the displaced position would leave the camera off its place for good.
  if (shaking_ && World::RoutineRunning(shaking_.id))
    StopCoroutine(shaking_);
  else
    originalPos = camTransform->localPosition();
  shaking_ = StartCoroutine(ShakeRoutine());
}

IEnumerator CameraController::ShakeRoutine() {
  float elapsed = 0;
  // With shakeDuration 0.1 and frames of 0.03 s, elapsed runs 0, 0.03, 0.06, 0.09: four displaced
  // frames.
  while (elapsed < shakeDuration) {
    // Offsets start from the rest position, so they do not add up and the camera stays within
    // shakeAmount of it.
    if (camTransform) camTransform->SetLocalPosition(originalPos + Random::insideUnitSphere() * shakeAmount);
    elapsed += Time::deltaTime;
    co_await NextFrame();
  }
  if (camTransform) camTransform->SetLocalPosition(originalPos);
  shaking_ = {};
}

void CameraController::PlayConfetti() {
  if (SoundManager::Instance) SoundManager::Instance->PlaySound(SoundType::Confetti);
  if (!ConfettiParticles) return;
  // Awake may have left this object inactive, so it is switched on before playing.
  ConfettiParticles->gameObject()->SetActive(true);
  ConfettiParticles->Play();
}
