#include "game/remoteconfig/ABTester.h"

#include <charconv>

#include "engine/data/Reflect.h"
#include "game/addons/PrefsKeys.h"
#include "game/managers/LevelManager.h"
#include "game/monetization/ads/AdsManager.h"
#include "platform/sim/analytics/AnalyticsServices.h"
#include "platform/store/PlayerPrefs.h"
#include "game/addons/SingleInstance.h"

using VantorelMonetization::AdsManagement::AdsManager;

namespace {

// One remote value: the stored one if the install has it, else the remote text, stored once it
// parses. A value that does not parse leaves the current setting for this run and stores
// nothing, so a later good value still fixes the group.
template <class Apply>
void ApplyValue(const char* storedKey, const char* remoteKey, const char* fallback, Apply apply) {
  if (PlayerPrefs::HasKey(storedKey)) {
    apply(PlayerPrefs::GetInt(storedKey));
    return;
  }
  const std::string text = AnalyticsServices::ByteBrew().GetRemoteConfigForKey(remoteKey, fallback);
  const auto value = ABTester::ParseInt(text);
  if (!value) {
    Debug::LogWarning(fmt::format("ABTester: remote \"{}\" is not a whole number; kept the current value", remoteKey));
    return;
  }
  apply(*value);
  PlayerPrefs::SetInt(storedKey, *value);
}

}  // namespace

void ABTester::Reflect(Reflector<ABTester>&) {}

void ABTester::Awake() { AddOns::ClaimInstance(Singleton, this, AddOns::InstanceLifetime::Run); }

void ABTester::Start() {
  StartCoroutine(CheckIfInitialize());
  Debug::Log("working");
}

IEnumerator ABTester::CheckIfInitialize() {
  while (!AnalyticsServices::ByteBrew().IsFinishedInitialization()) co_await WaitForSeconds(1);
  Ref<ABTester> self = this;
  AnalyticsServices::ByteBrew().RemoteConfigsUpdated([self] {
    if (ABTester* t = self.get()) t->MyOnRemoteConfigsUpdateFunction();
  });
}

std::optional<std::int32_t> ABTester::ParseInt(const std::string& text) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (begin != end && blank(*begin)) ++begin;  // surrounding blanks and a plus sign are fine
  while (end != begin && blank(end[-1])) --end;
  if (begin != end && *begin == '+') ++begin;
  std::int32_t value = 0;
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end || begin == end) return std::nullopt;
  return value;
}

void ABTester::MyOnRemoteConfigsUpdateFunction() {
  ApplyValue(AddOns::PrefsKeys::ABTestAdsIntroduction, "adsIntroduction", "1", [](std::int32_t v) {
    if (LevelManager* levels = LevelManager::Instance.get()) levels->adIntroduction = v;
  });
  ApplyValue(AddOns::PrefsKeys::ABTestAdsInterval, "adsInterval", "20", [](std::int32_t v) {
    if (AdsManager* ads = AdsManager::Instance.get()) ads->SetAdsGapTime(v);
  });
}

HW_REGISTER_COMPONENT(ABTester)
