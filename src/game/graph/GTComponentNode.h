#pragma once
// An unlockable thing in a scene: an identity, a number of levels and the level reached.
#include <cstdint>
#include <string>

#include "engine/Engine.h"

template <class T>
class Reflector;

namespace ZVL::GT {

class GTComponentNode : public Component {
 public:
  Event<GTComponentNode*> OnUnlocked;        // after the node went up one level
  Event<GTComponentNode*> OnMadeUnlockable;  // when the next level became unlockable

  std::string NodeID = GenerateID();
  std::int32_t NumberOfLevels = 1;
  std::int32_t CurrentLevel = 0;
  bool IsUnlockable = false;

  static void Reflect(Reflector<GTComponentNode>& r);

  bool IsUnlocked(std::int32_t level) const { return CurrentLevel >= level; }
  // Only the level after the current one can become unlockable.
  virtual void MakeUnlockable(std::int32_t level);
  virtual void UnlockNode();

  // A random 128-bit identifier as 36 characters: lower-case hex in groups 8-4-4-4-12.
  static std::string GenerateID();
};

}  // namespace ZVL::GT
