/*
 * Reads the simulated networks' behaviour from JSON and keeps one current configuration for the
 * process. Current fills the cached slot on first use, from the override file, else the shipped
 * file, else the defaults. Set puts a ready configuration there, while SetOverrideFile and Reset
 * empty it so that the next Current reads again. The seed has a slot of its own because it is not
 * read from the JSON and has to survive a reload.
 */
#include "platform/sim/ads/SimAdsConfig.h"

#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"

namespace {

using nlohmann::json;

// Indexed by the enum's value, so the order must follow SimAdFormat. The names double as JSON keys
// and audit log names, and the loops up to 5 rely on the length.
const char* const kFormatNames[] = {"banner", "mrec", "interstitial", "rewarded", "app_open"};

std::optional<SimAdsConfig>& Slot() {
  static std::optional<SimAdsConfig> slot;
  return slot;
}
std::string& OverrideFile() {
  static std::string path;
  return path;
}
std::uint32_t& SeedSlot() {
  static std::uint32_t seed = 1;
  return seed;
}

SimShowFault FaultOf(const std::string& text, const std::string& where) {
  if (text.empty() || text == "none") return SimShowFault::None;
  if (text == "no_close") return SimShowFault::NoClose;
  if (text == "grant_after_close") return SimShowFault::GrantAfterClose;
  if (text == "double_grant") return SimShowFault::DoubleGrant;
  if (text == "close_twice") return SimShowFault::CloseTwice;
  if (text == "fail_to_present") return SimShowFault::FailToPresent;
  // An unknown name throws instead of falling back to None, so a misspelt fault does not pass
  // unnoticed.
  throw std::runtime_error(where + ": unknown fault \"" + text + "\"");
}

void ReadFormat(const json& j, SimFormatConfig& f, const std::string& where) {
  f.fill = j.value("fill", f.fill);
  f.loadSeconds = j.value("loadSeconds", f.loadSeconds);
  f.loadJitter = j.value("loadJitter", f.loadJitter);
  f.revenue = j.value("revenue", f.revenue);
  f.currency = j.value("currency", f.currency);
  f.showSeconds = j.value("showSeconds", f.showSeconds);
  f.autoClose = j.value("autoClose", f.autoClose);
  f.grantAfter = j.value("grantAfter", f.grantAfter);
  f.errorCode = j.value("errorCode", f.errorCode);
  f.fault = FaultOf(j.value("fault", std::string()), where);
  // The prefix names the spot: a fill of 1.5 for AdMob banners in a.json reports "a.json:
  // admob.banner: fill must be within 0..1".
  if (f.fill < 0 || f.fill > 1) throw std::runtime_error(where + ": fill must be within 0..1");
  if (f.loadSeconds < 0 || f.showSeconds < 0 || f.loadJitter < 0)
    throw std::runtime_error(where + ": times must not be negative");
}

void ReadNetwork(const json& j, SimNetworkConfig& n, const std::string& where) {
  n.initSeconds = j.value("initSeconds", n.initSeconds);
  n.initFails = j.value("initFails", n.initFails);
  if (j.contains("fillingNetworks")) n.fillingNetworks = j.at("fillingNetworks").get<std::vector<std::string>>();
  // Load picks from this list by index and needs at least one entry.
  if (n.fillingNetworks.empty()) n.fillingNetworks = {"Simulated"};
  // "all" sets every format; a format's own entry refines it.
  SimFormatConfig base;
  if (j.contains("all")) ReadFormat(j.at("all"), base, where + ".all");
  for (int i = 0; i < 5; ++i) {
    // Each format starts from its own copy of base: with fill 0.5 under "all" and only a revenue
    // under "banner", banners get that revenue and still fill about half the time.
    SimFormatConfig f = base;
    if (j.contains(kFormatNames[i])) ReadFormat(j.at(kFormatNames[i]), f, where + "." + kFormatNames[i]);
    n.formats[static_cast<SimAdFormat>(i)] = f;
  }
  if (j.contains("failingUnits"))
    for (auto& [unit, code] : j.at("failingUnits").items()) n.failingUnits[unit] = code.get<int>();
}

}  // namespace

