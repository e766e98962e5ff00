/*
 * Tests the Animator on an enemy built from a JSON template: transitions driven by parameters,
 * jumps with Play, reported mistakes and events fired by a clip. Each test spawns its own enemy,
 * moves time on in quarter-second frames and compares state names, normalized time or call counts.
 * Normalized time is the time played divided by the clip's length, and the lengths of 1 and 0.5 s
 * make whole cycles fall on whole frames.
 */
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/data/Reflect.h"
#include "engine/scene/Loader.h"
#include "support/EngineFixture.h"

namespace {

// Counts the calls made by the Idle state's event. Reflect registers the method under the name
// that functionName gives in the template.
class IdleHandler : public Component {
 public:
  int completes = 0;
  static void Reflect(Reflector<IdleHandler>& r) { r.Method("IdleComplete", &IdleHandler::IdleComplete); }
  void IdleComplete() { ++completes; }
};
HW_REGISTER_COMPONENT(IdleHandler)

constexpr const char* kEnemy = R"({
  "name": "Enemy",
  "components": [
    {"type": "IdleHandler"},
    {"type": "Animator", "defaultState": "Idle",
     "parameters": [{"name": "IsWalking", "type": "Bool"},
                    {"name": "IdleIndex", "type": "Float"},
                    {"name": "Hits", "type": "Int", "defaultInt": 0},
                    {"name": "Waving", "type": "Trigger"}],
     "states": [{"name": "Idle", "motion": "breathe", "length": 1, "loop": true,
                 "events": [{"time": 1, "functionName": "IdleComplete"}]},
                {"name": "Idle2", "motion": "stretch", "length": 1, "loop": true},
                {"name": "Walk", "motion": "walk", "length": 0.5, "loop": true},
                {"name": "Wave", "motion": "wave", "length": 0.5},
                {"name": "Dead", "motion": "fall", "length": 1}],
     "transitions": [{"from": "Any", "to": "Wave", "conditions": [{"parameter": "Waving"}]},
                     {"from": "Any", "to": "Dead", "conditions": [{"parameter": "Hits", "mode": "Greater", "threshold": 2}]},
                     {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "IsWalking"}]},
                     {"from": "Idle", "to": "Idle2", "conditions": [{"parameter": "IdleIndex", "mode": "Equals", "threshold": 1}]},
                     {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "IsWalking", "mode": "IfNot"}]},
                     {"from": "Wave", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}
  ]
})";

class AnimatorTest : public EngineTest {
 protected:
  Animator* Spawn() {
    Write("templates/enemy.json", kEnemy);
    GameObject* go = Object::Instantiate(Templates::Get("enemy"));
    return go->GetComponent<Animator>();
  }
  // Four frames make one cycle of the 1 s idle clip, two make one of the 0.5 s walk or wave clip.
  void Steps(int n) { Frames(n, 0.25); }
};

