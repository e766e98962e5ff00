#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "game/addons/SingleInstance.h"
#include "support/EngineFixture.h"

using AddOns::InstanceLifetime;

namespace {

// A manager in miniature: claims the slot at Awake with the lifetime the case asks for.
class Keeper : public Component {
 public:
  static inline Ref<Keeper> Instance;
  static inline InstanceLifetime lifetime = InstanceLifetime::Scene;
  bool claimed = false;
  void Awake() override { claimed = AddOns::ClaimInstance(Instance, this, lifetime); }
  void OnDestroy() override { AddOns::ReleaseInstance(Instance, this); }
};

struct Case {
  const char* name;
  InstanceLifetime lifetime;
  bool underParent;     // the new keeper's object is a child of "Holder"
  bool liveFirst;       // another keeper already holds the slot
  bool claimed;         // the new keeper becomes the instance
  bool keeperSurvives;  // its object is still there after a scene unload
  bool holderSurvives;
  bool stillParented;  // its object still hangs under "Holder" after Awake
  bool warns;          // the engine's "only works for root" warning
};

const Case kCases[] = {
    {"scene, first", InstanceLifetime::Scene, false, false, true, false, false, false, false},
    {"scene, child", InstanceLifetime::Scene, true, false, true, false, false, true, false},
    {"scene, duplicate", InstanceLifetime::Scene, false, true, false, false, false, false, false},
    {"run, root", InstanceLifetime::Run, false, false, true, true, false, false, false},
    {"run, child keeps its tree", InstanceLifetime::Run, true, false, true, true, true, true, true},
    {"run, duplicate", InstanceLifetime::Run, false, true, false, false, false, false, false},
    {"run with root, child", InstanceLifetime::RunWithRoot, true, false, true, true, true, true, false},
    {"run with root, duplicate child", InstanceLifetime::RunWithRoot, true, true, false, false, false, true,
     false},
    {"detached, child", InstanceLifetime::RunDetached, true, false, true, true, false, false, false},
    {"detached, duplicate child", InstanceLifetime::RunDetached, true, true, false, false, false, true,
     false},
};

class SingleInstanceTest : public EngineTest, public ::testing::WithParamInterface<Case> {
 protected:
  void TearDown() override {
    Debug::ResetSink();
    Keeper::Instance = nullptr;
    Keeper::lifetime = InstanceLifetime::Scene;
    EngineTest::TearDown();
  }
};

TEST_P(SingleInstanceTest, ClaimsOrStepsAside) {
  const Case& c = GetParam();
  std::vector<std::string> warnings;
  Debug::SetSink(
      [&](LogType type, const std::string& line) {
        if (type == LogType::Warning) warnings.push_back(line);
      },
      true);
  Keeper* first = nullptr;
  if (c.liveFirst) {
    Keeper::lifetime = InstanceLifetime::Scene;
    first = GameObject::Create("First")->AddComponent<Keeper>();
    ASSERT_EQ(Keeper::Instance.get(), first);
  }
  GameObject* holder = GameObject::Create("Holder");
  GameObject* object = GameObject::Create("Keeper");
  if (c.underParent) object->transform()->SetParent(holder->transform());
  Ref<GameObject> holderRef = holder;
  Ref<GameObject> objectRef = object;
  Keeper::lifetime = c.lifetime;
  Keeper* keeper = object->AddComponent<Keeper>();

  EXPECT_EQ(keeper->claimed, c.claimed);
  EXPECT_EQ(Keeper::Instance.get(), c.claimed ? keeper : first);
  EXPECT_EQ(object->transform()->parent() == holder->transform(), c.stillParented);
  EXPECT_EQ(!warnings.empty(), c.warns);
  Frames(1);
  EXPECT_EQ(static_cast<bool>(objectRef), c.claimed);  // a duplicate's object is gone
  // The first keeper went with the scene; a duplicate's OnDestroy left its slot alone.
  if (c.liveFirst) {
    EXPECT_EQ(Keeper::Instance.get(), first);
  }

  World::UnloadScene();
  Frames(1);
  EXPECT_EQ(static_cast<bool>(objectRef), c.keeperSurvives);
  EXPECT_EQ(static_cast<bool>(holderRef), c.holderSurvives);
  EXPECT_EQ(static_cast<bool>(Keeper::Instance), c.keeperSurvives);
}

INSTANTIATE_TEST_SUITE_P(Cases, SingleInstanceTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

class SingleInstanceSlotTest : public EngineTest {
 protected:
  void TearDown() override {
    Keeper::Instance = nullptr;
    EngineTest::TearDown();
  }
};

TEST_F(SingleInstanceSlotTest, FreesForTheNextOneOnceItsHolderIsDestroyed) {
  Keeper* first = GameObject::Create("First")->AddComponent<Keeper>();
  Object::Destroy(first->gameObject());
  // Until the end of the frame the first one is still live: a newcomer steps aside.
  Keeper* early = GameObject::Create("Early")->AddComponent<Keeper>();
  EXPECT_FALSE(early->claimed);
  Frames(1);
  EXPECT_FALSE(Keeper::Instance);  // released in OnDestroy
  Keeper* next = GameObject::Create("Next")->AddComponent<Keeper>();
  EXPECT_TRUE(next->claimed);
  EXPECT_EQ(Keeper::Instance.get(), next);
}

}  // namespace
