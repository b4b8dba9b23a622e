// A batch of autopilot runs, one process each (posix_spawn of this binary), and its report.
#include "app/autopilot_runs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/sim_command.h"
#include "autopilot/autopilot_persona.h"
#include "autopilot/report_writer.h"

// Declared outside `tw` so that it names the C library's own variable; spawnRun passes it on to
// give each run this process's environment.
extern char** environ;

namespace tw {

namespace {

namespace fs = std::filesystem;

// Seventeen significant digits bring a double back unchanged when the run parses it: 0.1 is
// written as 0.10000000000000001. The longest result has 24 characters, so the buffer holds any
// value.
std::string exact(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// The arguments of one run: the batch's own, with one persona, one seed and the run's folder.
std::vector<std::string> runArguments(const SimOptions& o, const std::string& persona, std::uint64_t seed,
                                      const fs::path& dir) {
  // The first entry is only argv[0]; spawnRun picks the program by its path. --runs and --jobs are
  // left out, so a run keeps their default of 1 and does not start a batch of its own.
  std::vector<std::string> args{"thumbworks", "sim"};
  auto add = [&](const char* name, const std::string& value) {
    args.push_back(name);
    args.push_back(value);
  };
  if (!o.level.empty()) add("--level", o.level);
  if (!o.scene.empty()) add("--scene", o.scene);
  add("--seconds", exact(o.seconds));
  add("--seed", std::to_string(seed));
  add("--utc", std::to_string(o.utc));
  add("--fps", exact(o.fps));
  if (!o.prefsFile.empty()) add("--prefs", o.prefsFile);
  args.push_back("--bot");
  add("--persona", persona);
  add("--report", dir.string());
  return args;
}

// A run waiting to start has pid -1; spawnRun fills it in, and runPersona uses it to tell which
// run has ended.
struct Child {
  pid_t pid = -1;
  std::uint64_t seed = 0;
  fs::path dir;
};

// True means only that the process was started; how it ended comes from waitpid in runPersona.
// `dir` must exist already, since O_CREAT makes the two files but not their folder.
bool spawnRun(const fs::path& self, const std::vector<std::string>& args, const fs::path& dir, Child& child,
              std::string& error) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  // Each run prints its own JSON, which would otherwise mix with the single object the batch
  // prints.
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, (dir / "output.json").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, (dir / "errors.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The pointers borrow the text of `args`, which stays alive through the posix_spawn call. The
  // list must end with a null pointer.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const int rc = posix_spawn(&child.pid, self.c_str(), &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  // posix_spawn returns the error number itself, so strerror gets `rc` and not errno.
  if (rc != 0) {
    error = "cannot start " + self.string() + ": " + std::strerror(rc);
    return false;
  }
  return true;
}

// Keeps the last 2000 bytes, where the final error stands: of a 5000-byte file, bytes 3000 onward.
// A file that cannot be opened gives an empty text.
std::string tail(const fs::path& file) {
  std::ifstream in(file);
  std::string all((std::istreambuf_iterator<char>(in)), {});
  constexpr std::size_t kKeep = 2000;
  return all.size() > kKeep ? all.substr(all.size() - kKeep) : all;
}

// Plays every seed with one persona into `root` (a folder per seed) and writes the batch's
// report there; false when a run or the report fails, having said why.
bool runPersona(const SimOptions& options, const fs::path& self, const std::string& persona,
                const fs::path& root, std::vector<BatchRun>& done) {
  std::error_code ec;
  fs::create_directories(root, ec);
  if (!fs::is_directory(root)) {
    std::fprintf(stderr, "error: %s: cannot make the report folder\n", root.string().c_str());
    return false;
  }
  std::vector<Child> waiting;
  // Seed 7 with three runs gives 7, 8 and 9, in folders seed-7, seed-8 and seed-9.
  for (int i = 0; i < options.bot.runs; ++i) {
    const std::uint64_t seed = options.seed + static_cast<std::uint64_t>(i);
    waiting.push_back({-1, seed, root / ("seed-" + std::to_string(seed))});
  }
  std::vector<Child> running;
  // Sized up front, because runs end in any order and each result goes to the slot of its seed.
  done.assign(waiting.size(), {});
  std::size_t next = 0;
  int failures = 0;
  while (next < waiting.size() || !running.empty()) {
    // Tops up to `jobs` processes. After a failure nothing new starts, but the outer loop still
    // waits for the runs already going.
    while (next < waiting.size() && static_cast<int>(running.size()) < options.bot.jobs && failures == 0) {
      Child child = waiting[next++];
      std::string error;
      fs::create_directories(child.dir, ec);
      if (!spawnRun(self, runArguments(options, persona, child.seed, child.dir), child.dir, child, error)) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        ++failures;
        break;
      }
      running.push_back(child);
    }
    // After a failure some runs may never be started, so `next` stays short of the end. Without
    // this break waitpid would be called with no child left.
    if (running.empty()) break;
    int status = 0;
    // Blocks until whichever run ends first, which frees a place for the next one.
    const pid_t pid = ::waitpid(-1, &status, 0);
    if (pid < 0) {
      std::fprintf(stderr, "error: lost the runs: %s\n", std::strerror(errno));
      return false;
    }
    auto it = std::find_if(running.begin(), running.end(), [&](const Child& c) { return c.pid == pid; });
    if (it == running.end()) continue;
    // Copied before the erase, which invalidates the iterator.
    const Child child = *it;
    running.erase(it);
    // A run ended by a signal has no exit code, so WIFEXITED is asked first.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(
          stderr, "error: the run with seed %llu failed (%s):\n%s\n",
          static_cast<unsigned long long>(child.seed),
          WIFEXITED(status) ? ("exit code " + std::to_string(WEXITSTATUS(status))).c_str() : "killed",
          tail(child.dir / "errors.txt").c_str());
      ++failures;
      continue;
    }
    // The seed's distance from the first is the slot: 9 - 7 = 2. Unsigned subtraction also holds
    // if the seeds wrapped past the largest value.
    BatchRun& run = done[static_cast<std::size_t>(child.seed - options.seed)];
    run.dir = child.dir;
    std::string error;
    if (!readRunReport(child.dir, run.summary, run.timeline, error)) {
      std::fprintf(stderr, "error: %s\n", error.c_str());
      ++failures;
    }
  }
  if (failures > 0) return false;
  std::string error;
  if (!writeBatchReport(root, done, error)) {
    std::fprintf(stderr, "error: %s\n", error.c_str());
    return false;
  }
  return true;
}

}  // namespace

