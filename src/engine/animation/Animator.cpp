/*
 * Runs a state machine described by plain data: named parameters, states with timed events, and
 * transitions with conditions. Callers set parameters or call Play, while Advance moves the
 * state's clock, fires the events it passed and then takes at most one transition. Definitions
 * refer to each other by name and are looked up on use, so a wrong name causes a warning or is
 * skipped. The live values sit in values_, index for index with parameters, and are filled by
 * EnsureReady on first use.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimatorSystem.h"
#include "engine/data/Reflect.h"

void AnimatorParameter::Reflect(Reflector<AnimatorParameter>& r) {
  r.Field("name", &AnimatorParameter::name)
      .Field("type", &AnimatorParameter::type)
      .Field("defaultFloat", &AnimatorParameter::defaultFloat)
      .Field("defaultInt", &AnimatorParameter::defaultInt)
      .Field("defaultBool", &AnimatorParameter::defaultBool);
}

void AnimationEvent::Reflect(Reflector<AnimationEvent>& r) {
  r.Field("time", &AnimationEvent::time).Field("functionName", &AnimationEvent::functionName);
}

void AnimatorState::Reflect(Reflector<AnimatorState>& r) {
  r.Field("name", &AnimatorState::name)
      .Field("motion", &AnimatorState::motion)
      .Field("length", &AnimatorState::length)
      .Field("loop", &AnimatorState::loop)
      .Field("speed", &AnimatorState::speed)
      .Field("events", &AnimatorState::events);
}

void AnimatorCondition::Reflect(Reflector<AnimatorCondition>& r) {
  r.Field("parameter", &AnimatorCondition::parameter)
      .Field("mode", &AnimatorCondition::mode)
      .Field("threshold", &AnimatorCondition::threshold);
}

void AnimatorTransition::Reflect(Reflector<AnimatorTransition>& r) {
  r.Field("from", &AnimatorTransition::from)
      .Field("to", &AnimatorTransition::to)
      .Field("conditions", &AnimatorTransition::conditions)
      .Field("hasExitTime", &AnimatorTransition::hasExitTime)
      .Field("exitTime", &AnimatorTransition::exitTime)
      .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}

void Animator::Reflect(Reflector<Animator>& r) {
  r.Field("parameters", &Animator::parameters)
      .Field("states", &Animator::states)
      .Field("transitions", &Animator::transitions)
      .Field("defaultState", &Animator::defaultState)
      .Field("speed", &Animator::speed)
      .Field("unscaledTime", &Animator::unscaledTime);
}
HW_REGISTER_COMPONENT(Animator)

// ---------------------------------------------------------------- set-up

void Animator::Awake() { EnsureReady(); }

void Animator::OnEnable() {
  // Without an AnimatorSystem in the world the animator is not registered; parameters and Play
  // still work, since they prepare themselves through EnsureReady.
  if (auto* s = World::GetSystem<AnimatorSystem>()) s->Add(this);
}

void Animator::OnDisable() {
  if (auto* s = World::GetSystem<AnimatorSystem>()) s->Remove(this);
}

// Runs once, from Awake or from whichever call comes first, so parameters can be set before Awake.
// It is const because getters need it too. The values are sized from the parameters as they are at
// this moment.
void Animator::EnsureReady() const {
  if (ready_) return;
  ready_ = true;
  values_.assign(parameters.size(), Value{});
  for (size_t i = 0; i < parameters.size(); ++i) {
    values_[i].f = parameters[i].defaultFloat;
    values_[i].i = parameters[i].defaultInt;
    // Only a Bool takes its default; a trigger starts unset even if defaultBool is true.
    values_[i].b = parameters[i].type == AnimatorParameterType::Bool && parameters[i].defaultBool;
  }
  // An empty default name means the first state, and the next line gives an unknown name the same
  // fallback. The index is -1 only when there are no states.
  current_ = defaultState.empty() ? (states.empty() ? -1 : 0) : FindState(defaultState);
  if (current_ < 0 && !states.empty()) current_ = 0;
  Validate();
}

// Reports broken names once at set-up and changes nothing. Play carries on around them: a
// transition to an unknown state is skipped, and a condition on an unknown parameter does not
// hold.
void Animator::Validate() const {
  const std::string who = gameObject() ? gameObject()->name : std::string("?");
  auto report = [&](const std::string& what) {
    Debug::LogWarning(fmt::format("Animator on '{}': {}", who, what));
  };
  if (!defaultState.empty() && FindState(defaultState) < 0)
    report(fmt::format("default state \"{}\" does not exist", defaultState));
  for (size_t i = 0; i < transitions.size(); ++i) {
    const auto& t = transitions[i];
    if (t.from != AnimatorTransition::kAny && FindState(t.from) < 0)
      report(fmt::format("transition {}: no state \"{}\"", i, t.from));
    if (FindState(t.to) < 0) report(fmt::format("transition {}: no state \"{}\"", i, t.to));
    if (t.from == AnimatorTransition::kAny && t.conditions.empty())
      report(fmt::format("transition {}: a transition from \"Any\" needs a condition", i));
    for (const auto& c : t.conditions)
      if (FindParameter(c.parameter) < 0)
        report(fmt::format("transition {}: no parameter \"{}\"", i, c.parameter));
  }
}

// The first match wins, so a later state with a duplicate name cannot be reached by name.
int Animator::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int Animator::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

// Warns once per name on this animator, so a bad call made every frame does not flood the log. The
// key is the name alone: after "parameter does not exist" for X, a different problem with X stays
// silent.
void Animator::Warn(std::string_view name, const std::string& what) const {
  std::string key(name);
  if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
  warned_.push_back(key);
  Debug::LogWarning(fmt::format("Animator on '{}': {}", gameObject() ? gameObject()->name : "?", what));
}

// The shared gate of the setters and getters: it prepares the values, then checks name and type.
// On a mismatch it warns and returns null, which makes a setter do nothing and a getter return
// false or zero.
const Animator::Value* Animator::Param(std::string_view name, AnimatorParameterType want, const char* op,
                                       bool alsoTrigger) const {
  EnsureReady();
  const int i = FindParameter(name);
  if (i < 0) {
    Warn(name, fmt::format("{}: parameter \"{}\" does not exist", op, name));
    return nullptr;
  }
  const auto type = parameters[i].type;
  if (type != want && !(alsoTrigger && type == AnimatorParameterType::Trigger)) {
    Warn(name, fmt::format("{}: parameter \"{}\" is a {}", op, name, EnumName(type)));
    return nullptr;
  }
  return &values_[i];
}

Animator::Value* Animator::Param(std::string_view name, AnimatorParameterType want, const char* op) {
  // The const version does the lookup for both. The cast is valid because values_ is already
  // writable from const methods, as EnsureReady shows.
  return const_cast<Value*>(static_cast<const Animator*>(this)->Param(name, want, op));
}

// ---------------------------------------------------------------- parameters

void Animator::SetBool(std::string_view name, bool value) {
  if (auto* v = Param(name, AnimatorParameterType::Bool, "SetBool")) v->b = value;
}
bool Animator::GetBool(std::string_view name) const {
  // Passing true lets GetBool read a trigger as well, as both types keep their state in b.
  const auto* v = Param(name, AnimatorParameterType::Bool, "GetBool", true);
  return v && v->b;
}
void Animator::SetFloat(std::string_view name, float value) {
  if (auto* v = Param(name, AnimatorParameterType::Float, "SetFloat")) v->f = value;
}
float Animator::GetFloat(std::string_view name) const {
  const auto* v = Param(name, AnimatorParameterType::Float, "GetFloat");
  return v ? v->f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (auto* v = Param(name, AnimatorParameterType::Int, "SetInteger")) v->i = value;
}
int Animator::GetInteger(std::string_view name) const {
  const auto* v = Param(name, AnimatorParameterType::Int, "GetInteger");
  return v ? v->i : 0;
}
void Animator::SetTrigger(std::string_view name) {
  if (auto* v = Param(name, AnimatorParameterType::Trigger, "SetTrigger")) v->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (auto* v = Param(name, AnimatorParameterType::Trigger, "ResetTrigger")) v->b = false;
}
bool Animator::HasParameter(std::string_view name) const { return FindParameter(name) >= 0; }

// ---------------------------------------------------------------- states

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  // Starts a state at once, without conditions. Its events and transitions wait for the next
  // Advance.
  EnsureReady();
  if (layer > 0) {
    Warn(stateName, fmt::format("Play: layer {} does not exist", layer));
    return;
  }
  const int s = FindState(stateName);
  if (s < 0) {
    Warn(stateName, fmt::format("Play: state \"{}\" does not exist", stateName));
    return;
  }
  // Negative infinity means "no start time given": a state that is already current keeps running,
  // another one starts at 0. An explicit 0 restarts even the current state.
  if (std::isinf(normalizedTime) && normalizedTime < 0) {
    if (s == current_) return;
    normalizedTime = 0;
  }
  Enter(s, normalizedTime);
}

bool Animator::HasState(int layer, std::string_view stateName) const {
  return layer <= 0 && FindState(stateName) >= 0;
}

const AnimatorState* Animator::currentState() const {
  EnsureReady();
  return current_ >= 0 && current_ < static_cast<int>(states.size()) ? &states[current_] : nullptr;
}

std::string Animator::currentStateName() const {
  const auto* s = currentState();
  return s ? s->name : std::string();
}

float Animator::normalizedTime() const {
  const auto* s = currentState();
  if (!s) return 0;
  // Not wrapped for loops: 3 s into a clip of 2 s gives 1.5. A state without length counts as
  // finished at 1.
  return s->length > 0 ? static_cast<float>(stateTime_ / s->length) : 1.0f;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  // A layer above 0 or an animator without states yields a default info rather than an error.
  const auto* s = layer <= 0 ? currentState() : nullptr;
  if (!s) return info;
  info.name = s->name;
  info.motion = s->motion;
  info.normalizedTime = normalizedTime();
  info.length = s->length;
  info.speed = s->speed;
  info.loop = s->loop;
  return info;
}

void Animator::Enter(int state, float normalizedTime) {
  current_ = state;
  const float len = states[state].length;
  // Turns the fraction into seconds: 0.5 of a clip of 2 s starts at 1 s. The state must be a valid
  // index; the callers check it.
  stateTime_ = len > 0 ? static_cast<double>(normalizedTime) * len : 0.0;
  fresh_ = true;
}

bool Animator::Holds(const AnimatorCondition& c) const {
  const int i = FindParameter(c.parameter);
  // An unknown parameter fails every mode, IfNot included, so a misspelt name cannot open a
  // transition.
  if (i < 0) return false;
  const Value& v = values_[i];
  const auto type = parameters[i].type;
  const float number = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
  switch (c.mode) {
    case AnimatorConditionMode::If: return v.b;
    case AnimatorConditionMode::IfNot: return !v.b;
    case AnimatorConditionMode::Greater: return number > c.threshold;
    case AnimatorConditionMode::Less: return number < c.threshold;
    case AnimatorConditionMode::Equals: return number == c.threshold;
    case AnimatorConditionMode::NotEqual: return number != c.threshold;
  }
  return false;
}

bool Animator::TryTransitions() {
  const std::string& here = states[current_].name;
  // The first pass looks at transitions from Any, the second at those leaving the current state,
  // so Any wins whatever the order in the list. Within a pass the first match is taken.
  for (int pass = 0; pass < 2; ++pass) {
    const bool fromAny = pass == 0;
    for (const auto& t : transitions) {
      if ((t.from == AnimatorTransition::kAny) != fromAny || (!fromAny && t.from != here)) continue;
      const int to = FindState(t.to);
      if (to < 0 || (fromAny && to == current_ && !t.canTransitionToSelf)) continue;
      // A transition without conditions waits for exitTime even if hasExitTime is off; otherwise
      // it would fire at once. From Any such a transition is never taken. As normalizedTime is not
      // wrapped, an exitTime of 0.75 stays reached in later loops.
      if (t.hasExitTime || t.conditions.empty()) {
        if (fromAny || normalizedTime() < t.exitTime) continue;
      }
      if (!std::all_of(t.conditions.begin(), t.conditions.end(), [&](const auto& c) { return Holds(c); }))
        continue;
      // Triggers are used up only by the transition that is taken, so a rejected one leaves them
      // set. All conditions held, hence p is a valid index.
      for (const auto& c : t.conditions) {
        const int p = FindParameter(c.parameter);
        if (parameters[p].type == AnimatorParameterType::Trigger) values_[p].b = false;
      }
      Enter(to, 0);
      return true;
    }
  }
  return false;
}

// Fires the events in the span from < time <= to. The open start keeps an event on the border of
// two frames from firing twice. A clock running backwards fires nothing.
void Animator::FireEvents(double from, double to) {
  const AnimatorState& s = states[current_];
  if (s.events.empty() || to < from) return;
  // Names are collected before the first call, because a receiver may switch the state while the
  // list is being worked through.
  std::vector<std::string> due;
  for (const auto& e : s.events) {
    if (e.functionName.empty()) continue;
    if (!s.loop || s.length <= 0) {
      if (from < e.time && e.time <= to) due.push_back(e.functionName);
      continue;
    }
    // Once per cycle of a looping clip.
    for (double k = std::max(0.0, std::floor(from / s.length)); k * s.length <= to; k += 1) {
      // With length 1, an event at 0.2 and a step from 0.9 to 1.3, k = 0 gives 0.2, already past,
      // k = 1 gives 1.2, which fires, and k = 2 ends the loop.
      const double at = e.time + k * s.length;
      if (from < at && at <= to) due.push_back(e.functionName);
    }
  }
  // A receiver may destroy this animator. The Ref then turns false, and the loops stop before
  // touching its object again.
  Ref<Animator> self(this);
  GameObject* go = gameObject();
  for (const auto& fn : due) {
    bool received = false;
    // By index: a receiver may add components.
    for (size_t i = 0; self && i < go->components().size(); ++i) {
      Component* c = go->components()[i].get();
      const TypeInfo* info = c->typeInfo();
      // Every component with a method of this name is called, not just the first.
      if (const MethodInfo* m = info ? info->FindMethod(fn) : nullptr) {
        received = true;
        m->call(c);
      }
    }
    if (!self) return;
    if (!received)
      Debug::LogError(fmt::format("AnimationEvent '{}' on '{}' has no receiver", fn, go->name));
  }
}

void Animator::Advance(float deltaTime) {
  EnsureReady();
  if (current_ < 0) return;
  const AnimatorState& s = states[current_];
  // Just after entry the span starts slightly below zero, so an event at time 0 passes the strict
  // from < time test.
  const double from = fresh_ ? -1e-9 : stateTime_;
  fresh_ = false;
  stateTime_ += static_cast<double>(deltaTime) * speed * s.speed;
  const int before = current_;
  Ref<Animator> self(this);
  // Events come before transitions, so one at the very end of a clip still fires when an exit time
  // is reached in the same step.
  FireEvents(from, stateTime_);
  if (!self || current_ != before) return;  // an event switched the state itself
  TryTransitions();
}
