#pragma once
// What an animator plays, as template data:
//
//   {"type": "Animator", "defaultState": "Idle",
//    "parameters": [{"name": "IsRunning", "type": "Bool"}, {"name": "Waving", "type": "Trigger"}],
//    "states": [{"name": "Idle", "motion": "breathe", "length": 2, "loop": true},
//               {"name": "Run", "motion": "run", "length": 0.6, "loop": true},
//               {"name": "Wave", "motion": "wave", "length": 1,
//                "events": [{"time": 1, "functionName": "WaveDone"}]}],
//    "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "IsRunning"}]},
//                    {"from": "Any", "to": "Wave", "conditions": [{"parameter": "Waving"}]},
//                    {"from": "Wave", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}
//
// A state's motion names a procedural motion the renderer knows; its clip is `length` seconds.
#include <string>
#include <vector>

#include "engine/data/EnumTraits.h"

template <class T>
class Reflector;

enum class AnimatorParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
HW_ENUM_NAMES(AnimatorParameterType, {"Float", 1}, {"Int", 3}, {"Bool", 4}, {"Trigger", 9})

// If / IfNot test bools and triggers; Greater, Less, Equals, NotEqual test numbers.
enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };
HW_ENUM_NAMES(AnimatorConditionMode, {"If", 1}, {"IfNot", 2}, {"Greater", 3}, {"Less", 4},
              {"Equals", 6}, {"NotEqual", 7})

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
  static void Reflect(Reflector<AnimatorParameter>& r);
};

// Calls the method of that name (registered with Reflector::Method) on every component of the
// animator's object when the state's clip passes `time` seconds.
struct AnimationEvent {
  float time = 0;
  std::string functionName;
  static void Reflect(Reflector<AnimationEvent>& r);
};

struct AnimatorState {
  std::string name;
  std::string motion;
  float length = 1;  // seconds of one clip
  bool loop = false;
  float speed = 1;
  std::vector<AnimationEvent> events;
  static void Reflect(Reflector<AnimatorState>& r);
};

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
  static void Reflect(Reflector<AnimatorCondition>& r);
};

// From a state (or "Any": from every state) to another when all conditions hold and, with an
// exit time, once the state's normalised time reached it. A transition without conditions
// waits for its exit time; one from "Any" needs conditions and ignores exit times. Triggers a
// transition tests are used up when it is taken.
struct AnimatorTransition {
  static constexpr const char* kAny = "Any";
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  bool canTransitionToSelf = false;  // for "Any": may restart the state it leads to
  static void Reflect(Reflector<AnimatorTransition>& r);
};

// What a layer is playing.
struct AnimatorStateInfo {
  std::string name;
  std::string motion;
  float normalizedTime = 0;  // integer part: completed loops
  float length = 0;
  float speed = 1;
  bool loop = false;
  bool IsName(const std::string& n) const { return n == name; }
};
