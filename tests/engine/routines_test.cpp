/*
 * These tests cover work that runs later or on demand: coroutines, delayed calls by name or member
 * pointer, and events. Timer records what ran in its log and tick count, and the tests step frames
 * and compare. A default frame is 1/60 s, so waits turn into exact frame numbers, and
 * Time::timeScale separates scaled from real waiting. The event test needs no engine fixture and
 * uses Listener to show which subscriber was called.
 */
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/data/Reflect.h"
#include "support/EngineFixture.h"

namespace {

class Timer : public Component {
 public:
  std::vector<std::string> log;
  int ticks = 0;
  // Invoke("Tick") finds the method through this registration; a member pointer does not need the
  // name.
  static void Reflect(Reflector<Timer>& r) { r.Method("Tick", &Timer::Tick); }
  void Tick() { ++ticks; }

  IEnumerator Scaled() {
    log.push_back("begin");
    co_await WaitForSeconds(0.5f);
    // The frame number in the entry shows exactly when the wait ended.
    log.push_back("scaled@" + std::to_string(Time::frameCount));
  }
  IEnumerator Real() {
    co_await WaitForSecondsRealtime(0.5f);
    log.push_back("real@" + std::to_string(Time::frameCount));
  }
  IEnumerator Inner() {
    log.push_back("inner");
    co_await NextFrame();
    log.push_back("inner done");
  }
  IEnumerator Outer() {
    // The outer routine goes on in the same frame in which the inner one finishes, so "inner done"
    // and "outer@1" both appear after one frame.
    co_await Inner();
    log.push_back("outer@" + std::to_string(Time::frameCount));
    bool flag = false;
    co_await WaitUntil([this] { return ticks >= 1; });
    (void)flag;
    log.push_back("until");
  }
};
HW_REGISTER_COMPONENT(Timer)

using RoutineTest = EngineTest;

// Half a second is 30 frames. The real-time wait ends at frame 30 although time stands still; the
// scaled one loses the 40 frozen frames and ends at 40 + 30 = 70.
TEST_F(RoutineTest, ScaledWaitFreezesAtTimeScaleZeroRealtimeDoesNot) {
  auto* t = GameObject::Create("T")->AddComponent<Timer>();
  t->StartCoroutine(t->Scaled());
  t->StartCoroutine(t->Real());
  EXPECT_EQ(t->log, (std::vector<std::string>{"begin"}));  // runs at once to its first wait
  Time::timeScale = 0;
  Frames(40);
  EXPECT_EQ(t->log, (std::vector<std::string>{"begin", "real@30"}));
  Time::timeScale = 1;
  Frames(30);
  EXPECT_EQ(t->log.back(), "scaled@70");
}

TEST_F(RoutineTest, NestedRoutinesAndWaitUntil) {
  auto* t = GameObject::Create("T")->AddComponent<Timer>();
  t->StartCoroutine(t->Outer());
  EXPECT_EQ(t->log, (std::vector<std::string>{"inner"}));
  Frames(1);
  EXPECT_EQ(t->log, (std::vector<std::string>{"inner", "inner done", "outer@1"}));
  // ticks is still 0, so the condition is tested without adding a fourth entry.
  Frames(3);
  EXPECT_EQ(t->log.size(), 3u);
  t->ticks = 1;
  Frames(1);
  EXPECT_EQ(t->log.back(), "until");
  EXPECT_EQ(World::RoutineCount(), 0u);
}

// Scaled has logged "begin" before it is stopped. Real is ended by the deactivation, and
// activating the object again does not revive it, although 60 frames are twice its wait.
TEST_F(RoutineTest, StopCoroutineAndDeactivationEndRoutines) {
  GameObject* go = GameObject::Create("T");
  auto* t = go->AddComponent<Timer>();
  Coroutine c = t->StartCoroutine(t->Scaled());
  t->StopCoroutine(c);
  t->StartCoroutine(t->Real());
  go->SetActive(false);
  go->SetActive(true);
  Frames(60);
  EXPECT_EQ(t->log, (std::vector<std::string>{"begin"}));
  EXPECT_EQ(World::RoutineCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsByNameAndMemberFollowScaledTime) {
  auto* t = GameObject::Create("T")->AddComponent<Timer>();
  t->Invoke("Tick", 0.5f);
  t->Invoke(&Timer::Tick, 1.0f);
  EXPECT_TRUE(t->IsInvoking("Tick"));
  Time::timeScale = 0;
  Frames(120);
  EXPECT_EQ(t->ticks, 0);
  Time::timeScale = 1;
  Frames(30);
  EXPECT_EQ(t->ticks, 1);
  // The call by name has already run, so this drops the pending one at 1 s; the 60 frames below go
  // past its time.
  t->CancelInvoke(&Timer::Tick);
  EXPECT_FALSE(t->IsInvoking());
  Frames(60);
  EXPECT_EQ(t->ticks, 1);
  t->InvokeRepeating("Tick", 0.0f, 0.25f);
  Frames(31);  // calls at 0, 0.25, 0.5
  // One earlier tick plus the three repeated calls.
  EXPECT_EQ(t->ticks, 4);
}

TEST_F(RoutineTest, DestroyingTheOwnerCancelsRoutinesAndCalls) {
  GameObject* go = GameObject::Create("T");
  auto* t = go->AddComponent<Timer>();
  t->StartCoroutine(t->Scaled());
  t->Invoke("Tick", 0.1f);
  Object::Destroy(go);
  Frames(60);  // would crash (use after free) or log if anything ran
  EXPECT_EQ(World::RoutineCount(), 0u);
}

// No frame is run: the bad name is reported by Invoke itself, not when the call would be due.
TEST_F(RoutineTest, UnknownMethodNameIsReported) {
  auto* t = GameObject::Create("T")->AddComponent<Timer>();
  std::string line;
  Debug::SetSink([&](LogType, const std::string& m) { line = m; });
  t->Invoke("Nope", 0);
  Debug::ResetSink();
  EXPECT_EQ(line, "Trying to Invoke method: Timer.Nope couldn't be called.");
}

struct Listener {
  std::vector<int>* out;
  int id;
  // Listener 1 given 7 adds 107, so each entry shows both the receiver and the value.
  void On(int v) { out->push_back(id * 100 + v); }
};

TEST(EventTest, OrderEmptinessAndChangesDuringInvocation) {
  Event<int> e;
  std::vector<int> got;
  e.Invoke(1);  // nothing subscribed: nothing happens
  Listener a{&got, 1}, b{&got, 2};
  e.Add(&a, &Listener::On);
  // Declared before Add because the handler captures it by reference and needs the value that Add
  // returns only later.
  int token = 0;
  token = e.Add([&](int v) {
    got.push_back(v);
    e.Remove(&a, &Listener::On);  // applies from the next invocation
    e.Remove(token);
    e.Add(&b, &Listener::On);
  });
  // Changes made by a handler wait for the next round: b is added during this call but not run,
  // which leaves 107 and 7. The next call reaches b alone and gives 208.
  e.Invoke(7);
  EXPECT_EQ(got, (std::vector<int>{107, 7}));
  got.clear();
  e.Invoke(8);
  EXPECT_EQ(got, (std::vector<int>{208}));
  e.Remove(&b, &Listener::On);
  EXPECT_TRUE(e.empty());
}
}  // namespace
