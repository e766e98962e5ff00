// The shipped catalogue against the boy's skins and the shop's limits.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/render/Texture.h"
#include "game/shop/RopeStyles.h"

namespace {

// `rel` is resolved against the content folder beside the test data directory. A file that cannot
// be opened makes `parse` throw, so the test ends on an exception and not on an assertion.
nlohmann::json Read(const std::string& rel) {
  std::ifstream in(std::string(HW_TEST_DATA_DIR) + "/../content/" + rel);
  return nlohmann::json::parse(in);
}

// The result points into `object`, so the document it came from must stay in a named variable for
// as long as the pointer is used. Null means that no component has that type.
const nlohmann::json* Component(const nlohmann::json& object, const std::string& type) {
  for (const auto& c : object["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

TEST(ShopCatalogue, SkinsRopesAndTheBoyAgree) {
  const nlohmann::json scene = Read("scenes/game.json");
  const nlohmann::json* shop = nullptr;
  for (const auto& o : scene["objects"])
    if (o.value("name", "") == "ShopManager") shop = Component(o, "ShopManager");
  ASSERT_TRUE(shop);
  const auto& skins = (*shop)["shopSkins"];
  const auto& ropes = (*shop)["shopRopes"];
  ASSERT_GE(skins.size(), 12u);
  ASSERT_GE(ropes.size(), 8u);
  // Every first-page skin can be bought or drawn by the random video; none waits on progress
  // that nothing records.
  for (size_t i = 0; i < skins.size(); ++i) {
    EXPECT_NE(skins[i].value("unlockType", "Cash"), "Progression") << i;
    if (i < 6) EXPECT_EQ(skins[i].value("unlockType", "Cash"), "Cash") << i;
  }
  for (size_t i = 0; i < ropes.size(); ++i) {
    const std::string tex = ropes[i]["ropeTexture"];
    // The index is the link between the two lists: entry i has to name style i, so reordering only
    // one of them fails here.
    EXPECT_EQ(tex, ShopArt::RopeStyleName(static_cast<int>(i)));
    ASSERT_TRUE(ShopArt::RopeStyle(static_cast<int>(i)));
    EXPECT_FALSE(ShopArt::RopeStyle(static_cast<int>(i))->isPlaceholder()) << tex;
  }
  const nlohmann::json boy = Read("templates/boy.json");
  const nlohmann::json* wear = Component(boy, "UpdateCharacterSkins");
  const nlohmann::json* character = Component(boy, "Character");
  ASSERT_TRUE(wear && character);
  EXPECT_EQ((*wear)["characterSkins"].size(), skins.size());
  // Both components carry the list, and comparing the whole arrays checks order as well as length.
  EXPECT_EQ((*wear)["characterSkins"], (*character)["characterSkins"]);
  EXPECT_TRUE(wear->contains("tiedRope"));
}

}  // namespace
