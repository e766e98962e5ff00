/*
 * Plays many input plans against one level by starting the running executable again for each plan,
 * then tallies what the children wrote in their reports. Worker threads take plan indexes from one
 * atomic counter; an index owns its scratch subfolder and its slot in the results, so no two
 * threads write the same place. Once the threads are joined, outcomes are added in plan order,
 * whichever child ended first.
 */
#include "app/ExploreLevel.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <ostream>
#include <thread>
#include <vector>

#include "game/run/ExplorePlans.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct PlanRun {
  // Stays Failed unless a report could be read, so a child that dies early counts as a failed run.
  ExploreOutcome outcome = ExploreOutcome::Failed;
  std::string detail;
};

// Runs one child to its end; its output goes nowhere (the report says it all).
int Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // The array borrows the characters of args, so args must stay unchanged until the spawn returns.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int err = posix_spawn(&pid, args[0].c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (err != 0) return -1;
  int status = 0;
  // A signal can interrupt the wait; giving up then would leave the child running while its folder
  // is removed.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

PlanRun RunPlan(const ExploreOptions& o, const std::string& exe, const fs::path& dir, const ExplorePlan& plan) {
  fs::create_directories(dir / "data");
  const fs::path input = dir / "plan.json", report = dir / "report.json";
  // The temporary stream closes at the end of this statement, so the plan is fully on disk before
  // the child reads it.
  std::ofstream(input) << plan.json << '\n';
  std::vector<std::string> args = {exe, "--headless", "--level-file", o.levelFile, "--input", input.string(),
                                   "--report", report.string(), "--data-dir", (dir / "data").string(),
                                   "--seconds", fmt::format("{}", o.seconds), "--seed", std::to_string(o.seed),
                                   "--stop-hanging", fmt::format("{}", o.hangingGiveUp)};
  if (!o.contentDir.empty()) args.insert(args.end(), {"--content-dir", o.contentDir});
  const int status = Spawn(args);
  PlanRun run;
  // The outcome comes from the report, not the exit status. A missing or cut-off report makes
  // parse throw, and the status then only serves the detail text.
  try {
    std::ifstream in(report);
    const nlohmann::json r = nlohmann::json::parse(in);
    const std::string state = r.value("characterState", "no boy");
    run.outcome = ClassifyRun(r.value("result", ""), state);
    run.detail = fmt::format("boy {} at {:.1f} s", state, r.value("seconds", 0.0));
  } catch (const std::exception&) {
    run.detail = fmt::format("no report, exit {}", status);
  }
  fs::remove_all(dir);
  return run;
}

}  // namespace

int ExploreLevel(const ExploreOptions& o, std::ostream& out) {
  std::error_code ec;
  const std::string exe = fs::read_symlink("/proc/self/exe", ec).string();
  if (ec) {
    out << "hangwick: cannot find its own binary to run the plans\n";
    return 1;
  }
  std::vector<ExplorePlan> plans = MakeExplorePlans(o.plans, o.seed);
  for (ExplorePlan& p : AcrossPlans(o.across)) plans.push_back(std::move(p));

  std::string pattern = (fs::temp_directory_path() / "hw_explore_XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so pattern holds the real folder name
  // afterwards.
  if (!mkdtemp(pattern.data())) {
    out << "hangwick: cannot make a scratch folder in " << fs::temp_directory_path().string() << '\n';
    return 1;
  }
  const fs::path scratch = pattern;

  std::vector<PlanRun> runs(plans.size());
  std::atomic<size_t> next{0};
  // hardware_concurrency may return 0 when the count is unknown; at least one worker must run.
  const int jobs = o.jobs > 0 ? o.jobs : std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> workers;
  for (int j = 0; j < jobs; ++j)
    workers.emplace_back([&] {
      // With 3 plans and 2 workers, the workers take 0 and 1, one of them takes 2, and the indexes
      // 3 and 4 end both loops.
      for (size_t i = next++; i < plans.size(); i = next++)
        runs[i] = RunPlan(o, exe, scratch / std::to_string(i), plans[i]);
    });
  for (std::thread& w : workers) w.join();
  fs::remove_all(scratch, ec);

  ExploreTally tally;
  for (size_t i = 0; i < plans.size(); ++i) tally.Add(plans[i], runs[i].outcome, runs[i].detail);
  out << tally.Text(fs::path(o.levelFile).stem().string());
  return tally.clean() ? 0 : 1;
}
