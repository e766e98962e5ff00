#pragma once
// A state machine over the states of AnimatorData.h, driven by bool, float, int and trigger
// parameters. It advances after Update (and the tweens) while enabled on an active object;
// renderers and tests read the current state and its normalised time. One layer (0).
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/animation/AnimatorData.h"

class Animator : public Component {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // "" = the first state
  float speed = 1;
  bool unscaledTime = false;  // keeps playing while the game is paused

  static void Reflect(Reflector<Animator>& r);
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Unknown parameters and type mismatches are reported once per name and ignored.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;  // also reads a trigger that is still set
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  // Stays set until a transition uses it or ResetTrigger.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool HasParameter(std::string_view name) const;

  // Switches to the state now. normalizedTime: where in the clip (0 = its start); the default
  // starts it from its beginning unless it is already playing, which then goes on.
  void Play(std::string_view stateName, int layer = -1,
            float normalizedTime = -std::numeric_limits<float>::infinity());
  bool HasState(int layer, std::string_view stateName) const;

  const AnimatorState* currentState() const;
  std::string currentStateName() const;
  float normalizedTime() const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;

  // One step: the clip advances, animation events fire, then the first transition that holds
  // (those from "Any" first, then the current state's, in list order) is taken.
  void Advance(float deltaTime);

 private:
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  void EnsureReady() const;
  void Validate() const;
  int FindState(std::string_view name) const;
  int FindParameter(std::string_view name) const;
  // `alsoTrigger`: a bool read may read a trigger.
  Value* Param(std::string_view name, AnimatorParameterType want, const char* op);
  const Value* Param(std::string_view name, AnimatorParameterType want, const char* op,
                     bool alsoTrigger = false) const;
  void Warn(std::string_view name, const std::string& what) const;
  bool Holds(const AnimatorCondition& c) const;
  bool TryTransitions();
  void Enter(int state, float normalizedTime);
  void FireEvents(double from, double to);

  mutable bool ready_ = false;
  mutable std::vector<Value> values_;
  mutable int current_ = -1;
  mutable std::vector<std::string> warned_;
  double stateTime_ = 0;  // seconds into the current state (grows past the clip's length)
  bool fresh_ = true;     // events at time 0 fire on the first step of a state
};
