/*
 * Tells what state a game object is in by asking registered reader functions in turn, trying the
 * object itself and then its children, depth first.
 */
#include "game/run/StoryState.h"

#include <vector>

#include "engine/core/GameObject.h"

namespace {

std::vector<StoryState::Reader>& Readers() {
  // Built on first use, so a static initialiser in another file can register before this file's
  // own statics are set up.
  static std::vector<StoryState::Reader> readers;
  return readers;
}

std::optional<std::string> OwnState(const GameObject& go) {
  for (const auto& read : Readers())
    if (auto state = read(go)) return state;
  return std::nullopt;
}

}  // namespace

bool StoryState::Add(Reader reader) {
  Readers().push_back(std::move(reader));
  return true;
}

std::optional<std::string> StoryState::Of(const GameObject& go) {
  if (auto state = OwnState(go)) return state;
  const Transform* t = go.transform();
  for (int i = 0; i < t->childCount(); ++i)
    if (auto state = Of(*t->GetChild(i)->gameObject())) return state;
  return std::nullopt;
}
