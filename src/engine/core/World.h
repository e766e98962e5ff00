#pragma once
// The single world: owns every object (live and detached), runs the hooks in frame order and
// keeps the queues of routines, delayed calls and pending destroys.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

// Engine-side services that take part in the frame (physics, tweens, renderer, audio, input).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Lower runs first within a phase.
  virtual int order() const { return 0; }
  virtual void OnFrameStart() {}                // input sampling
  virtual void OnFixedStep(float fixedDeltaTime) {}
  virtual void OnPostUpdate() {}                // after Update and routines: tweens, animators
  virtual void OnRender() {}                    // after LateUpdate
  virtual void OnEndOfFrame() {}                // after destroys
  virtual void OnSceneUnload() {}               // before the old scene is torn down
  virtual void OnApplicationPause(bool paused) {}
};

class World {
 public:
  // Systems that live in other layers register a factory once (from a static initialiser);
  // every Reset() builds a fresh set.
  using SystemFactory = std::function<std::unique_ptr<EngineSystem>()>;
  static void RegisterSystemFactory(SystemFactory factory);
  template <class T>
  static T* GetSystem() {
    // Hot callers ask every frame: the answer is kept until the set of systems changes.
    static uint64_t seen = 0;  // no set has generation 0
    static T* found = nullptr;
    World& w = Get();
    if (seen != w.systemsGeneration_) {
      found = nullptr;
      for (auto& s : w.systems_)
        if (auto* t = dynamic_cast<T*>(s.get())) {
          found = t;
          break;
        }
      seen = w.systemsGeneration_;
    }
    return found;
  }
  static void AddSystem(std::unique_ptr<EngineSystem> system);

  // Destroys everything (running OnDisable/OnDestroy), clears queues, resets time and
  // rebuilds the systems. Tests call it between cases.
  static void Reset();
  static void Shutdown();

  // One frame of `unscaledDeltaTime` seconds in the documented order.
  static void Frame(double unscaledDeltaTime);
  // Split out for tests that drive phases by hand.
  static void RunStarts();
  static void RunFixedSteps();
  static void RunUpdate();
  static void RunRoutines();
  static void RunLateUpdate();
  static void EndOfFrame();

  static void SetApplicationPaused(bool paused);
  static void Quit();

  // Objects.
  static GameObject* NewDetached(std::string name);
  // Detached tree → live: registers components and runs Awake/OnEnable where active.
  static void AttachTree(GameObject* root);
  // Scene roots: every tree is live before the first Awake runs.
  static void AttachTrees(const std::vector<GameObject*>& roots);
  // Destroys every live root not marked DontDestroyOnLoad, at once.
  static void UnloadScene();
  static GameObject* Clone(const GameObject* original);
  static Component* CounterpartIn(const GameObject* copyRoot, const Component* original);
  static const std::vector<Component*>& AllComponents();
  static std::vector<GameObject*> LiveObjects();
  static std::vector<GameObject*> LiveRoots();
  static size_t ObjectCount();

  // Lifecycle plumbing used by GameObject and Component.
  static void OnComponentAttached(Component* c);
  static void RefreshActive(GameObject* go);
  static void SetComponentEnabled(Component* c, bool value);
  static void RequestDestroy(Object* obj, float delay);
  static void DestroyNow(Object* obj);
  static void EndOfFrameDestroys();
  static void MarkDontDestroyOnLoad(GameObject* root);

  // Routines and delayed calls.
  static Coroutine StartRoutine(Component* owner, IEnumerator routine);
  static void StopRoutine(Component* owner, Coroutine c);
  static void StopRoutines(Component* owner);
  static bool RoutineRunning(uint64_t id);
  static void AddInvoke(Component* owner, std::string name, std::function<void()> fn, float delay,
                        float repeat);
  static void CancelInvokes(const Component* owner, const std::string* name);
  static bool HasInvoke(const Component* owner, const std::string* name);
  static size_t RoutineCount();

  // Scene loading happens at the end of the frame.
  static void RequestSceneLoad(std::string name);

  struct Impl;

 private:
  static World& Get();
  World();
  ~World();
  std::unique_ptr<Impl> impl_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  uint64_t systemsGeneration_ = 1;  // moves on every change of systems_
  friend struct WorldAccess;
};
