#pragma once
// The cage of a prison level. Each ground contact opens the door (the prisoner waves), then the
// cage fades and stops colliding, and the reward character flies from it to the panel's slot.
#include <vector>

#include "engine/Engine.h"

template <class T>
class Reflector;
class Animator;
class Collision;

class PrisonController : public Component {
 public:
  static constexpr float kDoorSeconds = 1.5f;
  static constexpr float kFadeSeconds = 0.5f;
  static constexpr float kSkinDelay = 0.07f;
  static constexpr float kFlightSeconds = 0.8f;

  Ref<Animator> prisonAnimator;
  Ref<Animator> prisonerAnimator;
  Ref<GameObject> skin;            // template of the reward character
  Ref<GameObject> colliderObject;  // placed by the level; not used by the cage

  static void Reflect(Reflector<PrisonController>& r);
  void Start() override;
  void OnCollisionEnter(const Collision& collision) override;

  IEnumerator PrisonAnimFlow();
  IEnumerator FlyingSkin();
  int doorSequences() const { return doorSequences_; }
  // The latest reward (a bounce sends a second one).
  GameObject* flyingSkin() const { return flown_.empty() ? nullptr : flown_.back().get(); }
  const std::vector<Ref<GameObject>>& flownSkins() const { return flown_; }
  // The reward reached the slot (its flight ended).
  bool skinArrived() const { return skinArrived_; }
  // Hides every reward that flew (the panel's character stands in their place).
  void HideFlownSkins();

 private:
  void SkinArrived();
  int doorSequences_ = 0;
  bool skinArrived_ = false;
  std::vector<Ref<GameObject>> flown_;
};
