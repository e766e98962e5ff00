// The shop in the real game, headless: from the main menu into the shop, buying skin 2 with the
// coins a player saved, and the boy wearing it in the level played next and after a restart.
// The pictures stay in <build>/screenshots/ (shop_bought_skin*.png).
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "game/addons/Prefs.h"
#include "game/addons/PrefsKeys.h"
#include "platform/store/PlayerPrefs.h"
#include "support/GameBinary.h"
#include "support/PngImage.h"

namespace fs = std::filesystem;
using AddOns::Prefs;
namespace Keys = AddOns::PrefsKeys;

namespace {

const std::string kContent = std::string(HW_TEST_DATA_DIR) + "/../content";
const std::string kBuyInput = std::string(HW_TEST_DATA_DIR) + "/game/shop/fixtures/buy_skin_input.json";

class ShopRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    binary_ = GameBinary();
    if (!fs::exists(binary_)) GTEST_SKIP() << "build the hangwick target: " << binary_;
    dir_ = fs::temp_directory_path() / ("hw_shop_run_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    shots_ = binary_.parent_path().parent_path() / "screenshots";
    fs::create_directories(shots_);
  }
  void TearDown() override {
    PlayerPrefs::UseMemory();
    fs::remove_all(dir_);
  }
  // Runs the game on `data` with `args`; its exit status.
  int Run(const fs::path& data, const std::string& args) const {
    const std::string cmd = "'" + binary_.string() + "' --headless --content-dir '" + kContent + "' --data-dir '" +
                            data.string() + "' " + args + " 2>>'" + (dir_ / "stderr.txt").string() + "'";
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  // Puts `coins` into a data folder's saved progress, as a player who earned them has. Straight
  // into the file: a store in this process would start a thread before the next game is spawned.
  static void SaveCoins(const fs::path& data, int coins) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data / PlayerPrefs::kFileName).c_str(), &db), SQLITE_OK);
    const std::string sql = "INSERT OR REPLACE INTO prefs(key, value) VALUES('" + std::string(Keys::Coins) + "', " +
                            std::to_string(coins) + ")";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  // Pixels of the boy's shirt in a level picture (below the top bar, above the banner): skin 2's
  // blue and skin 0's red.
  static void ShirtPixels(const fs::path& png, int& blue, int& red) {
    Png shot;
    ASSERT_TRUE(shot.Load(png)) << png;
    const int top = shot.height / 7, bottom = shot.height - shot.height / 10;
    blue = shot.Count(0, top, shot.width, bottom, [](Rgb c) { return c.b > 180 && c.g > 100 && c.r < 100; });
    red = shot.Count(0, top, shot.width, bottom, [](Rgb c) { return c.r > 170 && c.g < 80 && c.b < 80; });
  }
  fs::path binary_, dir_, shots_;
};

TEST_F(ShopRunTest, ASkinBoughtInTheShopIsOwnedSelectedAndWornInTheNextLevels) {
  const fs::path player = dir_ / "player", fresh = dir_ / "fresh";
  ASSERT_EQ(Run(player, "--scene empty --frames 1"), 0);  // a saved-progress file to put coins in
  SaveCoins(player, 500);
  // Menu -> shop -> skin 2 -> its cash button -> close -> play: level 1 with the new skin.
  ASSERT_EQ(Run(player, "--scene game --input '" + kBuyInput + "' --screenshot '" +
                            (shots_ / "shop_bought_skin.png").string() + "' --at 16"),
            0);
  // A new run of the game: the stored choice is worn from the first frame of level 2.
  ASSERT_EQ(Run(player, "--level 2 --screenshot '" + (shots_ / "shop_bought_skin_next_level.png").string() + "' --at 0.5"), 0);
  // The same level for a player who bought nothing.
  ASSERT_EQ(Run(fresh, "--level 2 --screenshot '" + (dir_ / "fresh.png").string() + "' --at 0.5"), 0);

  struct Shot {
    fs::path png;
    bool bought;
  };
  for (const Shot& s : {Shot{shots_ / "shop_bought_skin.png", true}, Shot{shots_ / "shop_bought_skin_next_level.png", true},
                        Shot{dir_ / "fresh.png", false}}) {
    int blue = 0, red = 0;
    ShirtPixels(s.png, blue, red);
    SCOPED_TRACE(s.png.string() + ": " + std::to_string(blue) + " blue, " + std::to_string(red) + " red");
    const int worn = s.bought ? blue : red, other = s.bought ? red : blue;
    EXPECT_GT(worn, 300);
    EXPECT_LT(other * 4, worn);
  }

  int purchases = 0;
  for (const auto& e : JsonLines(player / "events.jsonl")) {
    if (e["name"] != "itemPurchased") continue;
    ++purchases;
    EXPECT_EQ(e["params"]["itemID"], "Skin2");
    EXPECT_EQ(e["params"]["itemSystem"], "cash");
    EXPECT_EQ(e["params"]["itemCost"], 500);
  }
  EXPECT_EQ(purchases, 1);

  ASSERT_TRUE(PlayerPrefs::Open(player.string()));
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::SkinKey(2)), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(Keys::selectedSkinIndex), 2);
  EXPECT_EQ(Prefs::UserCash(), 0);
  for (int i : {1, 3, 4, 5}) EXPECT_EQ(PlayerPrefs::GetInt(Keys::SkinKey(i)), 0) << i;
}

}  // namespace