const char* SimAdFormatName(SimAdFormat format) { return kFormatNames[static_cast<int>(format)]; }

const SimFormatConfig& SimNetworkConfig::Format(SimAdFormat f) const {
  // Static, because the caller gets a reference that must outlive this call.
  static const SimFormatConfig fallback;
  auto it = formats.find(f);
  return it == formats.end() ? fallback : it->second;
}

SimAdsConfig SimAdsConfig::FromJsonText(const std::string& text, const std::string& where) {
  SimAdsConfig c;
  // Gives both networks an entry per format even when the JSON leaves a network out.
  for (int i = 0; i < 5; ++i) {
    c.applovin.formats[static_cast<SimAdFormat>(i)] = {};
    c.admob.formats[static_cast<SimAdFormat>(i)] = {};
  }
  json j;
  try {
    j = json::parse(text);
    if (!j.is_object()) throw std::runtime_error(where + ": expected an object");
    if (j.contains("applovin")) ReadNetwork(j.at("applovin"), c.applovin, where + ": applovin");
    if (j.contains("admob")) ReadNetwork(j.at("admob"), c.admob, where + ": admob");
    if (j.contains("consent")) {
      const json& k = j.at("consent");
      c.consent.status = k.value("status", c.consent.status);
      c.consent.formAvailable = k.value("formAvailable", c.consent.formAvailable);
      c.consent.updateError = k.value("updateError", c.consent.updateError);
      c.consent.formError = k.value("formError", c.consent.formError);
      c.consent.dismissError = k.value("dismissError", c.consent.dismissError);
      c.consent.formSeconds = k.value("formSeconds", c.consent.formSeconds);
    }
    c.countryApiUrl = j.value("countryApiUrl", c.countryApiUrl);
    c.countryAnswer = j.value("countryAnswer", c.countryAnswer);
    c.countryTimeoutSeconds = j.value("countryTimeoutSeconds", c.countryTimeoutSeconds);
  } catch (const json::exception& e) {
    // Parse and type errors get their location here; a std::runtime_error thrown above already
    // carries one and passes this handler by.
    throw std::runtime_error(where + ": " + e.what());
  }
  return c;
}

SimAdsConfig SimAdsConfig::FromFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  return FromJsonText(text.str(), path);
}

// The reference points into the slot, so a later Set, SetOverrideFile or Reset changes or ends
// what it refers to.
const SimAdsConfig& SimAdsConfig::Current() {
  auto& slot = Slot();
  if (!slot) {
    std::string path = OverrideFile();
    if (path.empty() && !Application::contentPath.empty()) {
      const std::string shipped = Application::contentPath + "/config/ad_networks.json";
      // The shipped file is optional and skipped when it cannot be opened, while an unreadable
      // override makes FromFile throw.
      if (std::ifstream(shipped)) path = shipped;
    }
    slot = path.empty() ? FromJsonText("{}", "defaults") : FromFile(path);
    slot->seed = SeedSlot();
  }
  return *slot;
}

// Keeps the seed inside the given configuration, not the one stored by SetSeed.
void SimAdsConfig::Set(SimAdsConfig config) { Slot() = std::move(config); }
void SimAdsConfig::SetOverrideFile(std::string path) {
  OverrideFile() = std::move(path);
  Slot().reset();
}
void SimAdsConfig::SetSeed(std::uint32_t seed) {
  SeedSlot() = seed;
  // A cached configuration gets the new seed too, but a network already built keeps the generator
  // it started with.
  if (Slot()) Slot()->seed = seed;
}
// The override path and the seed stay, so the next Current looks in the same places.
void SimAdsConfig::Reset() { Slot().reset(); }
