/*
 * Holds the knot's material and offers a coroutine that waits briefly, fades the material's alpha
 * to zero and then destroys the object.
 */
#include "game/player/TiedRope.h"

#include "engine/data/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "physics/Rigidbody.h"

void TiedRope::Reflect(Reflector<TiedRope>& r) {
  r.Field("rb", &TiedRope::rb)
      .Field("ropeMaterial", &TiedRope::ropeMaterial)
      .Field("ropeMeshRenderer", &TiedRope::ropeMeshRenderer)
      .Field("fadeDuration", &TiedRope::fadeDuration)
      .Field("originalColor", &TiedRope::originalColor);
}
HW_REGISTER_COMPONENT(TiedRope)

void TiedRope::Start() {
  if (auto* own = GetComponent<MeshRenderer>()) ropeMaterial = own->material();
}

IEnumerator TiedRope::FadeOut() {
  co_await WaitForSeconds(0.35f);
  float elapsed = 0;
  // With 1.5 seconds, alpha is 0.5 after 0.75. A duration of 0 skips the loop and its division.
  while (elapsed < fadeDuration) {
    if (ropeMaterial)
      ropeMaterial->color = Color(originalColor.r, originalColor.g, originalColor.b, 1.0f - elapsed / fadeDuration);
    elapsed += Time::deltaTime;
    co_await NextFrame();
  }
  // The loop ends before writing zero, so the last step is made here.
  if (ropeMaterial) ropeMaterial->color = Color(originalColor.r, originalColor.g, originalColor.b, 0.0f);
  if (ropeMeshRenderer) ropeMeshRenderer->SetMaterial(ropeMaterial);
  Destroy(gameObject());
}
