/*
 * Helpers for game code, each usable on its own: placing UI over world points, camera visibility,
 * random picks, child lookup, scale pops and small text conversions. Functions that take an object
 * check it for null and return early, some with a warning. PopUp and PopDown only start a tween
 * sequence and return; the final scale and the completed callback come from the sequence's last
 * step, which holds the object through a Ref because it may be gone by then.
 */
#include "game/addons/Extensions.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "game/addons/Debugger.h"
#include "game/addons/PopUpEffect.h"
#include "game/addons/RegionNames.h"
#include "game/monetization/events/ArgumentOutOfRange.h"
#include "game/ui/UIManager.h"
#include "platform/services/Platform.h"

namespace AddOns {

// locPos is read as a world position. The Transform is moved directly, and the element's next Sync
// takes that over as its anchoredPosition; an element not yet synced goes back to its stored one
// instead.
void Extensions::SetWorldToCanvas(RectTransform* rectToSet, Vector3 locPos) {
  Camera* cam = Camera::main();
  if (!rectToSet || !cam) return;
  const Vector3 screen = cam->WorldToScreenPoint(locPos);
  // Overlay canvases have screen pixels as world space.
  rectToSet->transform()->SetPosition(Vector3(screen.x, screen.y, 0));
}

bool Extensions::InCameraView(const Transform* t) { return t && InCameraView(t->position()); }

bool Extensions::InCameraView(Vector3 pos) {
  Camera* cam = Camera::main();
  if (!cam) return false;
  const Vector3 v = cam->WorldToViewportPoint(pos);
  // z must be positive because points behind the camera project too. The ranges are half-open: 0
  // is in view, 1 is not.
  return v.z > 0 && v.x >= 0 && v.x < 1 && v.y >= 0 && v.y < 1;
}

float Extensions::RandomInVector2(Vector2 vector2) { return Random::Range(vector2.x, vector2.y); }

// A vector of (1.9, 3.9) becomes Range(1, 4), which yields 1, 2 or 3.
int Extensions::RandomIntInVector2(Vector2 vector2) {
  // The casts truncate toward zero; the upper end is included.
  return Random::Range(static_cast<int>(vector2.x), static_cast<int>(vector2.y) + 1);
}

Transform* Extensions::GetLastChild(const Transform* parent) {
  if (!parent || parent->childCount() == 0) return nullptr;
  return parent->GetChild(parent->childCount() - 1);
}

Transform* Extensions::GetFirstChild(const Transform* parent) {
  if (!parent || parent->childCount() == 0) return nullptr;
  return parent->GetChild(0);
}

void Extensions::PopUp(Transform* objTrans, float scalingFact, float time, float delay, bool keepOrigScale,
                       bool startFromZero, Callback completed) {
  if (!objTrans) {
    Debugger::LogWarning("Popup Object is null");
    return;
  }
  if (!keepOrigScale) DOKill(objTrans);
  // Read before the scale may be set to zero, else there would be nothing to grow back to.
  const Vector3 base = keepOrigScale ? objTrans->localScale() : Vector3::one;
  if (startFromZero) objTrans->SetLocalScale(Vector3::zero);
  Ref<Transform> target = objTrans;
  ::Sequence s = Tweens::Sequence();
  // With a base of 1, scalingFact 1.2 and time 0.5, this grows to 1.2 in half a second and settles
  // back to 1 in a tenth. Tying the sequence to the Transform lets a later DOKill find it.
  s.Append(DOScale(objTrans, base * scalingFact, time).SetDelay(delay))
      .Append(DOScale(objTrans, base, 0.2f * time))
      .AppendCallback([target, base, completed] {
        // Land exactly on the base: waits compare the settled scale with it.
        if (target) target->SetLocalScale(base);
        // Outside the target check, so completed must not assume the object still exists.
        if (completed) completed();
      })
      .SetTarget(objTrans);
}

void Extensions::PopDown(Transform* objTrans, float upScalingFact, float time, float delay, bool destroyOnDown,
                         bool disableOnDown, Callback completed) {
  if (!objTrans) return;
  DOKill(objTrans);
  // Taken after the kill, so an interrupted pop shrinks from the scale it had reached.
  const Vector3 s = objTrans->localScale();
  if (!objTrans->gameObject()->activeSelf()) objTrans->gameObject()->SetActive(true);
  Ref<Transform> target = objTrans;
  ::Sequence seq = Tweens::Sequence();
  seq.Append(DOScale(objTrans, s * upScalingFact, 0.2f * time).SetDelay(delay))
      .Append(DOScale(objTrans, Vector3::zero, time))
      .AppendCallback([target, destroyOnDown, disableOnDown, completed] {
        if (target) {
          target->SetLocalScale(Vector3::zero);
          if (disableOnDown && !destroyOnDown) target->gameObject()->SetActive(false);
        }
        if (completed) completed();
      })
      .SetTarget(objTrans);
}

void Extensions::PopUpY(Transform* objTrans, float, float, float, bool, bool, Callback completed) {
  if (!objTrans) {
    Debug::LogWarning("Popup Object is null");
    return;
  }
  if (!UIManager::DisplayingSplashScreen) return;
  Vector3 s = objTrans->localScale();
  s.y = 1;
  objTrans->SetLocalScale(s);
  // Runs at once and before the object is activated, so it must not rely on an active object.
  if (completed) completed();
  if (!objTrans->gameObject()->activeSelf()) objTrans->gameObject()->SetActive(true);
}

void Extensions::BeUnderGround(Transform* t) {
  if (t) t->SetLocalPosition(Vector3(0, -3.5f, 0));
}

Vector3 Extensions::GetRandomInDonut(float minRadius, float maxRadius) {
  const float angle = Random::Range(1.0f, 360.0f);
  const Vector3 direction = (Quaternion::AngleAxis(angle, Vector3::up) * Vector3::forward).normalized();
  // The distance is drawn evenly, not the area, so points crowd toward the inner edge: with radii
  // 1 and 3, half of them fall within 2, which is only 3/8 of the ring.
  const float d = Random::Range(minRadius, maxRadius);
  return Vector3::zero + direction * d;
}

std::string Extensions::GetFullCountryName(const std::string& countryCode) {
  if (auto name = RegionNames::EnglishName(countryCode)) return std::string(*name);
  return "Unknown";
}

void Extensions::ShowAndroidToast(const std::string& message) { Platform::ShowToast(message); }

Vector3 Extensions::V3TypeToVector3(Vector3Type v3Type) {
  switch (v3Type) {
    case Vector3Type::Forward: return Vector3(0, 0, 1);
    case Vector3Type::Back: return Vector3(0, 0, -1);
    case Vector3Type::Right: return Vector3(1, 0, 0);
    case Vector3Type::Left: return Vector3(-1, 0, 0);
    default: break;
  }
  throw VantorelMonetization::ArgumentOutOfRangeException("v3Type", std::to_string(static_cast<int>(v3Type)));
}

// Alpha is left out. Color (1, 0.5, 0) gives #FF8000, since 127.5 rounds to the even 128, hex 80.
std::string Extensions::ToHexCode(Color color) {
  auto channel = [](float c) {
    // nearbyint rounds halves to even in the default rounding mode.
    const double v = std::nearbyint(static_cast<double>(c) * 255.0);
    return static_cast<int>(v < 0 ? 0 : v);
  };
  return fmt::format("#{:02X}{:02X}{:02X}", channel(color.r), channel(color.g), channel(color.b));
}

AddOns::PopUpEffect* Extensions::PopUpEffect(Transform* transform, float duration, const AnimationCurve& animationCurve,
                                             Callback onPopUpComplete, bool destroyOnComplete) {
  if (!transform) return nullptr;
  // Spelled with its namespace because inside Extensions the plain name is the method, not the
  // class.
  auto* effect = transform->gameObject()->AddComponent<AddOns::PopUpEffect>();
  effect->PopUp(duration, animationCurve, std::move(onPopUpComplete), destroyOnComplete);
  return effect;
}

AddOns::PopUpEffect* Extensions::PopUpEffect(Transform* transform, float duration, Callback onPopUpComplete,
                                             bool destroyOnComplete) {
  if (!transform) return nullptr;
  auto* effect = transform->gameObject()->AddComponent<AddOns::PopUpEffect>();
  effect->PopUp(duration, std::move(onPopUpComplete), destroyOnComplete);
  return effect;
}

AddOns::PopUpEffect* Extensions::PopUpEffect(Transform* transform, float duration, const AnimationCurve& animationCurve,
                                             bool destroyOnComplete) {
  if (!transform) return nullptr;
  auto* effect = transform->gameObject()->AddComponent<AddOns::PopUpEffect>();
  effect->PopUp(duration, animationCurve, destroyOnComplete);
  return effect;
}

// Like the three forms above, this adds a component on each call instead of looking for an
// existing one; they differ only in the arguments handed to PopUp.
AddOns::PopUpEffect* Extensions::PopUpEffect(Transform* transform, float duration, bool destroyOnComplete) {
  if (!transform) return nullptr;
  auto* effect = transform->gameObject()->AddComponent<AddOns::PopUpEffect>();
  effect->PopUp(duration, destroyOnComplete);
  return effect;
}

}  // namespace AddOns
