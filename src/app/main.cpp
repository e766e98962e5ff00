// hangwick: the game, windowed or headless.
#include <cstdio>
#include <stdexcept>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/core/Application.h"
#include "engine/data/LoadContext.h"
#include "engine/runtime/Runner.h"
#include "game/addons/Debugger.h"
#include "game/run/LevelRun.h"
#include "platform/store/PlayerPrefs.h"

int main(int argc, char** argv) {
  CLI::App app{"Hangwick: cut the ropes, get the boy to the door."};
  app.set_version_flag("--version", Application::version);
  RunOptions opt;
  LevelRunOptions level;
  bool headless = false;
  bool debugLog = false;
  app.add_flag("--headless", headless, "Run without a window, sound device or GPU");
  app.add_option("--scene", opt.scene, "Scene to load (content/scenes/NAME.json)")->capture_default_str();
  app.add_option("--frames", opt.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
  app.add_option("--seconds", opt.seconds, "Stop after S seconds of (unscaled) time")->check(CLI::NonNegativeNumber);
  app.add_option("--seed", opt.seed, "Seed of the random generator")->capture_default_str();
  app.add_option("--data-dir", opt.dataDir,
                 "Folder for saved progress and logs (default: the per-user data folder)");
  app.add_option("--content-dir", opt.contentDir, "Folder of the game's content");
  app.add_option("--fixed-dt", opt.frameTime, "Frame time of headless runs in seconds")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  auto* levelOpt = app.add_option("--level", level.level,
                                  "Play level N: stores N as the current level before the scene "
                                  "loads (a due prison level is still played first)")
                       ->check(CLI::PositiveNumber);
  auto* fileOpt = app.add_option("--level-file", level.levelFile,
                                 "Play this level template file as the only level")
                      ->check(CLI::ExistingFile);
  auto* reportOpt = app.add_option("--report", level.reportPath,
                                   "Write a JSON report of the level run to FILE");
  auto* endOpt = app.add_flag("--end-level", level.endLevel,
                              "After a win or a loss, leave the end screen (advances the level)");
  app.add_flag("--debug-log", debugLog, "Print the game's debug log on stderr");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == 0) return app.exit(e);
    std::fprintf(stderr, "hangwick: %s (see --help)\n", e.what());
    return 2;
  }
  const bool levelRun = levelOpt->count() || fileOpt->count() || reportOpt->count() || endOpt->count();
  if (!headless) {
    // No windowed backend in this build yet: play on headless so the command still works.
    std::fprintf(stderr, "hangwick: no window backend in this build; running headless\n");
    headless = true;
    if (opt.frames < 0 && opt.seconds < 0 && !levelRun) opt.seconds = 10;
  }
  opt.headless = headless;
  AddOns::Debugger::SetEnabled(debugLog);

  // Progress, settings and the event log share one data folder.
  if (opt.dataDir.empty()) opt.dataDir = PlayerPrefs::DefaultDataDir();
  Application::persistentDataPath = opt.dataDir;
  PlayerPrefs::Open(opt.dataDir);

  int status = 0;
  try {
    if (levelRun) {
      LevelRunResult result = LevelRun::Play(opt, level);
      if (!level.reportPath.empty() && !LevelRun::WriteReport(result, level.reportPath)) {
        std::fprintf(stderr, "hangwick: cannot write the report %s\n", level.reportPath.c_str());
        status = 1;
      }
    } else {
      Runner::Start(opt);
      Runner::RunFrames(opt, nullptr);
    }
  } catch (const LoadError& e) {
    std::fprintf(stderr, "hangwick: %s\n", e.what());
    status = 1;
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "hangwick: %s\n", e.what());
    status = 1;
  }
  Runner::Stop();  // components store what they keep (analytics counters) on destroy
  PlayerPrefs::Save();
  return status;
}
