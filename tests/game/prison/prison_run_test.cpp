// A player's way through the prison level with the real binary, headless: level 5 won (base
// reward), the prison level that follows it won, and on its complete panel either the claim
// button with a rewarded video that earns or does not, or "no thanks". Checked on the saved
// progress, the event and ads logs, and, for the earned claim, on the boy of the next load.
#include <cstdlib>
#include <fstream>

#include "../ui/ui_test_support.h"
#include "game/shop/UpdateCharacterSkins.h"
#include "support/GameBinary.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kContent = std::string(HW_TEST_DATA_DIR) + "/../content";
const fs::path kFixtures = fs::path(HW_TEST_DATA_DIR) / "game" / "prison" / "fixtures";
// Level 5's reward is the first prison level's: indexLevel 7, shop skin 6.
constexpr int kRescuedSkin = 6;
const std::string kRescuedKey = "Skin" + std::to_string(kRescuedSkin);

class PrisonRunTest : public UiFlowTest {
 protected:
  void SetUp() override {
    UiFlowTest::SetUp();
    binary_ = GameBinary();
    if (!fs::exists(binary_)) GTEST_SKIP() << "build the hangwick target: " << binary_;
    data_ = dir_ / "player";
  }
  void TearDown() override {
    Runner::Stop();
    PlayerPrefs::UseMemory();
    UiFlowTest::TearDown();
  }
  // The player stands at level 5, then plays the scripted session.
  void Play(const std::string& input, const std::string& adsConfig) {
    const std::string common = " --content-dir " + Quoted(kContent) + " --data-dir " + Quoted(data_.string()) +
                               " > " + Quoted((dir_ / "out.txt").string()) + " 2>&1";
    const std::string at5 = Quoted(binary_.string()) + " --headless --level 5 --frames 1" + common;
    ASSERT_EQ(std::system(at5.c_str()), 0) << at5;
    const std::string session = Quoted(binary_.string()) + " --headless --scene game --seconds 38 --input " +
                                Quoted((kFixtures / input).string()) + " --ads-config " +
                                Quoted((kFixtures / adsConfig).string()) + common;
    ASSERT_EQ(std::system(session.c_str()), 0) << session;
  }
  static std::string Quoted(const std::string& s) {
    std::string q(1, '\'');
    q += s;
    q += '\'';
    return q;
  }
  // "levelWin@5", "levelStart@6", ... in order.
  std::vector<std::string> LevelEvents() const {
    std::vector<std::string> out;
    for (const auto& e : JsonLines(data_ / "events.jsonl")) {
      const std::string name = e["name"];
      if ((name == "levelStart" || name == "levelWin" || name == "levelFail") && e["t"].get<double>() > 1)
        out.push_back(name + "@" + std::to_string(e["params"]["level"].get<int>()));
    }
    return out;
  }
  // The rewarded videos asked for and how each ended ("ShopSkinBuy:earned").
  std::vector<std::string> RewardedVideos() const {
    std::vector<std::string> out;
    for (const auto& l : JsonLines(data_ / "ads.jsonl")) {
      if (l["format"] != "rewarded" || l["network"] != "manager") continue;
      if (l["event"] == "asked") out.push_back(l["location"].get<std::string>());
      if (l["event"] == "outcome" && !out.empty()) out.back() += l["earned"].get<bool>() ? ":earned" : ":not earned";
    }
    return out;
  }
  // Every skin list (the boy's, the shop preview's) wears exactly the stored selection.
  void ExpectWornOnTheNextLoad(int skin) {
    ASSERT_TRUE(PlayerPrefs::Open(data_.string()));
    UIManager::SplashShown = true;
    PrivacyPolicyManager::skipNotice = true;
    RunOptions run;
    run.contentDir = kContent;
    run.dataDir = data_.string();
    Runner::Start(run);
    Frames(2);
    const auto lists = Object::FindObjectsOfType<UpdateCharacterSkins>(true);
    ASSERT_FALSE(lists.empty());
    for (UpdateCharacterSkins* list : lists)
      for (size_t i = 0; i < list->characterSkins.size(); ++i) {
        if (!list->characterSkins[i]) continue;
        EXPECT_EQ(list->characterSkins[i]->activeSelf(), static_cast<int>(i) == skin)
            << list->gameObject()->name << " skin " << i;
      }
  }
  fs::path binary_, data_;
};

const std::vector<std::string> kPrisonAfterLevelFive = {"levelStart@5", "levelWin@5", "levelStart@6", "levelStart@6"};

TEST_F(PrisonRunTest, ClaimingWithAnEarnedVideoOwnsTheRescuedSkinAndTheBoyWearsItAfterTheReload) {
  Play("prison_claim.input.json", "earned.ads.json");
  EXPECT_EQ(LevelEvents(), kPrisonAfterLevelFive) << "level 5, the prison level, then level 6 after the claim";
  EXPECT_EQ(RewardedVideos(), (std::vector<std::string>{"ShopSkinBuy:earned"}));
  ASSERT_TRUE(PlayerPrefs::Open(data_.string()));
  EXPECT_EQ(PlayerPrefs::GetInt("PrisonLevelNo"), 1) << "the prison level was won";
  EXPECT_EQ(PlayerPrefs::GetInt("SpecialLevel"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Level"), 6);
  EXPECT_EQ(PlayerPrefs::GetInt(kRescuedKey), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("selectedSkinIndex"), kRescuedSkin);
  PlayerPrefs::UseMemory();
  ExpectWornOnTheNextLoad(kRescuedSkin);
}

TEST_F(PrisonRunTest, NoThanksOrAnUnearnedVideoLeavesTheRescuedSkinLocked) {
  struct Case {
    const char* input;
    const char* ads;
    std::vector<std::string> videos;
  };
  for (const Case& c : {Case{"prison_no_thanks.input.json", "earned.ads.json", {}},
                        Case{"prison_claim.input.json", "unearned.ads.json", {"ShopSkinBuy:not earned"}}}) {
    fs::remove_all(data_);
    Play(c.input, c.ads);
    EXPECT_EQ(LevelEvents(), kPrisonAfterLevelFive) << c.input << " " << c.ads;
    EXPECT_EQ(RewardedVideos(), c.videos) << c.input << " " << c.ads;
    ASSERT_TRUE(PlayerPrefs::Open(data_.string()));
    EXPECT_EQ(PlayerPrefs::GetInt("PrisonLevelNo"), 1) << c.input;
    EXPECT_FALSE(PlayerPrefs::HasKey(kRescuedKey)) << c.input << " " << c.ads;
    EXPECT_EQ(PlayerPrefs::GetInt("selectedSkinIndex"), 0) << c.input << " " << c.ads;
    PlayerPrefs::UseMemory();
  }
}

}  // namespace
