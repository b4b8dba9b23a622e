// Scenes and templates as untrusted input: every value of the wrong type, out of range, nested too
// deep or multiplied too far is a problem line naming file, object and field, never an exception
// that escapes, a stack that runs out or a build that does not end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "engine/scene/json_file.h"
#include "engine/scene/scene_loader.h"
#include "scene_test_components.h"

namespace tw::testing {
namespace {

namespace fs = std::filesystem;

// Repeats open n times, then inner, then close n times, so open and close must each be one whole
// layer: nested("[", "]", 2, "1") gives [[1]]. n counts layers, not JSON levels; a layer that
// opens an object and its children list adds two levels.
std::string nested(const std::string& open, const std::string& close, int n, const std::string& inner) {
  std::string s;
  for (int i = 0; i < n; ++i) s += open;
  s += inner;
  for (int i = 0; i < n; ++i) s += close;
  return s;
}

// A content folder of its own per test, filled with the files a case needs.
struct HostileContent : ::testing::Test {
  void SetUp() override {
    registerSceneTestComponents();
    root = fs::temp_directory_path() / ("tw_hostile_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "templates");
    fs::create_directories(root / "scenes");
  }
  void TearDown() override { fs::remove_all(root); }
  void write(const std::string& file, const std::string& text) { std::ofstream(root / file) << text; }
  // The problems of building scenes/s.json; fails when it builds without one.
  std::vector<std::string> problemsOf(const std::string& scene) {
    write("scenes/s.json", scene);
    // Loader and world are new for each scene, since the cases write different texts to the same
    // template path and nothing from an earlier case may answer for the next.
    SceneLoader loader(root);
    World world;
    try {
      loader.build(world, "scenes/s.json");
    } catch (const SceneError& e) {
      // check() must give the same lines in the same order as build() threw, so a scene is gone
      // through twice by one loader. An exception other than SceneError is not caught here and
      // fails the test.
      EXPECT_EQ(loader.check("scenes/s.json"), e.problems());
      return e.problems();
    }
    // Reached when build() returns normally. The failure does not stop the test by itself; the
    // empty list makes the callers' size checks fail as well.
    ADD_FAILURE() << "built without a problem";
    return {};
  }
  fs::path root;
};

struct Case {
  const char* what;
  std::string scene;
  std::vector<std::pair<const char*, std::string>> templates;
  std::string expected;  // a problem line, or the start of one
};

TEST_F(HostileContent, theKnownCrashesAreProblemLinesNamingFileObjectAndField) {
  // Each layer opens an object and a list, so 50,000 layers are 100,000 JSON levels, enough to
  // threaten the stack of a parser that recurses per level without a limit.
  const std::string deepChildren =
      nested(R"({"name": "a", "children": [)", "]}", 50000, R"({"name": "leaf"})");
  const std::string deepList = nested("[", "]", 200000, "1");
  const std::string deepObject = nested(R"({"k": )", "}", 10000, "1");
  // The number cases overflow at different stages. 1e400 is beyond a double (about 1.8e308), so
  // the line names just the file; 1e300 fits a double but not a float (about 3.4e38), so object
  // and field are known. 18446744073709551615 is 2^64 - 1, which is -1 in a signed 64-bit integer,
  // and 4294967296 is 2^32, which would be cut to 0 in 32 bits.
  const Case cases[] = {
      {"a name that is a number",
       R"({"objects": [{"name": 5}]})",
       {},
       "scenes/s.json: <unnamed>: name: expected a text, got a number (5)"},
      {"a name that is a list",
       R"({"objects": [{"name": "A", "children": [{"name": ["x"]}]}]})",
       {},
       "scenes/s.json: A/<unnamed>: name: expected a text, got a list"},
      {"a template root named by a number",
       R"({"objects": [{"name": "A", "template": "templates/t.json"}]})",
       {{"templates/t.json", R"({"objects": [{"name": 5}]})"}},
       "templates/t.json: A: name: expected a text, got a number (5)"},
      {"a template root that is not an object",
       R"({"objects": [{"name": "A", "template": "templates/t.json"}]})",
       {{"templates/t.json", R"({"objects": ["oops"]})"}},
       "templates/t.json: objects: the template's root must be a JSON object"},
      {"a template path that is a folder",
       R"({"objects": [{"name": "A", "template": "templates"}]})",
       {},
       "templates: is a folder, not a file"},
      {"a number literal beyond a double",
       R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
       {},
       "scenes/s.json: holds a number out of range"},
      {"a number beyond a float",
       R"({"objects": [{"name": "A", "scale": 1e300}]})",
       {},
       "scenes/s.json: A: scale: number out of range: 1e+300"},
      {"a float field beyond a float",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": -1e39}]}]})",
       {},
       "scenes/s.json: A: Probe.speed: number out of range"},
      {"a whole number above 2^63 that would wrap to -1",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "count": 18446744073709551615}]}]})",
       {},
       "scenes/s.json: A: Probe.count: number out of range: 18446744073709551615"},
      {"a list item beyond the field",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "numbers": [1, 4294967296]}]}]})",
       {},
       "scenes/s.json: A: Probe.numbers: item 1: number out of range"},
      {"50,000 nested children",
       R"({"objects": [)" + deepChildren + "]}",
       {},
       "scenes/s.json: is nested more than 64 lists and objects deep"},
      {"a 200,000-deep list inside a template",
       R"({"objects": [{"name": "A", "template": "templates/t.json"}]})",
       {{"templates/t.json",
         R"({"objects": [{"name": "R", "components": [{"type": "Probe", "numbers": )" + deepList + "}]}]}"}},
       "templates/t.json: is nested more than 64 lists and objects deep"},
      {"a deep object in a field",
       R"({"objects": [{"name": "A", "components": [{"type": "Probe", "label": )" + deepObject + "}]}]}",
       {},
       "scenes/s.json: is nested more than 64"},
      {"a template that includes itself twice",
       R"({"objects": [{"name": "A", "template": "templates/t.json"}]})",
       {{"templates/t.json",
         R"({"objects": [{"name": "T", "children": [{"name": "a", "template": "templates/t.json"},
                                                                      {"name": "b", "template": "templates/t.json"}]}]})"}},
       "templates/t.json: A/a: template: \"templates/t.json\" includes itself"},
      {"a template that includes itself through another",
       R"({"objects": [{"name": "A", "template": "templates/t.json"}]})",
       {{"templates/t.json",
         R"({"objects": [{"name": "T", "children": [{"name": "u", "template": "templates/u.json"}]}]})"},
        {"templates/u.json", R"({"objects": [{"name": "U", "template": "./templates/t.json"}]})"}},
       "templates/u.json: A/u: template: \"./templates/t.json\" includes itself"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share the test's one folder, so files of earlier cases stay there. Each case
    // writes the template files it names, which keeps the order of the cases free.
    for (const auto& [file, text] : c.templates) write(file, text);
    const auto problems = problemsOf(c.scene);
    ASSERT_FALSE(problems.empty());
    bool found = false;
    for (const auto& p : problems) found = found || p.rfind(c.expected, 0) == 0;
    EXPECT_TRUE(found) << "expected a line starting\n  " << c.expected << "\ngot:\n  "
                       << ::testing::PrintToString(problems);
    // One mistake must not set off a string of follow-up lines. Three leaves room for cases like
    // the template that includes itself under both a and b.
    EXPECT_LE(problems.size(), 3u) << ::testing::PrintToString(problems);
  }
}