// Plays nothing in this process: it starts the runs, gathers their reports and prints one JSON
// object to stdout, with errors on stderr.
int runAutopilotBatch(const SimOptions& options) {
  const auto wallStart = std::chrono::steady_clock::now();
  std::error_code ec;
  // The kernel's link to the running program, so neither the working directory nor argv[0]
  // matters.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) {
    std::fprintf(stderr, "error: cannot find this program to start the runs: %s\n", ec.message().c_str());
    return 1;
  }
  // Without --report the runs' folders live in a scratch folder that goes at the end.
  const bool scratch = options.bot.reportDir.empty();
  // The process id keeps batches running at the same time in separate scratch folders.
  const fs::path root = scratch
                            ? fs::temp_directory_path() / ("thumbworks-runs-" + std::to_string(::getpid()))
                            : fs::path(options.bot.reportDir);
  fs::create_directories(root, ec);
  // Removes the scratch folder on every return below, the failing ones included. Its path is empty
  // when --report named the folder, so that one is kept.
  struct Scratch {
    fs::path dir;
    ~Scratch() {
      std::error_code ignored;
      if (!dir.empty()) fs::remove_all(dir, ignored);
    }
  } scratchGuard{scratch ? root : fs::path()};
  if (!fs::is_directory(root)) {
    std::fprintf(stderr, "error: %s: cannot make the report folder\n", root.string().c_str());
    return 1;
  }

  const std::vector<std::string> personas = personaNames(options.bot.persona);
  Json out;
  // One persona puts its seed folders right under `root`; several add a level, as in
  // root/persona/seed-7.
  if (personas.size() == 1) {
    std::vector<BatchRun> done;
    if (!runPersona(options, self, personas.front(), root, done)) return 1;
    out["bot"] = batchSummary(done);
  } else {
    // One batch per persona, each in its own folder, and the table that sets them side by side.
    std::vector<PersonaBatch> batches;
    for (const std::string& persona : personas) {
      std::vector<BatchRun> done;
      // The first persona that fails ends the whole batch, and no comparison table is written.
      if (!runPersona(options, self, persona, root / persona, done)) return 1;
      batches.push_back({persona, batchSummary(done)});
    }
    std::string error;
    if (!writePersonaTable(root, batches, error)) {
      std::fprintf(stderr, "error: %s\n", error.c_str());
      return 1;
    }
    out["bot"]["personas"] = Json::object();
    for (const PersonaBatch& b : batches) out["bot"]["personas"][b.persona] = b.summary;
  }
  // A scratch folder is gone once this function returns, so its path is not printed.
  if (!scratch) out["bot"]["report"] = root.string();
  out["wallSeconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  std::cout << out.dump(2) << std::endl;
  return 0;
}

}  // namespace tw
