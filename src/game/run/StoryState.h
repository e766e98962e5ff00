#pragma once
// What a replay's story can ask of a named object at the end of a run: a game component type
// registers a function giving its state as text ("Running", "Dead", "active", ...). Components
// register from their own .cpp with a static initialiser, so the run code needs none of them:
//
//   const bool kStory = StoryState::Register<Bear>([](const Bear& b) { return EnumName(b.currState); });
#include <functional>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"

class StoryState {
 public:
  using Reader = std::function<std::optional<std::string>(const GameObject&)>;

  // A reader answers for an object only when it finds its component there.
  static bool Add(Reader reader);

  template <class T, class F>
  static bool Register(F state) {
    return Add([state](const GameObject& go) -> std::optional<std::string> {
      if (const T* c = go.GetComponent<T>()) return std::string(state(*c));
      return std::nullopt;
    });
  }

  // The first registered reader that answers for the object itself, else for its children in
  // order; no value when none does.
  static std::optional<std::string> Of(const GameObject& go);
};
