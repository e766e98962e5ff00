// Releasing cached assets on a low-memory warning: only entries nothing else holds go, and they
// load again on next use.
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "support/EngineFixture.h"

namespace {

class ResourcesUnloadTest : public EngineTest {};

TEST_F(ResourcesUnloadTest, DropsOnlyUnreferencedCacheEntries) {
  Write("materials/held.json", R"({"color": "#FF0000"})");
  Write("materials/loose.json", R"({"color": "#00FF00"})");
  std::shared_ptr<Material> held = Material::Load("held");
  std::weak_ptr<Material> loose = Material::Load("loose");
  ASSERT_FALSE(loose.expired());  // the cache keeps it
  const int calls = Resources::unloadCount();
  EXPECT_GE(Resources::UnloadUnusedAssets(), 1);
  EXPECT_EQ(Resources::unloadCount(), calls + 1);
  EXPECT_TRUE(loose.expired());
  EXPECT_EQ(Material::Load("held"), held);  // still the cached one
  EXPECT_NE(Material::Load("loose"), nullptr);
}

}  // namespace
