// Engine systems are found by type, and a lookup follows every change of the set.
#include <memory>

#include "support/EngineFixture.h"

namespace {

class Marker : public EngineSystem {
 public:
  explicit Marker(int id) : id(id) {}
  int id;
};
class Other : public EngineSystem {};

class SystemsTest : public EngineTest {};

TEST_F(SystemsTest, ALookupFollowsAddedSystemsAndResets) {
  EXPECT_EQ(World::GetSystem<Marker>(), nullptr);
  World::AddSystem(std::make_unique<Other>());
  EXPECT_EQ(World::GetSystem<Marker>(), nullptr);
  World::AddSystem(std::make_unique<Marker>(1));
  ASSERT_NE(World::GetSystem<Marker>(), nullptr);
  EXPECT_EQ(World::GetSystem<Marker>()->id, 1);
  EXPECT_NE(World::GetSystem<Other>(), nullptr);
  // A second one of the same type: the first added is still the one found.
  World::AddSystem(std::make_unique<Marker>(2));
  EXPECT_EQ(World::GetSystem<Marker>()->id, 1);
  // Added systems go with a reset; the next one added is found in their place.
  World::Reset();
  EXPECT_EQ(World::GetSystem<Marker>(), nullptr);
  EXPECT_EQ(World::GetSystem<Other>(), nullptr);
  World::AddSystem(std::make_unique<Marker>(3));
  ASSERT_NE(World::GetSystem<Marker>(), nullptr);
  EXPECT_EQ(World::GetSystem<Marker>()->id, 3);
}

}  // namespace
