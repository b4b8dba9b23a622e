// The order of lifecycle hooks, as a table of situations and the hooks they must produce.
#include <gtest/gtest.h>

#include <functional>

#include "recorder.h"

namespace tw::testing {
namespace {

// Runs small situations against a world and compares the hooks they write to the shared log with
// an exact expected list. A case's act function builds and changes objects; the parameterized test
// clears the log, runs act in a world of its own and compares the log from before or after that
// world's destruction, as includesTeardown says. The FrameOrder tests below do the same by hand
// for the hooks within a frame and for the number of fixed steps.
struct LifecycleCase {
  const char* name;
  std::function<void(World&)> act;
  std::vector<std::string> expected;
  bool includesTeardown = false;  // compare after the world itself is gone
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

// Builds an unborn tree so the whole "scene" wakes at once, as the loader does.
std::unique_ptr<GameObject> makeTree(World& w, const char* name, bool active = true) {
  auto o = std::make_unique<GameObject>(w, name);
  o->setActive(active);
  o->addComponent<QuietRecorder>();
  return o;
}

const LifecycleCase kCases[] = {
    {"a loaded scene wakes every object before any starts",
     [](World& w) {
       std::vector<std::unique_ptr<GameObject>> roots;
       roots.push_back(makeTree(w, "A"));
       roots.push_back(makeTree(w, "B"));
       // C hangs under B. The expected order is A, B, C, with Awake and OnEnable paired per object
       // and the Starts following once the whole scene is awake.
       roots.back()->buildChild(makeTree(w, "C"));
       w.adoptScene(std::move(roots));
       w.step(kFrame);
     },
     {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable", "A.Start", "B.Start",
      "C.Start"}},
    {"an object inactive at load wakes only when first activated",
     [](World& w) {
       std::vector<std::unique_ptr<GameObject>> roots;
       roots.push_back(makeTree(w, "Hidden", false));
       w.adoptScene(std::move(roots));
       w.step(kFrame);
       // A mark in the log: with "--" first in the expected list, nothing may have been written
       // while the object was hidden.
       hookLog().push_back("--");
       w.find("Hidden")->setActive(true);
       w.step(kFrame);
     },
     {"--", "Hidden.Awake", "Hidden.OnEnable", "Hidden.Start"}},
    {"deactivating and reactivating enables again but never starts twice",
     [](World& w) {
       GameObject& o = w.createObject("O");
       o.addComponent<QuietRecorder>();
       w.step(kFrame);
       // No step runs between the two calls, so OnDisable and OnEnable must be written by
       // setActive itself and not at the end of the frame.
       o.setActive(false);
       o.setActive(true);
       w.step(kFrame);
     },
     {"O.Awake", "O.OnEnable", "O.Start", "O.OnDisable", "O.OnEnable"}},
    {"a child follows its parent's activity",
     [](World& w) {
       GameObject& parent = w.createObject("P");
       GameObject& child = w.createObject("K", &parent);
       child.addComponent<QuietRecorder>();
       // This is the only call on the parent that changes the child's effective state. Once the
       // child is off by itself, switching the parent back on writes nothing, and OnEnable waits
       // for the child's own switch. With no step in this case, no Start is expected.
       parent.setActive(false);
       child.setActive(false);
       parent.setActive(true);  // child still off by itself: nothing
       child.setActive(true);
     },
     {"K.Awake", "K.OnEnable", "K.OnDisable", "K.OnEnable"}},
    {"a disabled component wakes but is not enabled or started until enabled",
     [](World& w) {
       GameObject& o = w.createObject("D");
       // The object is switched off before the component is added, which puts off Awake. Otherwise
       // the component would wake and be enabled before setEnabled(false) could be called.
       o.setActive(false);
       auto& c = o.addComponent<QuietRecorder>();
       c.setEnabled(false);
       o.setActive(true);
       w.step(kFrame);
       hookLog().push_back("--");
       c.setEnabled(true);
       w.step(kFrame);
     },
     {"D.Awake", "--", "D.OnEnable", "D.Start"}},
    {"destroy waits for the end of the frame, then disables and destroys",
     [](World& w) {
       GameObject& o = w.createObject("X");
       o.addComponent<QuietRecorder>();
       w.step(kFrame);
       w.destroy(o);
       hookLog().push_back("asked");
       w.step(kFrame);
       EXPECT_EQ(w.find("X"), nullptr);
     },
     {"X.Awake", "X.OnEnable", "X.Start", "asked", "X.OnDisable", "X.OnDestroy"}},
    {"an inactive object is destroyed without a disable",
     [](World& w) {
       GameObject& o = w.createObject("Y");
       o.addComponent<QuietRecorder>();
       // The one OnDisable in the expected list comes from this call; the later destroy adds just
       // OnDestroy. No step has run before it, so there is no Start either.
       o.setActive(false);
       w.destroy(o);
       w.step(kFrame);
     },
     {"Y.Awake", "Y.OnEnable", "Y.OnDisable", "Y.OnDestroy"}},
    {"destroying the world destroys what is left",
     [](World& w) {
       GameObject& o = w.createObject("Z");
       o.addComponent<QuietRecorder>();
       w.step(kFrame);
     },
     {"Z.Awake", "Z.OnEnable", "Z.Start", "Z.OnDisable", "Z.OnDestroy"},
     true},
};

class LifecycleOrder : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleOrder, producesTheHooksInOrder) {
  hookLog().clear();
  std::vector<std::string> beforeTeardown;
  {
    // The inner block ends the world's life before the comparison. The log is copied first,
    // because destroying the world writes OnDisable and OnDestroy for what is left, which most
    // cases leave out of their lists.
    World world;
    GetParam().act(world);
    beforeTeardown = hookLog();
  }
  EXPECT_EQ(GetParam().includesTeardown ? hookLog() : beforeTeardown, GetParam().expected);
}

// Test names may hold only letters, digits and underscores, so other characters are replaced: "a
// child follows its parent's activity" becomes "a_child_follows_its_parent_s_activity". Two cases
// must not end up with the same name.
INSTANTIATE_TEST_SUITE_P(Table, LifecycleOrder, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
});

TEST(FrameOrder, hooksOfOneFrameRunFixedThenUpdateThenLate) {
  hookLog().clear();
  World world;
  GameObject& o = world.createObject("F");
  o.addComponent<Recorder>();
  // One frame of 0.02 s holds exactly one fixed step, so each hook appears once.
  world.step(0.02);
  EXPECT_EQ(hookLog(), (std::vector<std::string>{"F.Awake", "F.OnEnable", "F.Start", "F.FixedUpdate",
                                                 "F.Update", "F.LateUpdate"}));
}

TEST(FrameOrder, physicsStepsAreFixedAtTwoHundredthsWhateverTheFrameRate) {
  for (double fps : {30.0, 60.0, 144.0}) {
    hookLog().clear();
    World world;
    world.createObject("F").addComponent<Recorder>();
    // The frame count times the frame length is one second at each rate, and 1 / 0.02 gives 50
    // fixed steps. At 30 fps a frame must sometimes run two of them, at 144 fps often none.
    runFrames(world, static_cast<int>(fps), 1.0 / fps);  // one second
    const auto fixed = std::count(hookLog().begin(), hookLog().end(), "F.FixedUpdate");
    EXPECT_EQ(fixed, 50) << fps << " fps";
  }
}

// Creates one recorded object in its first Update; the flag keeps later frames from making more.
// It logs "spawn" before creating, so the new object's Awake must come after it.
struct Spawner : Component {
  TW_COMPONENT(Spawner)
  bool done = false;
  void Update() override {
    if (done) return;
    done = true;
    hookLog().push_back("spawn");
    world().createObject("New").addComponent<Recorder>();
  }
};

TEST(FrameOrder, anObjectMadeDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
  hookLog().clear();
  World world;
  world.createObject("S").addComponent<Spawner>();
  world.step(0.01);  // no physics step in this frame
  // Both frames together last 0.015 s, under one fixed step of 0.02 s, so no FixedUpdate appears.
  // The single LateUpdate in the list shows that the new object got none in the frame that made
  // it.
  world.step(0.005);
  EXPECT_EQ(hookLog(), (std::vector<std::string>{"spawn", "New.Awake", "New.OnEnable", "New.Start",
                                                 "New.Update", "New.LateUpdate"}));
}

}  // namespace
}  // namespace tw::testing
