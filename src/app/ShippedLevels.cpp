/*
 * Plays the level files in name order, each with its replay if one exists, and prints one line per
 * level. The desktop layer is opened offscreen once for the whole series; if that fails, the
 * levels still run, but without pictures and with the script given straight to Input. A load or
 * run error is printed and the series goes on, so one broken level does not hide the results of
 * the rest.
 */
#include "app/ShippedLevels.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/data/LoadContext.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/Loader.h"
#include "game/run/LevelRun.h"
#include "app/DesktopModule.h"
#include "platform/desktop/DesktopShell.h"

namespace fs = std::filesystem;

namespace {
constexpr double kSecondsPerLevel = 25;

std::vector<fs::path> ShippedLevelFiles() {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(ContentPath("levels"), ec))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  // Directory order is unspecified; sorting keeps the summary the same from run to run.
  std::sort(files.begin(), files.end());
  return files;
}
}  // namespace

int PlayShippedLevels(RunOptions run) {
  Debug::logEnabled = false;  // the game's own diagnostic lines would bury the summary
  DesktopOptions d;
  d.offscreen = true;
  d.fixedFrames = true;
  d.frameTime = run.frameTime;
  d.sound = false;
  std::string error;
  DesktopShell* desktop = LoadDesktopShell(error);
  const bool pictures = desktop && desktop->Open(d, error) == DesktopResult::Ok;
  const fs::path shots = fs::path(run.dataDir) / "screenshots";
  if (pictures) fs::create_directories(shots);

  int failures = 0;
  for (const fs::path& file : ShippedLevelFiles()) {
    const std::string name = file.stem().string();
    // The replays live beside the tests; a checkout has them, an install may not.
    const fs::path replay = fs::path(ContentPath("../tests/levels")) / (name + ".solution.json");
    std::unique_ptr<ScriptedInput> script;
    try {
      if (fs::exists(replay)) script = ScriptedInput::FromFile(replay.string());
    } catch (const LoadError& e) {
      std::fprintf(stderr, "hangwick: %s\n", e.what());
    }
    if (script) {
      if (pictures)
        desktop->SetInputScript(std::move(script));
      else
        Input::SetBackend(std::move(script));
    }
    RunOptions r = run;
    // Drops any frame limit of the caller, so the time limit on the next line bounds the level.
    r.frames = -1;
    r.seconds = kSecondsPerLevel;
    LevelRunOptions lo;
    lo.levelFile = file.string();
    LevelRunResult result;
    try {
      result = LevelRun::Play(r, lo);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "hangwick: %s\n", e.what());
      // Any result other than "won" counts as a failure below, this one included.
      result.result = "error";
    }
    std::string picture;
    if (pictures) {
      int w = 0, h = 0;
      // The frame is read before Runner::Stop ends the level it shows.
      std::vector<uint8_t> pixels = desktop->ReadFrame(w, h);
      const fs::path png = shots / (name + ".png");
      if (desktop->WritePng(png.string(), pixels, w, h)) picture = "  " + png.string();
    }
    std::printf("%s  %s  %.2f s%s\n", name.c_str(), result.result.c_str(), result.seconds, picture.c_str());
    std::fflush(stdout);
    if (result.result != "won") ++failures;
    Runner::Stop();
    // Takes this level's script out, so that a following level without a replay does not start
    // with it.
    if (!pictures) Input::SetBackend(nullptr);
  }
  if (pictures) desktop->Close();
  return failures == 0 ? 0 : 1;
}
