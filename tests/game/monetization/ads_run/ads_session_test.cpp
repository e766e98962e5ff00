// A player's session with the real binary, headless: accept the privacy notice, wait out the
// splash, win levels 1, 2 and 3 taking the base reward each time. Level 2 ends past the
// interstitial gap, level 3 inside the gap that its interstitial's close started. At fill 1
// the logs show the ads, their revenue and the pacing; at fill 0 the same session ends normally.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

fs::path GameBinary() {
  std::error_code ec;
  auto self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path().parent_path() / "src" / "hangwick";
}

std::vector<json> Lines(const fs::path& file) {
  std::vector<json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(json::parse(line));
  return lines;
}

class AdsSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    binary_ = GameBinary();
    if (!fs::exists(binary_)) GTEST_SKIP() << "build the hangwick target: " << binary_;
    here_ = fs::path(HW_TEST_DATA_DIR) / "game" / "monetization" / "ads_run";
    data_ = fs::temp_directory_path() / ("hw_ads_session_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(data_);
  }
  void TearDown() override { fs::remove_all(data_); }
  int Play(const std::string& adsConfig) {
    const std::string command = "HANGWICK_NETWORK=wifi HANGWICK_DEVICE_MEMORY_MB=4096 '" + binary_.string() +
                                "' --headless --seconds 52 --seed 5 --data-dir '" + data_.string() + "' --input '" +
                                (here_ / "session.input.json").string() + "' --ads-config '" +
                                (here_ / adsConfig).string() + "' > '" + (data_ / "out.txt").string() + "' 2>&1";
    fs::create_directories(data_);
    return std::system(command.c_str());
  }
  std::vector<json> Ads(const std::string& event) const {
    std::vector<json> out;
    for (auto& l : Lines(data_ / "ads.jsonl"))
      if (l["event"] == event) out.push_back(l);
    return out;
  }
  fs::path binary_, here_, data_;
};

TEST_F(AdsSessionTest, AtFullFillTheSessionShowsPacedAdsAndReportsTheirRevenue) {
  ASSERT_EQ(Play("fill1.ads.json"), 0);
  // Two level ends asked for an interstitial (the first level is before the ads start): the
  // first was shown, the second came inside the 20 s gap after its close.
  std::vector<std::string> outcomes;
  std::vector<double> askedAt;
  for (auto& l : Ads("asked"))
    if (l["format"] == "interstitial") {
      outcomes.push_back(l["outcome"]);
      askedAt.push_back(l["t"]);
    }
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[0], "admob");
  EXPECT_EQ(outcomes[1], "inside_gap");
  double closedAt = -1;
  for (auto& l : Ads("close"))
    if (l["format"] == "interstitial") closedAt = l["t"];
  EXPECT_GT(closedAt, askedAt[0]);
  EXPECT_LT(askedAt[1], closedAt + 20);
  int interstitials = 0, closes = 0;
  for (auto& l : Ads("opened")) interstitials += l["format"] == "interstitial";
  for (auto& l : Ads("close")) closes += l["format"] == "interstitial";
  EXPECT_EQ(interstitials, 1);
  EXPECT_EQ(closes, 1);
  const auto paid = Ads("paid");
  std::set<std::string> paidFormats;
  for (auto& l : paid) paidFormats.insert(l["format"]);
  EXPECT_TRUE(paidFormats.count("banner"));
  EXPECT_TRUE(paidFormats.count("mrec"));
  EXPECT_TRUE(paidFormats.count("interstitial"));
  for (auto& l : Lines(data_ / "ads.jsonl"))
    for (const char* key : {"t", "network", "format", "unit", "event"}) ASSERT_TRUE(l.contains(key)) << l.dump();

  // The three services' own logs: the session's events and a revenue line per paid ad.
  for (const char* log : {"bytebrew.jsonl", "firebase.jsonl", "adjust.jsonl"})
    EXPECT_FALSE(Lines(data_ / log).empty()) << log;
  int impressions = 0;
  for (auto& l : Lines(data_ / "firebase.jsonl")) impressions += l.dump().find("ad_impression") != std::string::npos;
  EXPECT_GE(impressions, 3);
  int adjustRevenue = 0;
  for (auto& l : Lines(data_ / "adjust.jsonl")) adjustRevenue += l.dump().find("applovin_max_sdk") != std::string::npos ||
                                                               l.dump().find("admob_sdk") != std::string::npos;
  EXPECT_GE(adjustRevenue, 3);

  // Unit ids are content: never on the console.
  std::ifstream out(data_ / "out.txt");
  const std::string console((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  for (auto& l : Lines(data_ / "ads.jsonl")) {
    const std::string unit = l["unit"];
    if (!unit.empty()) ASSERT_EQ(console.find(unit), std::string::npos) << unit;
  }
}

TEST_F(AdsSessionTest, AtZeroFillTheSameSessionEndsWithoutAnAd) {
  ASSERT_EQ(Play("fill0.ads.json"), 0);
  EXPECT_TRUE(Ads("opened").empty());
  EXPECT_TRUE(Ads("paid").empty());
  EXPECT_FALSE(Ads("load_failed").empty());
}

}  // namespace
