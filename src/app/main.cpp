// hangwick: the game, windowed or headless.
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/core/Application.h"
#include "engine/data/LoadContext.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Runner.h"
#include "game/addons/Debugger.h"
#include "game/diagnostics/DiagnosticsOverlay.h"
#include "game/graph/GraphRun.h"
#include "game/run/LevelCheck.h"
#include "game/run/LevelRun.h"
#include "game/monetization/screens/AdTesting.h"
#include "platform/sim/ads/SimAdsConfig.h"
#include "platform/sim/analytics/SimAnalyticsConfig.h"
#include "app/ArgChecks.h"
#include "app/DesktopModule.h"
#include "app/ExploreLevel.h"
#include "app/ShippedLevels.h"
#include <iostream>
#include "physics/Physics.h"
#include "platform/desktop/DesktopShell.h"
#include "platform/services/Platform.h"
#include "platform/services/StartupProbe.h"
#include "platform/store/PlayerPrefs.h"

namespace {

// Limits of the run-length switches: years of play, far beyond any real run.
constexpr long long kMaxFrames = 10'000'000'000LL;
constexpr double kMaxSeconds = 1e8;

// Scripted world points land where the main camera shows them.
Vector2 WorldToScreen(const Vector3& world) {
  // The camera is looked up on each call, so the function can be installed before any scene
  // exists. The main camera comes first, then the first of all cameras; with none, world x and y
  // pass through unchanged.
  const Camera* cam = Camera::main();
  if (!cam && !Camera::allCameras().empty()) cam = Camera::allCameras().front();
  if (!cam) return {world.x, world.y};
  const Vector3 s = cam->WorldToScreenPoint(world);
  return {s.x, s.y};
}

}  // namespace

