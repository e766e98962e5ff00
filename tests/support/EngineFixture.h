/*
 * Gives each test a reset world and points the global content path at a temporary folder, then
 * undoes both afterwards. Write fills that folder and Frames advances the world. A derived fixture
 * with its own SetUp must call this one first.
 */
#pragma once
// A fresh world per test, with a scratch content folder for scene and template files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/runtime/Runner.h"

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    World::Reset();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id, suite and test name keep tests that run in parallel out of each other's folders.
    dir_ = std::filesystem::temp_directory_path() /
           ("hw_test_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "scenes");
    std::filesystem::create_directories(dir_ / "templates");
    std::filesystem::create_directories(dir_ / "config");
    savedContent_ = Application::contentPath;
    Application::contentPath = dir_.string();
  }
  void TearDown() override {
    World::Reset();
    Application::contentPath = savedContent_;
    std::filesystem::remove_all(dir_);
  }
  // Writes content/<rel> in the scratch folder.
  void Write(const std::string& rel, const std::string& text) {
    auto p = dir_ / rel;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the text can be loaded right
    // away.
    std::ofstream(p) << text;
  }
  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) World::Frame(dt);
  }
  std::filesystem::path dir_;
  std::string savedContent_;
};