TEST_F(HostileContent, templatesThatMultiplyWithoutACycleStopAtTheObjectLimitQuickly) {
  // Fifteen files, each including the next three times: 3^14 copies, under the depth limit and
  // with no file including itself; only counting the objects stops it.
  constexpr int kFiles = 15;
  // Writes t1 to t15, each with a root T; in all but the last, the children a, b and c include the
  // next file. Fully built that would be 1 + 3 + 9 + ... + 3^14 = 7,174,453 objects, nested about
  // 15 deep.
  for (int i = 1; i <= kFiles; ++i) {
    const std::string next = "templates/t" + std::to_string(i + 1) + ".json";
    std::string children;
    for (const char* name : {"a", "b", "c"}) {
      // The last file gets an empty children list; without this it would name t16, which is not
      // written, and the test could end with a missing file instead of the limit.
      if (i == kFiles) break;
      if (!children.empty()) children += ", ";
      children += std::string(R"({"name": ")") + name + R"(", "template": ")" + next + "\"}";
    }
    write("templates/t" + std::to_string(i) + ".json",
          R"({"objects": [{"name": "T", "children": [)" + children + "]}]}");
  }
  const auto start = std::chrono::steady_clock::now();
  const auto problems = problemsOf(R"({"objects": [{"name": "A", "template": "templates/t1.json"}]})");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  // Exactly one line: passing the limit ends the work instead of adding a line for each further
  // object.
  ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
  EXPECT_NE(problems[0].find("more than 50000 objects"), std::string::npos) << problems[0];
}

