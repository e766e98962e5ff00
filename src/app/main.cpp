// hangwick: the game, windowed or headless.
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/core/Application.h"
#include "engine/data/LoadContext.h"
#include "engine/runtime/Runner.h"

int main(int argc, char** argv) {
  CLI::App app{"Hangwick: cut the ropes, get the boy to the door."};
  app.set_version_flag("--version", Application::version);
  RunOptions opt;
  bool headless = false;
  app.add_flag("--headless", headless, "Run without a window, sound device or GPU");
  app.add_option("--scene", opt.scene, "Scene to load (content/scenes/NAME.json)")->capture_default_str();
  app.add_option("--frames", opt.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  app.add_option("--seconds", opt.seconds, "Stop after S seconds of (unscaled) time")->check(CLI::NonNegativeNumber);
  app.add_option("--seed", opt.seed, "Seed of the random generator")->capture_default_str();
  app.add_option("--data-dir", opt.dataDir, "Folder for saved progress and logs");
  app.add_option("--content-dir", opt.contentDir, "Folder of the game's content");
  app.add_option("--fixed-dt", opt.frameTime, "Frame time of headless runs in seconds")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);
    std::fprintf(stderr, "hangwick: %s (see --help)\n", e.what());
    return 2;
  }
  if (!headless) {
    // No windowed backend in this build yet: play on headless so the command still works.
    std::fprintf(stderr, "hangwick: no window backend in this build; running headless\n");
    headless = true;
    if (opt.frames < 0 && opt.seconds < 0) opt.seconds = 10;
  }
  opt.headless = headless;
  try {
    Runner::Start(opt);
    Runner::RunFrames(opt, nullptr);
    Runner::Stop();
  } catch (const LoadError& e) {
    std::fprintf(stderr, "hangwick: %s\n", e.what());
    return 1;
  }
  return 0;
}