// After parsing, the special modes are tried in a fixed order: graph, explore, check. Each returns
// on its own, so the first one given wins and the later ones are ignored. What remains is a normal
// run: read the script, open the desktop layer if needed, claim the data folder, play, then shut
// down in order.
int main(int argc, char** argv) {
  StartupProbe::MarkStart();
  CLI::App app{"Hangwick: cut the ropes, get the boy to the door."};
  app.set_version_flag("--version", Application::version);
  RunOptions opt;
  LevelRunOptions level;
  bool headless = false;
  bool debugLog = false;
  bool fullscreen = false;
  bool debugPhysics = false;
  std::string screenshot;
  double screenshotAt = 0;
  std::string inputFile;
  app.add_flag("--headless", headless, "Run without a window, sound device or GPU");
  app.add_flag("--fullscreen", fullscreen, "Fill the screen instead of a 540 x 960 window");
  app.add_option("--scene", opt.scene, "Scene to load (content/scenes/NAME.json)")->capture_default_str();
  app.add_option("--frames", opt.frames, "Stop after N frames")->check(WholeNumber(0, kMaxFrames));
  app.add_option("--seconds", opt.seconds, "Stop after S seconds of (unscaled) time")->check(FiniteNumber(0, kMaxSeconds));
  app.add_option("--seed", opt.seed, "Seed of the random generator")->capture_default_str();
  app.add_option("--data-dir", opt.dataDir,
                 "Folder for saved progress and logs (default: the per-user data folder)");
  app.add_option("--content-dir", opt.contentDir, "Folder of the game's content");
  // The range starts above zero because a run that advances by zero per frame would never reach
  // its --seconds limit.
  app.add_option("--fixed-dt", opt.frameTime, "Frame time of headless runs in seconds")
      ->check(FiniteNumber(1e-4, 1))
      ->capture_default_str();
  // The option pointers are kept because their count() tells later whether the switch was given,
  // which the stored value alone cannot show.
  auto* levelOpt = app.add_option("--level", level.level,
                                  "Play level N: stores N as the current level before the scene "
                                  "loads (a due prison level is still played first)")
                       ->check(WholeNumber(1, INT32_MAX));
  auto* fileOpt = app.add_option("--level-file", level.levelFile,
                                 "Play this level template file as the only level")
                      ->check(CLI::ExistingFile);
  auto* reportOpt = app.add_option("--report", level.reportPath,
                                   "Write a JSON report of the level run to FILE");
  auto* endOpt = app.add_flag("--end-level", level.endLevel,
                              "After a win or a loss, leave the end screen (advances the level)");
  app.add_option("--input", inputFile, "Replay scripted pointer input from this JSON file")->check(CLI::ExistingFile);
  app.add_option("--screenshot", screenshot,
                 "Write a PNG of the frame at --at seconds of game time, then exit (with --headless: "
                 "rendered offscreen)");
  app.add_option("--at", screenshotAt, "Game time of the screenshot in seconds")
      ->check(FiniteNumber(0, kMaxSeconds))
      ->capture_default_str();
  app.add_flag("--debug-physics", debugPhysics, "Draw the physics shapes and casts over the scene");
  app.add_flag("--debug-log", debugLog, "Print the game's debug log on stderr");
  std::string adsConfig;
  app.add_option("--ads-config", adsConfig,
                 "Simulated ad networks of this run: fill, latency, revenue, faults (JSON; default "
                 "content/config/ad_networks.json)")
      ->check(CLI::ExistingFile);
  std::string analyticsConfig;
  app.add_option("--analytics-config", analyticsConfig,
                 "Analytics services of this run: readiness delays, remote values, collector address "
                 "(JSON; default content/config/analytics.json)")
      ->check(CLI::ExistingFile);
  bool adTesting = false;
  app.add_flag("--ad-testing", adTesting, "Open the developer's ads panel");
  std::string checkLevel;
  app.add_option("--check-level", checkLevel,
                 "Check a level template file and list its problems, one per line (exit 1 on any)")
      ->check(CLI::ExistingFile);
  bool diagnostics = false;
  // Negative means not given. The check admits 0, so 0 is a real request for a warning at the very
  // start.
  double lowMemoryAt = -1;
  app.add_flag("--diagnostics", diagnostics, "Show the frame-rate and memory overlays");
  app.add_option("--low-memory-at", lowMemoryAt,
                 "Send one low-memory warning at S seconds of unscaled time (F9 sends one too)")
      ->check(FiniteNumber(0, kMaxSeconds));
  std::string graphFile;
  bool simulateGraph = false;
  app.add_option("--graph", graphFile, "Load an unlock graph file and print what becomes unlockable")
      ->check(CLI::ExistingFile);
  app.add_flag("--simulate", simulateGraph, "With --graph: unlock on the graph's timer until nothing is left");
  ExploreOptions explore;
  app.add_option("--explore-level", explore.levelFile,
                 "Play random input plans on this level file and list how they end (exit 1 on a stuck run)")
      ->check(CLI::ExistingFile);
  app.add_option("--plans", explore.plans, "With --explore-level: how many random plans")->check(CLI::Range(1, 1000000));
  app.add_option("--across", explore.across, "With --explore-level: heights of straight swipes across the screen, each both ways at three speeds (default 15)")
      ->check(CLI::Range(0, 1000));
  app.add_option("--jobs", explore.jobs, "With --explore-level: plans played at once (default: one per core)")
      ->check(CLI::Range(1, 256));
  app.add_option("--stop-hanging", level.stopHangingAfter,
                 "End a level run once the boy has hung S seconds after the scripted input ran out")
      ->check(CLI::Range(0.0, 1e6));
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 also throws for --help and --version, with exit code 0, and app.exit prints their
    // text. Real mistakes get one line and exit code 2, which keeps them apart from the 1 of a
    // failed run.
    if (e.get_exit_code() == 0) return app.exit(e);
    std::fprintf(stderr, "hangwick: %s (see --help)\n", e.what());
    return 2;
  }
  SimAdsConfig::SetSeed(opt.seed);
  VantorelMonetization::AdsManagement::AdTesting::openAtStart = adTesting;
  SimAnalyticsConfig::SetRunFile(analyticsConfig);
  if (!adsConfig.empty()) {
    try {
      SimAdsConfig::Set(SimAdsConfig::FromFile(adsConfig));
      // Applied again after the file's settings are in place, so --seed has the last word with or
      // without a config file.
      SimAdsConfig::SetSeed(opt.seed);
    } catch (const std::runtime_error& e) {
      std::fprintf(stderr, "hangwick: %s\n", e.what());
      return 1;
    }
  }
  // Any one of these four switches is enough: --report alone already makes a level run. The choice
  // decides further down whether the frames are fixed, whether the replay's story is loaded and
  // whether LevelRun or the plain frame loop plays.
  const bool levelRun = levelOpt->count() || fileOpt->count() || reportOpt->count() || endOpt->count();
  if (!graphFile.empty()) {
    opt.headless = true;
    // This mode returns before the data folder is opened, and its preferences stay in memory, so
    // the player's progress is not touched.
    PlayerPrefs::UseMemory();
    // Starts as a failure, so an exception caught below still gives exit code 1.
    int status = 1;
    try {
      status = ZVL::GT::GraphRun::Run(graphFile, simulateGraph, opt, std::cout);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "hangwick: %s\n", e.what());
    }
    Runner::Stop();
    return status;
  }
  if (!explore.levelFile.empty()) {
    explore.seed = opt.seed;
    explore.contentDir = opt.contentDir;
    // A negative value means that no limit was given, and the 40 seconds of ExploreOptions stand;
    // --seconds 10 makes it 10 for each plan, not for the whole exploration.
    if (opt.seconds >= 0) explore.seconds = opt.seconds;
    // This process plays nothing itself. Its children come back through main with --headless and
    // --level-file, so they take the level run path below, each with its own data folder.
    return ExploreLevel(explore, std::cout);
  }
  if (!checkLevel.empty()) {
    if (!opt.dataDir.empty()) Application::persistentDataPath = opt.dataDir;
    PlayerPrefs::UseMemory();  // checking a level must not touch saved progress
    // Stays 1 if the check throws, so a file that cannot be checked at all also exits as a
    // failure.
    int problems = 1;
    try {
      problems = LevelCheck::Run(checkLevel, std::cout, opt);
    } catch (const std::exception& e) {
      std::printf("%s: %s\n", checkLevel.c_str(), e.what());
    }
    Runner::Stop();
    return problems;
  }

  // Read before any window opens, so a bad script ends the run with one line and nothing on
  // screen.
  std::unique_ptr<ScriptedInput> script;
  if (!inputFile.empty()) {
    try {
      script = ScriptedInput::FromFile(inputFile);
      // Only a level run can judge a story. It comes from the same file as the input, and a failed
      // story turns the exit status to 1 after the run.
      if (levelRun) {
        level.story = ReplayStory::FromFile(inputFile);
        level.storyName = ReplayStory::NameOf(inputFile);
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "hangwick: %s\n", e.what());
      return 1;
    }
  }
  ScriptedInput::worldToScreen = WorldToScreen;

  // A window (or, for a headless screenshot, the offscreen surface) when one is wanted.
  DesktopShell* desktop = nullptr;
  // A headless run without a screenshot skips this block, so the desktop module is never loaded. A
  // headless run with one opens the layer offscreen.
  if (!headless || !screenshot.empty()) {
    DesktopOptions d;
    d.fullscreen = fullscreen;
    d.offscreen = headless;
    d.screenshot = screenshot;
    d.screenshotAt = screenshotAt;
    // Level runs use fixed frames even in a window, so a replay meets the same frame times however
    // fast the machine draws.
    d.fixedFrames = headless || levelRun || !screenshot.empty();
    d.frameTime = opt.frameTime;
    d.sound = !headless;
    std::string error;
    DesktopShell* shell = LoadDesktopShell(error);
    if (!shell) {
      std::fprintf(stderr, "hangwick: %s\n", error.c_str());
      return 1;
    }
    DesktopResult r = shell->Open(d, error);
    if (r == DesktopResult::NoDisplay) {
      // From here on the run counts as headless, though d still describes a window; its fields are
      // set again before the second Open.
      headless = true;
      // Any limit, level, screenshot or script asks for one particular run, which can go on
      // without a display. Only a start with none of them falls back to the showcase. The test
      // reads script, so it must come before the script is moved away below.
      const bool plainStart = opt.frames < 0 && opt.seconds < 0 && !levelRun && screenshot.empty() && !script;
      if (plainStart) {
        // Nothing to play on: show the shipped levels played by their replays instead.
        std::fprintf(stderr, "hangwick: %s; playing the shipped levels headless with their replays\n",
                     error.c_str());
        opt.headless = true;
        if (opt.dataDir.empty()) opt.dataDir = PlayerPrefs::DefaultDataDir();
        Application::persistentDataPath = opt.dataDir;
        PlayerPrefs::UseMemory();  // a showcase must not move the player's progress
        return PlayShippedLevels(opt);
      }
      std::fprintf(stderr, "hangwick: %s; running headless\n", error.c_str());
      if (!screenshot.empty()) {
        d.offscreen = true;
        d.fixedFrames = true;
        d.sound = false;
        // The second result replaces the first, so the checks below treat a failed offscreen
        // surface like a failed window.
        r = shell->Open(d, error);
      }
    }
    if (r == DesktopResult::Failed) {
      std::fprintf(stderr, "hangwick: %s\n", error.c_str());
      return 1;
    }
    // Set only after a successful Open. The code below tests this pointer and not headless,
    // because a headless screenshot run has a desktop too.
    if (r == DesktopResult::Ok) desktop = shell;
  }
  opt.headless = headless;
  AddOns::Debugger::SetEnabled(debugLog);
  Debug::plainLinesOnStderr = debugLog;
  if (debugLog) StartupProbe::Arm();
  if (diagnostics) DiagnosticsOverlay::Install();
  if (lowMemoryAt >= 0) {
    DesktopLowMemoryOptions lowMemory;
    lowMemory.warnAtSeconds = lowMemoryAt;
    Platform::SetLowMemoryWatch(std::make_unique<DesktopLowMemory>(lowMemory));
  }
  // The script has one owner and is moved to it: the desktop when there is one, otherwise Input
  // directly. The variable is empty afterwards.
  if (script) {
    if (desktop)
      desktop->SetInputScript(std::move(script));
    else
      Input::SetBackend(std::move(script));
  }
  if (desktop && debugPhysics) {
    // The sink keeps the desktop pointer, so it has to be removed before the desktop is closed at
    // the end.
    Physics::SetDebugLineSink([desktop](const Vector3& a, const Vector3& b, const Color& c) { desktop->AddDebugLine(a, b, c); },
                              true);
    desktop->SetDebugDraw([] { Physics::DrawColliders(); });
  }

  // Progress, settings and the event log share one data folder.
  if (opt.dataDir.empty()) opt.dataDir = PlayerPrefs::DefaultDataDir();
  Application::persistentDataPath = opt.dataDir;
  // Only a folder held by another process ends the run; if Open fails for another reason, the game
  // goes on. A positive owner is printed as a process number, while any other non-zero value means
  // that the owner is not known by number.
  if (!PlayerPrefs::Open(opt.dataDir) && PlayerPrefs::OtherOwner() != 0) {
    const long other = PlayerPrefs::OtherOwner();
    std::fprintf(stderr, "hangwick: %s is in use by another hangwick%s; one game per data folder\n",
                 opt.dataDir.c_str(), other > 0 ? (" (process " + std::to_string(other) + ")").c_str() : "");
    if (desktop) desktop->Close();
    return 1;
  }

  // A lost level alone leaves this at 0. It turns to 1 when the report cannot be written, the
  // story fails or an exception ends the run, so whoever needs the outcome must read the report.
  int status = 0;
  try {
    if (levelRun) {
      LevelRunResult result = LevelRun::Play(opt, level);
      if (!level.reportPath.empty() && !LevelRun::WriteReport(result, level.reportPath)) {
        std::fprintf(stderr, "hangwick: cannot write the report %s\n", level.reportPath.c_str());
        status = 1;
      }
      if (result.storyFailure) {
        std::fprintf(stderr, "%s\n", result.storyFailure->c_str());
        status = 1;
      }
    } else {
      // Runner has to be started before either frame loop. With a desktop, the desktop drives the
      // frames; without one, Runner does.
      Runner::Start(opt);
      if (desktop)
        desktop->RunFrames(opt);
      else
        Runner::RunFrames(opt, nullptr);
    }
  } catch (const LoadError& e) {
    std::fprintf(stderr, "hangwick: %s\n", e.what());
    status = 1;
  } catch (const std::exception& e) {  // whatever escapes ends the run with one line
    std::fprintf(stderr, "hangwick: %s\n", e.what());
    status = 1;
  }
  Runner::Stop();  // components store what they keep (analytics counters) on destroy
  if (desktop) {
    std::string error;
    // Asked only after a good run, so an earlier error is not followed by a second message about
    // the picture it prevented. It must come before Close.
    if (status == 0 && !desktop->ScreenshotWritten(error)) {
      std::fprintf(stderr, "hangwick: %s\n", error.c_str());
      status = 1;
    }
    if (debugPhysics) Physics::SetDebugLineSink({});
    desktop->Close();
  }
  // Saved last, because stopping the runner lets components store their final values, and an
  // earlier save would miss them.
  PlayerPrefs::Save();
  return status;
}
