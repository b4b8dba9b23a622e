// Seeded mutations of the shipped scenes and templates, and of scripts, run in this process: the
// checker and the loader must answer each with problem lines (or load it), a bad script with one
// line, within a time limit and without anything the sanitizers see. Cases that once failed are
// replayed first (tests/fuzz/regressions/content and scripts).
#include <gtest/gtest.h>

#include <chrono>
#include <exception>

#include "app/script_runner.h"
#include "engine/anim/controller_library.h"
#include "engine/audio/audio_service.h"
#include "engine/platform/clock.h"
#include "engine/scene/scene_loader.h"
#include "engine/store/pref_store.h"
#include "engine/world/world.h"
#include "fuzz_support.h"
#include "game/registry/register_game.h"

namespace tw::fuzz {
namespace {

#ifdef TW_SANITIZED
constexpr int kContentCases = 600;
constexpr int kScriptCases = 600;
#else
constexpr int kContentCases = 2000;
constexpr int kScriptCases = 2000;
#endif
constexpr auto kCaseLimit = std::chrono::seconds(10);
constexpr double kFrame = 1.0 / 60;

// Every problem a line of its own that begins with the file it is about ("file: ...").
void expectProblemLines(const std::vector<std::string>& problems, const std::string& what) {
  for (const auto& p : problems) {
    EXPECT_EQ(p.find('\n'), std::string::npos) << what << ": " << p;
    const auto colon = p.find(": ");
    EXPECT_TRUE(colon != std::string::npos && colon > 0) << what << ": " << p;
  }
}

// A copy of the shipped content in a folder of its own, which each case overwrites a file or two
// of and puts back afterwards.
class ScratchContent {
 public:
  ScratchContent() : root_(fs::temp_directory_path() / ("tw_fuzz_content_" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
    fs::copy(sourceDir() / "content", root_, fs::copy_options::recursive);
  }
  ~ScratchContent() { fs::remove_all(root_); }
  const fs::path& root() const { return root_; }
  void overlay(const Json& files) {
    for (const auto& [path, text] : files.items()) writeText(root_ / path, textOf(text));
  }
  void restore(const Json& files) {
    for (const auto& [path, text] : files.items()) {
      const fs::path shipped = sourceDir() / "content" / path;
      if (fs::exists(shipped))
        fs::copy_file(shipped, root_ / path, fs::copy_options::overwrite_existing);
      else
        fs::remove(root_ / path);
    }
  }

 private:
  fs::path root_;
};

// Checks the scene, and when it loads, wakes it and plays a few frames as `sim --scene` would.
// An exception from the game code is what sim reports with exit code 1: a pass.
void runContentCase(const ScratchContent& content, const Json& c, bool play) {
  const std::string what = c.value("what", c.value("file", std::string("a case")));
  const std::string scene = c["check"].get<std::string>();
  SceneLoader loader(content.root());
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::string> problems;
  try {
    problems = loader.check(scene);
  } catch (const std::exception&) {
    return;
  }
  expectProblemLines(problems, what);
  if (play && problems.empty()) {
    auto prefs = PrefStore::openInMemory();
    ManualUtcClock clock(1767225600);
    World world;
    world.setPrefs(prefs.get());
    world.setClock(&clock);
    world.ensureService<AudioService>().setSoundFolder(content.root() / "sounds");
    try {
      loader.load(world, scene);
      for (int i = 0; i < 20; ++i) world.step(kFrame);
    } catch (const std::exception&) {
    }
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, kCaseLimit) << what;
}

TEST(ContentFuzz, mutatedScenesAndTemplatesGiveProblemLinesNeverACrash) {
  registerGameComponents();
  ScratchContent content;
  setAnimationContentRoot(content.root());
  for (const Json& c : regressionCases("content")) {
    SCOPED_TRACE(c["file"].get<std::string>());
    content.overlay(c["files"]);
    runContentCase(content, c, true);
    content.restore(c["files"]);
  }

  const std::vector<std::string> files = {
      "scenes/eggfarm.json",    "scenes/startup.json",     "scenes/demo.json",   "templates/cash_pile.json",
      "templates/chicken.json", "templates/customer.json", "templates/egg.json", "templates/egg_box.json",
      "templates/lock.json",    "templates/shelf.json"};
  std::vector<Json> shipped;
  for (const auto& f : files) shipped.push_back(Json::parse(readText(sourceDir() / "content" / f)));
  const Budget budget(kContentCases);
  FoundCases found("content");
  int done = 0;
  for (; budget.more(done) && !::testing::Test::HasFailure(); ++done) {
    const std::uint64_t seed = budget.seed() + static_cast<std::uint64_t>(done);
    Mutator m(seed);
    const int which = m.below(static_cast<int>(files.size()));
    const bool isScene = files[static_cast<std::size_t>(which)].rfind("scenes/", 0) == 0;
    Json c;
    c["what"] = "seed " + std::to_string(seed) + ": " + files[static_cast<std::size_t>(which)];
    c["files"][files[static_cast<std::size_t>(which)]] =
        textValue(m.mutate(shipped[static_cast<std::size_t>(which)]));
    // Every template is used by the farm.
    c["check"] = isScene ? files[static_cast<std::size_t>(which)] : "scenes/eggfarm.json";
    found.running(c);
    content.overlay(c["files"]);
    runContentCase(content, c, m.chance(25));
    content.restore(c["files"]);
    if (::testing::Test::HasFailure())
      ADD_FAILURE() << "kept as " << found.failed(c, seed);
    else
      found.passed();
  }
  std::printf("content fuzz: %d cases from seed %llu\n", done,
              static_cast<unsigned long long>(budget.seed()));
}

// Loads the script; one that loads is played for a few frames into the demo scene.
void runScriptCase(const fs::path& file, const Json& c, World* world, PrefStore& prefs) {
  const std::string what = c.value("what", c.value("file", std::string("a case")));
  writeText(file, textOf(c["text"]));
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  std::optional<ScriptRunner> script = ScriptRunner::load(file.string(), error);
  if (!script) {
    EXPECT_FALSE(error.empty()) << what;
    EXPECT_EQ(error.find('\n'), std::string::npos) << what << ": " << error;
  } else if (world) {
    for (int i = 0; i < 30; ++i) {
      if (!script->beforeFrame(*world, i * kFrame, {}, prefs, error)) break;
      world->step(kFrame);
    }
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, kCaseLimit) << what;
}

TEST(ScriptFuzz, mutatedScriptsAreRefusedInOneLineOrPlayedNeverACrash) {
  registerGameComponents();
  setAnimationContentRoot(sourceDir() / "content");
  const fs::path file =
      fs::temp_directory_path() / ("tw_fuzz_script_" + std::to_string(::getpid()) + ".json");
  auto prefs = PrefStore::openInMemory();
  ManualUtcClock clock(1767225600);
  auto freshWorld = [&] {
    auto world = std::make_unique<World>();
    world->setPrefs(prefs.get());
    world->setClock(&clock);
    SceneLoader(sourceDir() / "tests/app/cli/content").load(*world, "script_scene.json");
    return world;
  };
  for (const Json& c : regressionCases("scripts")) {
    SCOPED_TRACE(c["file"].get<std::string>());
    auto world = freshWorld();
    runScriptCase(file, c, world.get(), *prefs);
  }

  std::vector<Json> shipped = {Json::parse(readText(sourceDir() / "tests/app/cli/content/walk_script.json"))};
  for (const auto& e : fs::directory_iterator(sourceDir() / "tests/game/content/scripts")) {
    const Json doc = Json::parse(readText(e.path()));
    if (doc.is_array()) shipped.push_back(doc);
  }
  const Budget budget(kScriptCases);
  FoundCases found("scripts");
  int done = 0;
  for (; budget.more(done) && !::testing::Test::HasFailure(); ++done) {
    const std::uint64_t seed = budget.seed() + static_cast<std::uint64_t>(done);
    Mutator m(seed);
    Json c;
    c["what"] = "seed " + std::to_string(seed);
    c["text"] = textValue(m.mutate(m.pick(shipped)));
    found.running(c);
    std::unique_ptr<World> world = m.chance(10) ? freshWorld() : nullptr;
    runScriptCase(file, c, world.get(), *prefs);
    if (::testing::Test::HasFailure())
      ADD_FAILURE() << "kept as " << found.failed(c, seed);
    else
      found.passed();
  }
  fs::remove(file);
  std::printf("script fuzz: %d cases from seed %llu\n", done, static_cast<unsigned long long>(budget.seed()));
}

}  // namespace
}  // namespace tw::fuzz