TEST_F(HostileContent, objectsNestedThroughTemplatesStopAtTheDepthLimit) {
  // Each file alone is shallow; stacked through templates the objects would go 16 * 8 deep.
  constexpr int kFiles = 16;
  for (int i = 1; i <= kFiles; ++i) {
    const std::string inner =
        i < kFiles ? R"({"name": "x", "template": "templates/t)" + std::to_string(i + 1) + R"(.json"})"
                   : R"({"name": "leaf"})";
    // Each file holds 2 + 8 * 2 + 1 = 19 JSON levels, well below the 64 allowed in one file, so
    // the refusal has to come from counting objects across files.
    write("templates/t" + std::to_string(i) + ".json",
          R"({"objects": [)" + nested(R"({"name": "n", "children": [)", "]}", 8, inner) + "]}");
  }
  const auto problems = problemsOf(R"({"objects": [{"name": "A", "template": "templates/t1.json"}]})");
  ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
  EXPECT_NE(problems[0].find("children: objects nested more than 64 deep"), std::string::npos) << problems[0];
}

TEST_F(HostileContent, aFileWithAThousandProblemsListsTheFirstTwoHundredAndStops) {
  std::string objects;
  // A number as tag is one mistake per object, 1000 in all. The comma goes before each object but
  // the first, as JSON allows none at the end.
  for (int i = 0; i < 1000; ++i) objects += std::string(i ? "," : "") + R"({"name": "o", "tag": 1})";
  const auto problems = problemsOf(R"({"objects": [)" + objects + "]}");
  ASSERT_EQ(problems.size(), 201u);
  EXPECT_EQ(problems.back(), "scenes/s.json: more than 200 problems; the rest are not listed");
}

TEST_F(HostileContent, theSameValuesWithinTheLimitsStillLoad) {
  // The limits sit above what content needs: 30 objects deep in one file, the largest whole
  // number and float the fields take, a template used twice in one scene.
  write("templates/t.json", R"({"objects": [{"name": "T", "children": [{"name": "C"}]}]})");
  // The nested part reaches 2 + 30 * 2 + 1 = 63 JSON levels, one below the limit of 64; a further
  // layer would make it 65 and be refused. 3.4e38 is just under the largest float, and 2147483647
  // and -2147483648 are the ends of a 32-bit int.
  write("scenes/s.json",
        R"({"objects": [)" + nested(R"({"name": "n", "children": [)", "]}", 30, R"({"name": "leaf"})") +
            R"(, {"name": "P", "scale": 3.4e38, "components": [{"type": "Probe", "count": 2147483647,
                  "numbers": [-2147483648]}]},
               {"name": "A", "template": "templates/t.json"}, {"name": "B", "template": "templates/t.json"}]})");
  SceneLoader loader(root);
  World world;
  EXPECT_EQ(loader.check("scenes/s.json"), std::vector<std::string>{});
  loader.load(world, "scenes/s.json");
  EXPECT_EQ(world.find("P")->getComponent<Probe>()->count, 2147483647);
  EXPECT_NE(world.find("B/C"), nullptr);
}

TEST(JsonFile, refusesWhatIsNotARegularFileOfBoundedSize) {
  const fs::path dir = fs::temp_directory_path() / ("tw_json_file_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // 2002 bytes of valid JSON: an empty list filled with spaces. The size lies between the two
  // limits below, 1000 and 4000, so the first reading fails for size alone and the second
  // succeeds.
  std::ofstream(dir / "big.json") << "[" << std::string(2000, ' ') << "]";
  std::string error;
  EXPECT_FALSE(readJsonFile(dir / "big.json", JsonLimits{1000, 8}, error));
  EXPECT_EQ(error, "is larger than 1000 bytes");
  EXPECT_TRUE(readJsonFile(dir / "big.json", JsonLimits{4000, 8}, error));
  EXPECT_FALSE(readJsonFile(dir / "missing.json", JsonLimits{}, error));
  EXPECT_EQ(error, "cannot be read");
  // /dev/null can be opened and read, so the refusal must come from the kind of file and not from
  // a failed read.
  EXPECT_FALSE(readJsonFile("/dev/null", JsonLimits{}, error));
  EXPECT_EQ(error, "is not a regular file");
  // The depth counts lists and objects alike; the limit itself is allowed.
  EXPECT_TRUE(parseJsonText(nested("[", "]", 8, ""), JsonLimits{100, 8}, error));
  EXPECT_FALSE(parseJsonText(nested("[", "]", 9, ""), JsonLimits{100, 8}, error));
  EXPECT_FALSE(parseJsonText(nested("{\"a\":", "}", 9, "1"), JsonLimits{100, 8}, error));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tw::testing
