/*
 * Tracks how far a scene component has been unlocked. MakeUnlockable raises a flag for the next
 * level and UnlockNode spends that flag to go up one level, so the two calls alternate, each
 * telling its listeners through an event.
 */
#include "game/graph/GTComponentNode.h"

#include <random>

#include "engine/data/Reflect.h"

namespace ZVL::GT {

void GTComponentNode::Reflect(Reflector<GTComponentNode>& r) {
  r.Field("NodeID", &GTComponentNode::NodeID)
      .Field("NumberOfLevels", &GTComponentNode::NumberOfLevels)
      .Field("CurrentLevel", &GTComponentNode::CurrentLevel)
      .Field("IsUnlockable", &GTComponentNode::IsUnlockable);
}

void GTComponentNode::MakeUnlockable(std::int32_t level) {
  Debug::Log(fmt::format("Make unlockable {0} {1} {2}", CurrentLevel, level, NumberOfLevels));
  // With CurrentLevel 1 of 3, level 2 is accepted, while 1 and 3 are ignored without an event.
  if (level == CurrentLevel + 1 && CurrentLevel < NumberOfLevels) {
    IsUnlockable = true;
    OnMadeUnlockable.Invoke(this);
  }
}

void GTComponentNode::UnlockNode() {
  if (!IsUnlockable || CurrentLevel >= NumberOfLevels) return;
  ++CurrentLevel;
  // Cleared before the event, so a listener can make the next level unlockable without that being
  // overwritten here.
  IsUnlockable = false;
  OnUnlocked.Invoke(this);
}

std::string GTComponentNode::GenerateID() {
  // Identities, not game randomness: kept apart from the seeded game generator.
  static thread_local std::mt19937_64 gen{std::random_device{}()};
  std::uint64_t hi = gen(), lo = gen();
  // Puts a 4 at the start of the third group.
  hi = (hi & ~0xF000ull) | 0x4000ull;                           // version 4
  // The top two bits become 10, so the fourth group starts with 8, 9, a or b.
  lo = (lo & ~(0xC000ull << 48)) | (0x8000ull << 48);           // variant 1
  return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", hi >> 32, (hi >> 16) & 0xFFFF, hi & 0xFFFF, lo >> 48,
                     lo & 0xFFFFFFFFFFFFull);
}

}  // namespace ZVL::GT

HW_REGISTER_COMPONENT(ZVL::GT::GTComponentNode)
