// The hangwick binary taking screenshots headless: the test scene's shapes, rope, particles, UI
// text and button land where they belong, game time decides the frame, and failures exit non-zero.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "support/PngImage.h"

namespace {

namespace fs = std::filesystem;

// The built game next to this test binary (build/<preset>/src/hangwick).
fs::path GameBinary() {
  // The error_code overload keeps a failed lookup from throwing. It returns an empty path instead,
  // which SetUp then finds missing and turns into a skip.
  std::error_code ec;
  auto self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  // Two parent_path calls drop the file name and the folder holding it:
  // build/<preset>/tests/some_test becomes build/<preset>, then build/<preset>/src/hangwick.
  return self.parent_path().parent_path() / "src" / "hangwick";
}

class ScreenshotCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    binary_ = GameBinary();
    // Skipping here leaves dir_ empty; TearDown still runs after a skip and then has no folder to
    // delete.
    if (!fs::exists(binary_)) GTEST_SKIP() << "build the hangwick target: " << binary_;
    // Process id and test name together keep tests that run at the same time out of each other's
    // folders.
    dir_ = fs::temp_directory_path() / ("hw_shot_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come round again, so leftovers go first; an old PNG must not pass for this
    // run's output.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Runs hangwick with `args` (and a scratch data folder); stderr goes to dir_/stderr.txt.
  int Run(const std::string& args, const std::string& env = "") {
    // `env` stands in front of the command, so it can be assignments or an env call. `args` is
    // pasted in as it is, so callers quote their own paths. The redirection truncates stderr.txt,
    // leaving only the latest run's messages for Stderr().
    const std::string cmd = env + " '" + binary_.string() + "' " + args + " --data-dir '" + (dir_ / "data").string() +
                            "' 2>'" + (dir_ / "stderr.txt").string() + "'";
    const int rc = std::system(cmd.c_str());
    // std::system gives a wait status, not the exit code, and WEXITSTATUS only means something
    // after a normal exit. Any other ending becomes -1, which no exit code can equal.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  std::string Stderr() const {
    std::ifstream in(dir_ / "stderr.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path binary_, dir_;
};

TEST_F(ScreenshotCliTest, TheTestSceneShowsItsShapesRopeParticlesAndUi) {
  const fs::path shot = dir_ / "out.png";
  ASSERT_EQ(Run("--headless --scene render_test --screenshot '" + shot.string() + "' --at 0.5"), 0) << Stderr();
  Png png;
  ASSERT_TRUE(png.Load(shot));
  ASSERT_EQ(png.width, 540);
  ASSERT_EQ(png.height, 960);

  // Colours are tested by thresholds and by the gaps between channels, so shading may vary a
  // little without failing the test.
  auto sky = [](Rgb c) { return c.b > 200 && c.b > c.r + 40 && c.g > 150; };
  auto white = [](Rgb c) { return c.r > 235 && c.g > 235 && c.b > 235; };
  struct Region {
    const char* what;
    int x0, y0, x1, y1;
    std::function<bool(Rgb)> pred;
    double fraction;  // of the region's pixels that must pass
  };
  // Boxes are in image pixels with y growing downwards. Solid shapes need nearly full coverage,
  // while text needs little because glyphs fill only part of their box. The button asks for just
  // 0.6 since its white label lies inside the same box.
  const Region regions[] = {
      {"sky behind the title", 5, 150, 40, 170, sky, 1.0},
      {"lit red box", 65, 730, 120, 800, [](Rgb c) { return c.r > 150 && c.g < 110 && c.b < 110; }, 0.95},
      {"blue sphere", 370, 715, 425, 765, [](Rgb c) { return c.b > 140 && c.b > c.r + 60 && c.b > c.g + 20; }, 0.95},
      {"hanging crate", 215, 420, 280, 490, [](Rgb c) { return c.r > 170 && c.g > 80 && c.g < 170 && c.b < 90; }, 0.95},
      {"rope", 266, 230, 272, 390, [](Rgb c) { return c.r >= c.g && c.g >= c.b && c.r > c.b + 30; }, 0.8},
      {"green ground", 0, 905, 540, 930, [](Rgb c) { return c.g > 100 && c.g > c.r + 30 && c.g > c.b + 30; }, 0.98},
      {"button", 150, 822, 390, 895, [](Rgb c) { return c.g > 140 && c.r < 100 && c.b < 130; }, 0.6},
      {"button label", 205, 835, 335, 880, white, 0.15},
      {"title", 110, 35, 285, 95, white, 0.15},
      {"title's coloured half", 285, 35, 430, 95, [](Rgb c) { return c.r > 230 && c.g > 180 && c.b < 120; }, 0.15},
      {"text on the beam", 200, 178, 340, 200, [](Rgb c) { return c.r > 200 && c.g > 190 && c.b > 140; }, 0.05},
  };
  for (const Region& r : regions) {
    SCOPED_TRACE(r.what);
    const int area = (r.x1 - r.x0) * (r.y1 - r.y0);
    // The cast rounds the minimum down: the red box covers 55 x 70 = 3850 pixels, 0.95 of that is
    // 3657.5, so 3657 must pass. The sky's 1.0 demands all 700.
    EXPECT_GE(png.Count(r.x0, r.y0, r.x1, r.y1, r.pred), static_cast<int>(r.fraction * area));
  }
  // The rope is textured: strands and grooves, not one flat colour.
  EXPECT_GT(png.Count(266, 230, 272, 390, [](Rgb c) { return Lum(c) < 90; }), 30);
  // Together with the dark count above, this rules out a flat rope: no single brightness is both
  // below 90 and above 130.
  EXPECT_GT(png.Count(266, 230, 272, 390, [](Rgb c) { return Lum(c) > 130; }), 30);
  // Warm additive sparks by the left post, alpha-blended confetti on the right.
  EXPECT_GT(png.Count(60, 520, 150, 700, [](Rgb c) { return c.r > 200 && c.g > 120 && c.b < 150; }), 40);
  EXPECT_GT(png.Count(280, 360, 540, 680, [](Rgb c) { return c.r > 120 && c.b > 170 && c.g < 120; }), 5);
}

TEST_F(ScreenshotCliTest, GameTimePicksTheFrame) {
  const fs::path early = dir_ / "early.png", late = dir_ / "late.png";
  ASSERT_EQ(Run("--headless --scene render_test --screenshot '" + early.string() + "' --at 0"), 0) << Stderr();
  ASSERT_EQ(Run("--headless --scene render_test --screenshot '" + late.string() + "' --at 1.5"), 0) << Stderr();
  Png a, b;
  ASSERT_TRUE(a.Load(early));
  ASSERT_TRUE(b.Load(late));
  // Counts the pixels in a box that clearly changed between the two shots; x1 and y1 are
  // exclusive.
  auto differ = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Rgb p = a.At(x, y), q = b.At(x, y);
        // The sum is compared first, and the resulting 0 or 1 is added to n. Channel differences
        // of 20, 20 and 20 make 60 and do not count; 61 does.
        n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
      }
    return n;
  };
  EXPECT_GT(differ(280, 300, 540, 700), 50);  // the confetti flew
  EXPECT_EQ(differ(370, 715, 425, 765), 0);   // the sphere stayed
}

TEST_F(ScreenshotCliTest, FailuresExitNonZeroWithOneLine) {
  struct Case {
    const char* name;
    std::string args;
    const char* says;
  };
  // The first run stops at 0.2 s, before the requested time of 1 s. The second names a folder that
  // SetUp never creates.
  const Case cases[] = {
      {"the run ends before the time", "--headless --scene render_test --seconds 0.2 --screenshot '" +
                                           (dir_ / "never.png").string() + "' --at 1",
       "no screenshot written"},
      {"unwritable file", "--headless --scene render_test --screenshot '" + (dir_ / "no/such/dir.png").string() + "'",
       "cannot write the screenshot"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NE(Run(c.args), 0);
    const std::string err = Stderr();
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    // Exactly one newline means the message came once and nothing else was logged beside it.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
  EXPECT_FALSE(fs::exists(dir_ / "never.png"));
}

TEST_F(ScreenshotCliTest, WithoutADisplayTheGameSaysSoOnceAndRunsHeadless) {
  // There is no --headless here: env removes both display variables, so the fallback has to be the
  // game's own choice, and it still has to exit with 0.
  ASSERT_EQ(Run("--scene empty --frames 3", "env -u DISPLAY -u WAYLAND_DISPLAY"), 0) << Stderr();
  const std::string err = Stderr();
  EXPECT_NE(err.find("running headless"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

}  // namespace