TEST_F(AnimatorTest, ParametersDriveTransitions) {
  Animator* a = Spawn();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->currentStateName(), "Idle");
  // Each row goes on from the state the row before left, so their order matters. Idle2 has no
  // transition of its own and is left through Any. Hits at 2 changes nothing because Greater is
  // strict; 3 passes it. In the last row Hits is still 3, yet the trigger leads out of Dead.
  struct Step {
    std::function<void()> act;
    int frames;
    const char* state;
  } steps[] = {
      {[&] { a->SetBool("IsWalking", true); }, 0, "Idle"},  // taken at the animator's next step
      {nullptr, 1, "Walk"},
      {[&] { a->SetBool("IsWalking", false); }, 1, "Idle"},
      {[&] { a->SetFloat("IdleIndex", 1); }, 1, "Idle2"},
      {[&] { a->SetFloat("IdleIndex", 0); a->SetTrigger("Waving"); }, 1, "Wave"},
      {nullptr, 1, "Wave"},    // 0.25 of 0.5 s: exit time not reached
      {nullptr, 1, "Idle"},    // the wave clip ended
      {[&] { a->SetInteger("Hits", 2); }, 1, "Idle"},
      {[&] { a->SetInteger("Hits", 3); }, 1, "Dead"},
      {[&] { a->SetTrigger("Waving"); }, 1, "Wave"},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    if (steps[i].act) steps[i].act();
    Steps(steps[i].frames);
    EXPECT_EQ(a->currentStateName(), steps[i].state) << "step " << i;
  }
  EXPECT_FALSE(a->GetBool("Waving")) << "the transition used the trigger up";
  EXPECT_FLOAT_EQ(a->GetFloat("IdleIndex"), 0);
  EXPECT_EQ(a->GetInteger("Hits"), 3);
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).motion, "wave");
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndTimeAdvancesWhileEnabled) {
  Animator* a = Spawn();
  // Walk returns to Idle as soon as IsWalking is false, so it is set before the jump.
  a->SetBool("IsWalking", true);
  // The third argument is a fraction of the clip: 0.5 starts 0.25 s into the 0.5 s walk.
  a->Play("Walk", 0, 0.5f);
  EXPECT_EQ(a->currentStateName(), "Walk");
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f);
  Steps(1);
  EXPECT_FLOAT_EQ(a->normalizedTime(), 1.0f);  // 0.25 s of a 0.5 s clip
  a->Play("Walk");  // already playing: goes on
  EXPECT_FLOAT_EQ(a->normalizedTime(), 1.0f);
  a->Play("Walk", 0, 0);  // from its start
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);

  a->SetEnabled(false);
  // A trigger set while the animator is disabled waits: four frames change neither state nor time,
  // and the first frame after enabling takes the transition.
  a->SetTrigger("Waving");
  Steps(4);
  EXPECT_EQ(a->currentStateName(), "Walk");
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);
  a->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(a->currentStateName(), "Wave");

  // At time scale 0 the wave clip stands still until unscaledTime makes it follow unscaled frames;
  // one frame is then 0.25 / 0.5 = 0.5 of the clip.
  Time::timeScale = 0;
  Steps(2);
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);
  a->unscaledTime = true;
  Steps(1);
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f);
}

TEST_F(AnimatorTest, MistakesAreReportedOnceAndChangeNothing) {
  Animator* a = Spawn();
  std::vector<std::string> lines;
  Debug::SetSink([&](LogType, const std::string& l) { lines.push_back(l); }, true);
  // Five wrong calls give four lines, because the repeated SetBool is reported once.
  a->SetBool("IsRunning", true);
  a->SetBool("IsRunning", true);
  a->SetFloat("IsWalking", 1);
  a->Play("Fly");
  a->Play("Walk", 1);
  // The sink refers to the local vector, so it must be gone before the test returns.
  Debug::ResetSink();
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Animator on 'Enemy(Clone)': SetBool: parameter \"IsRunning\" does not exist",
                       "Animator on 'Enemy(Clone)': SetFloat: parameter \"IsWalking\" is a Bool",
                       "Animator on 'Enemy(Clone)': Play: state \"Fly\" does not exist",
                       "Animator on 'Enemy(Clone)': Play: layer 1 does not exist"}));
  // A bad layer must not fall back to layer 0, nor may SetFloat switch on the Bool of that name.
  EXPECT_EQ(a->currentStateName(), "Idle");
  EXPECT_FALSE(a->GetBool("IsWalking"));
}

TEST_F(AnimatorTest, AnimationEventsCallTheObjectsMethodsEveryCycle) {
  Animator* a = Spawn();
  auto* handler = a->GetComponent<IdleHandler>();
  // Three frames reach 0.75 s, short of the event at 1 s. The fourth fires it, and eight more add
  // two cycles: 1 + 2 = 3.
  Steps(3);
  EXPECT_EQ(handler->completes, 0);
  Steps(1);  // the 1 s idle clip ends
  EXPECT_EQ(handler->completes, 1);
  Steps(8);
  EXPECT_EQ(handler->completes, 3);
}

}  // namespace
