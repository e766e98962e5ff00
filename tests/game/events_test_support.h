#pragma once
// A fresh world, an in-memory settings store and a scratch data folder whose events.jsonl the
// tests read back.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "game/monetization/events/EventLog.h"
#include "platform/store/PlayerPrefs.h"
#include "support/EngineFixture.h"

class EventsLogTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    PlayerPrefs::UseMemory();
    savedData_ = Application::persistentDataPath;
    Application::persistentDataPath = (dir_ / "data").string();
  }
  void TearDown() override {
    EngineTest::TearDown();
    Application::persistentDataPath = savedData_;
    PlayerPrefs::UseMemory();
  }
  // Every line of the event log, in order (empty when there is none).
  static std::vector<nlohmann::ordered_json> Events() {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(VantorelMonetization::EventsTracking::EventLog::Path());
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
  }
  static std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (const auto& e : Events()) names.push_back(e["name"].get<std::string>());
    return names;
  }
  static void ClearEvents() {
    std::filesystem::remove(VantorelMonetization::EventsTracking::EventLog::Path());
  }

 private:
  std::string savedData_;
};
