/*
 * Runs the cage's sequence from ground contact to delivered reward. A contact starts
 * PrisonAnimFlow, which opens and fades the cage and then starts FlyingSkin; that spawns the
 * reward and tweens it to the slot, where SkinArrived decides whether to hide it. Sequences can
 * overlap, sharing the list of rewards and the arrival flag.
 */
#include "game/prison/PrisonController.h"

#include <optional>

#include "engine/animation/Animator.h"
#include "engine/data/Reflect.h"
#include "engine/tween/TransformTweens.h"
#include "game/prison/SkinSlotAnchor.h"
#include "game/run/StoryState.h"
#include "game/sound/SoundManager.h"
#include "game/ui/UIManager.h"
#include "physics/BoxCollider.h"
#include "physics/Collision.h"
#include "physics/HingeJoint.h"
#include "physics/Rigidbody.h"

void PrisonController::Reflect(Reflector<PrisonController>& r) {
  r.Field("prisonAnimator", &PrisonController::prisonAnimator)
      .Field("prisonerAnimator", &PrisonController::prisonerAnimator)
      .Field("skin", &PrisonController::skin)
      .Field("colliderObject", &PrisonController::colliderObject);
}
HW_REGISTER_COMPONENT(PrisonController)

namespace {
// A replay can ask whether the cage came down and opened.
const bool kStory = StoryState::Register<PrisonController>(
    [](const PrisonController& c) { return c.doorSequences() > 0 ? "opened" : "closed"; });
}  // namespace

void PrisonController::Start() {
  if (Animator* a = prisonerAnimator) a->SetTrigger("Idle");
}

void PrisonController::OnCollisionEnter(const Collision& collision) {
  // Every ground contact runs the sequence again: a bouncing cage opens twice.
  if (collision.collider && collision.collider->CompareTag("Ground")) StartCoroutine(PrisonAnimFlow());
}

IEnumerator PrisonController::PrisonAnimFlow() {
  co_await NextFrame();
  ++doorSequences_;
  // The explicit zero start time replays the opening from its beginning on a repeated contact.
  if (Animator* a = prisonAnimator) a->Play("OpenDoor", 0, 0.0f);
  if (SoundManager* sound = SoundManager::Instance) sound->PlaySound(SoundType::PrisonDoor);
  if (Animator* a = prisonerAnimator) a->SetTrigger("Waving");
  co_await WaitForSeconds(kDoorSeconds);
  if (Animator* a = prisonAnimator) a->Play("FadeOut");
  // The cage stops colliding as its fade starts.
  if (auto* body = GetComponent<Rigidbody>()) body->SetIsKinematic(true);
  if (auto* box = GetComponent<BoxCollider>()) box->SetEnabled(false);
  // A later sequence finds no hinge left, hence the check.
  if (auto* hinge = GetComponent<HingeJoint>()) Destroy(hinge);
  co_await WaitForSeconds(kFadeSeconds);
  StartCoroutine(FlyingSkin());
}

IEnumerator PrisonController::FlyingSkin() {
  if (!skin) co_return;
  flown_.emplace_back(Instantiate(skin.get(), transform()->position(), Quaternion::identity));
  // Remembers an index because another sequence may append its own reward during the wait, which
  // can move the list's storage and change its last entry.
  const size_t mine = flown_.size() - 1;
  co_await WaitForSeconds(kSkinDelay);
  const std::optional<Vector3> goal = SkinSlotAnchor::SlotPoint();
  GameObject* reward = flown_[mine].get();
  // Without a slot the reward stays where it spawned and the arrival flag is not set by this
  // flight.
  if (!reward || !goal) co_return;
  Ref<PrisonController> self = this;
  // With the waits before it, the flight starts about 2.07 s after the door opens and ends near
  // 2.87 s.
  DOMove(reward->transform(), *goal, kFlightSeconds).OnComplete([self] {
    // The cage may be gone by the time the flight ends, so the reference is tested first.
    if (self) self->SkinArrived();
  });
}

void PrisonController::SkinArrived() {
  skinArrived_ = true;
  // Landing on the panel's character, which already stands in the slot: it takes over.
  UIManager* ui = UIManager::Instance;
  GameObject* panel = ui ? ui->CompletePanelCharacter.get() : nullptr;
  // If the panel is not showing yet, the reward stays visible until the panel's character appears
  // and hides it.
  if (panel && panel->activeInHierarchy()) HideFlownSkins();
}

void PrisonController::HideFlownSkins() {
  // Rewards are switched off but kept in the list, so indices held by waiting sequences stay
  // valid.
  for (auto& reward : flown_)
    if (reward) reward->SetActive(false);
}
