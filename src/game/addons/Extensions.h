#pragma once
// Small helpers used across the game: the panels' scale pop-in and pop-out, camera-view tests,
// random picks, colour and country text, the toast, and the pop-in component shortcut.
#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/math/AnimationCurve.h"
#include "game/addons/Vector3Type.h"

class RectTransform;

namespace AddOns {

class PopUpEffect;

class Extensions {
 public:
  using Callback = std::function<void()>;

  static constexpr bool IsEditorBuild = false;
  static constexpr bool IsAndroidBuild = true;
  static constexpr bool IsIOSBuild = false;

  // Puts a UI element over the screen point of a world point seen by the main camera.
  static void SetWorldToCanvas(RectTransform* rectToSet, Vector3 locPos);
  // In front of the main camera and inside its viewport (right and top edges excluded).
  static bool InCameraView(const Transform* t);
  static bool InCameraView(Vector3 pos);

  static float RandomInVector2(Vector2 vector2);   // x..y, both included
  static int RandomIntInVector2(Vector2 vector2);  // (int) x..(int) y, both included
  static Transform* GetLastChild(const Transform* parent);
  static Transform* GetFirstChild(const Transform* parent);

  // Overshoot to base x scalingFact over `time`, settle on base over 0.2 x time, then
  // `completed`. Base is (1, 1, 1) unless keepOrigScale.
  static void PopUp(Transform* objTrans, float scalingFact, float time, float delay, bool keepOrigScale,
                    bool startFromZero, Callback completed = {});
  // Swell by upScalingFact over 0.2 x time, shrink to zero over `time`, then maybe deactivate.
  static void PopDown(Transform* objTrans, float upScalingFact, float time, float delay, bool destroyOnDown,
                      bool disableOnDown, Callback completed = {});
  // While the splash shows: y scale back to 1, `completed`, and the object made active.
  static void PopUpY(Transform* objTrans, float scalingFact, float time, float delay, bool keepOrigScale,
                     bool startFromZero, Callback completed = {});
  static void SimplePopUp(Transform* t, float scaleAffect, float scaleDuration, float delay) {}
  static void BeUnderGround(Transform* t);
  static Vector3 GetRandomInDonut(float minRadius, float maxRadius);

  // English name for a region code, "Unknown" for a code that names none.
  static std::string GetFullCountryName(const std::string& countryCode);
  static void ShowAndroidToast(const std::string& message);
  // Forward, Back, Right, Left as unit vectors; anything else throws ArgumentOutOfRangeException.
  static Vector3 V3TypeToVector3(Vector3Type v3Type);
  // "#RRGGBB", each channel x 255 rounded half to even; alpha ignored.
  static std::string ToHexCode(Color color);

  // Adds a PopUpEffect to the transform's object and starts it.
  static AddOns::PopUpEffect* PopUpEffect(Transform* transform, float duration, const AnimationCurve& animationCurve,
                                     Callback onPopUpComplete, bool destroyOnComplete);
  static AddOns::PopUpEffect* PopUpEffect(Transform* transform, float duration, Callback onPopUpComplete,
                                     bool destroyOnComplete);
  static AddOns::PopUpEffect* PopUpEffect(Transform* transform, float duration, const AnimationCurve& animationCurve,
                                     bool destroyOnComplete);
  static AddOns::PopUpEffect* PopUpEffect(Transform* transform, float duration, bool destroyOnComplete);

  // Scripted moves through MovementHandler::Instance (nothing happens without one).
  static void BezierMove(Transform* objectTrans, Vector3 toPosition, Transform* stack, float time, float delay,
                         Callback onComplete, bool localMove, float height);
  static void LinearMove(Transform* objectTrans, Vector3 toPosition, Transform* stack, float time, float delay,
                         Callback onComplete, bool localMove, float height);
  static void LandedBezier(Transform* objectTrans, Vector3 toPosition, Transform* stack, float time, float delay,
                           Callback onComplete, bool localMove, float height);
  static void VerticalCurveMovement(Transform* objectTrans, Vector3 toPosition, float invertedPeak, float time,
                                    float delay, bool localMove, float scatter, Callback onComplete);
};

}  // namespace AddOns
