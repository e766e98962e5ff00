// The hangwick binary loads the desktop layer (SDL, GL, sound) only for runs that open a window
// or an offscreen screenshot, and libcurl only for a request: the dynamic loader names every
// library it looks for (LD_DEBUG=libs).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/GameBinary.h"

namespace {

namespace fs = std::filesystem;

TEST(DesktopModuleCliTest, OnlyRunsThatDrawLoadTheDesktopLayer) {
  const fs::path binary = GameBinary();
  if (!fs::exists(binary)) GTEST_SKIP() << "build the hangwick target: " << binary;
  const fs::path dir = fs::temp_directory_path() / ("hw_module_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  struct Case {
    const char* name;
    std::string args;
    bool draws;
  };
  const Case cases[] = {
      {"headless", "--headless --scene game --frames 2", false},
      {"headless level", "--headless --level 1 --frames 2", false},
      {"offscreen screenshot", "--headless --scene render_test --screenshot '" + (dir / "shot.png").string() + "' --at 0",
       true},
  };
  for (const Case& c : cases) {
    const fs::path data = dir / c.name, err = dir / (std::string(c.name) + ".txt");
    fs::create_directories(data);
    const std::string cmd = "LD_DEBUG=libs '" + binary.string() + "' " + c.args + " --data-dir '" + data.string() +
                            "' >/dev/null 2>'" + err.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << c.name;
    std::ifstream in(err);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string loaded = ss.str();
    EXPECT_EQ(loaded.find("libhangwick_desktop") != std::string::npos, c.draws) << c.name;
    EXPECT_EQ(loaded.find("libSDL2") != std::string::npos, c.draws) << c.name;
    EXPECT_EQ(loaded.find("libcurl"), std::string::npos) << c.name;
  }
  fs::remove_all(dir);
}

}  // namespace
