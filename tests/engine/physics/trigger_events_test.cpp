// Enter, stay and exit over the physics steps: a body walking through a volume, the ways a
// pair ends without an exit, the ways one starts, event order, and paused time.
#include <gtest/gtest.h>

#include "trigger_scene.h"

namespace tw::testing {
namespace {

using TriggerEvents = TriggerFixture;

// steps() clears the log before it runs, so perStep[k] holds only what step k logged. That lets
// the whole walk be compared at once, empty steps included.
TEST_F(TriggerEvents, aBodyWalkingThroughAVolumeEntersStaysAndExitsOnce) {
  volume("Station", {0, 0, 0});
  GameObject& walker = body("Walker", {-3, 0, 0});
  // 0.25 m per step; the sphere (radius 0.5) meets the 2 m box while |x| <= 1.5.
  std::vector<Log> perStep;
  for (int k = 0; k <= 24; ++k) {
    // Positions are multiples of 0.25, which a float holds exactly, so the contact at |x| = 1.5
    // has no rounding in it.
    walker.setPosition({-3 + 0.25f * k, 0, 0});
    perStep.push_back(steps());
  }
  std::vector<Log> expected(25);
  // k = 6 puts the walker at -3 + 1.5 = -1.5, where the sphere just touches the face, and touching
  // counts as inside. k = 18 is x = 1.5, the last touch, and k = 19 is x = 1.75, the first step
  // clear of the box.
  expected[6] = {"Walker enter Station"};
  for (int k = 7; k <= 18; ++k) expected[k] = {"Walker stay Station"};
  expected[19] = {"Walker exit Station"};
  EXPECT_EQ(perStep, expected);
}

TEST_F(TriggerEvents, callbacksSeeThePhysicsStepAsTheFrameTime) {
  volume("Station", {0, 0, 0});
  GameObject& walker = body("Walker", {0, 0, 0});
  // A 50 ms frame runs two physics steps and carries the remainder.
  world.step(0.05);
  // The log is read directly because steps() would run frames of one physics step each. The first
  // step of this frame enters and the second already stays.
  EXPECT_EQ(log, (Log{"Walker enter Station", "Walker stay Station"}));
  // The recorder overwrites these fields on each callback, so they show what the stay saw: the
  // fixed step, not the 0.05 s passed to the frame.
  const TriggerRecorder& r = *walker.getComponent<TriggerRecorder>();
  EXPECT_DOUBLE_EQ(r.seenDeltaTime, FrameTime::kFixedDeltaTime);
  EXPECT_TRUE(r.seenInFixedStep);
}

TEST_F(TriggerEvents, aStepAMillimetreOntoAVolumeEntersInThatStep) {
  volume("Station", {0, 0, 0});
  // The sphere's edge is at -1.002, 2 mm short of the face at -1. At -1.499 the edge is at -0.999,
  // 1 mm inside, so a contact margin or a late shape update would show here.
  GameObject& walker = body("Walker", {-1.502f, 0, 0});
  EXPECT_EQ(steps(), Log{});
  walker.setPosition({-1.499f, 0, 0});
  EXPECT_EQ(steps(), Log{"Walker enter Station"});
}

TEST_F(TriggerEvents, noPhysicsStepsAndNoCallbacksWhileTimeIsStopped) {
  volume("Station", {0, 0, 0});
  GameObject& walker = body("Walker", {0, 0, 0});
  // The walker already overlaps the volume, but no step has run yet, so no pair exists. Leaving
  // and coming back while time is stopped goes unnoticed, and the first step after it is an enter,
  // neither a stay nor an exit.
  world.setTimeScale(0);
  EXPECT_EQ(steps(30), Log{});
  walker.setPosition({5, 0, 0});
  EXPECT_EQ(steps(30), Log{});
  walker.setPosition({0, 0, 0});
  world.setTimeScale(1);
  EXPECT_EQ(steps(), Log{"Walker enter Station"});
}

TEST_F(TriggerEvents, eventsGoInBodyJoinOrderThenVolumeJoinOrder) {
  // Made in an order their names do not follow.
  body("Beta", {0, 0, 0});
  body("Alpha", {0, 0, 0});
  volume("V3", {0, 0, 0});
  GameObject& v1 = volume("V1", {0, 0, 0});
  volume("V2", {0, 0, 0});
  // Bodies form the outer order and volumes the inner one, both as they were made. Sorting by name
  // would put Alpha before Beta and V1 before V3.
  EXPECT_EQ(steps(), (Log{"Beta enter V3", "Beta enter V1", "Beta enter V2", "Alpha enter V3",
                          "Alpha enter V1", "Alpha enter V2"}));
  // The exit keeps V1's place between V3 and V2; exits are not gathered before or after the stays.
  v1.setPosition({10, 0, 0});
  EXPECT_EQ(steps(), (Log{"Beta stay V3", "Beta exit V1", "Beta stay V2", "Alpha stay V3", "Alpha exit V1",
                          "Alpha stay V2"}));
}

TEST_F(TriggerEvents, onlyBodiesAndVolumesPair) {
  GameObject& a = volume("VolumeA", {0, 0, 0});
  // The boxes span -1 to 1 and -0.5 to 1.5 on X, so the two volumes overlap. The bodies are 0.5 m
  // apart with radii adding up to 1 m, so they overlap too, but stand well clear of both volumes.
  GameObject& b = volume("VolumeB", {0.5f, 0, 0});
  // body() adds a recorder but volume() does not. Without these two, a wrong callback on a volume
  // would leave no trace in the log.
  recorder(a);
  recorder(b);
  body("BodyA", {5, 0, 0});
  body("BodyB", {5.5f, 0, 0});
  EXPECT_EQ(steps(3), Log{});
}

TEST_F(TriggerEvents, everyComponentOnTheBodysObjectHearsItAndNoOtherObject) {
  GameObject& station = volume("Station", {0, 0, 0});
  recorder(station, "volume's own");
  GameObject& walker = body("Walker", {0, 0, 0});
  recorder(walker, "second").setEnabled(false);  // disabled components hear triggers too
  // A child of the body's object is still another object, so its recorder must stay silent, as
  // must the one on the volume.
  recorder(world.createObject("Hat", &walker), "child");
  EXPECT_EQ(steps(), (Log{"Walker enter Station", "second enter Station"}));
}

// --- Ending a pair ----------------------------------------------------------------------------

struct Scene {
  World& world;
  GameObject& area;
  GameObject& station;
  GameObject& walker;
  // The collider is looked up at each call and dereferenced without a check, so call these only
  // while the component exists.
  Collider& volumeCollider() const { return *station.getComponent<Collider>(); }
  Collider& bodyCollider() const { return *walker.getComponent<Collider>(); }
};

struct EndCase {
  const char* name;
  std::function<void(Scene&)> end;
  std::function<void(Scene&)> undo;  // null when the end cannot be undone
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure, where
// it would otherwise print the object's bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

// The cases that switch something off have an undo; those that destroy have none. Turning the
// volume into a body ends the pair because two bodies never pair.
const EndCase kEndCases[] = {
    {"deactivating the volume", [](Scene& s) { s.station.setActive(false); },
     [](Scene& s) { s.station.setActive(true); }},
    {"deactivating the volume's parent", [](Scene& s) { s.area.setActive(false); },
     [](Scene& s) { s.area.setActive(true); }},
    {"disabling the volume's collider", [](Scene& s) { s.volumeCollider().setEnabled(false); },
     [](Scene& s) { s.volumeCollider().setEnabled(true); }},
    {"turning the volume into a body", [](Scene& s) { s.volumeCollider().isTrigger = false; },
     [](Scene& s) { s.volumeCollider().isTrigger = true; }},
    {"deactivating the body", [](Scene& s) { s.walker.setActive(false); },
     [](Scene& s) { s.walker.setActive(true); }},
    {"disabling the body's collider", [](Scene& s) { s.bodyCollider().setEnabled(false); },
     [](Scene& s) { s.bodyCollider().setEnabled(true); }},
    {"destroying the volume", [](Scene& s) { s.world.destroy(s.station); }, nullptr},
    {"destroying the volume's parent", [](Scene& s) { s.world.destroy(s.area); }, nullptr},
    {"destroying the volume's collider", [](Scene& s) { s.world.destroy(s.volumeCollider()); }, nullptr},
    {"destroying the body's collider", [](Scene& s) { s.world.destroy(s.bodyCollider()); }, nullptr},
};

// TriggerFixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
struct EndingAPair : TriggerFixture, ::testing::WithParamInterface<EndCase> {};

TEST_P(EndingAPair, endsItWithoutAnExitAndAnUndoEntersAgain) {
  GameObject& area = world.createObject("Area");
  // Braced initialisation runs left to right, so the station is made before the walker.
  Scene scene{world, area, volume("Station", {0, 0, 0}, &area), body("Walker", {0, 0, 0})};
  ASSERT_EQ(steps(2), (Log{"Walker enter Station", "Walker stay Station"}));

  GetParam().end(scene);
  // A destroyed component goes at the end of the frame, so one more stay may come first.
  const Log after = steps(5);
  // Either result is accepted, but an exit is not, nor is a second stay.
  EXPECT_TRUE(after.empty() || after == Log{"Walker stay Station"}) << ::testing::PrintToString(after);
  EXPECT_EQ(steps(3), Log{});
  for (const char* path : {"Walker", "Area/Station"}) {
    const GameObject* o = world.find(path);
    // A destroyed object or collider gives null here and is skipped, so only the survivors are
    // asked. Their overlap lists must have dropped the partner as well, not just stopped sending
    // callbacks.
    if (const Collider* c = o ? o->getComponent<Collider>() : nullptr) {
      EXPECT_TRUE(physics().overlapping(*c).empty()) << path;
    }
  }

  if (!GetParam().undo) return;
  GetParam().undo(scene);
  // An enter instead of a stay shows that the old pair was forgotten and not merely paused.
  EXPECT_EQ(steps(), Log{"Walker enter Station"});
  EXPECT_EQ(steps(), Log{"Walker stay Station"});
}

INSTANTIATE_TEST_SUITE_P(Ways, EndingAPair, ::testing::ValuesIn(kEndCases),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                           std::string name;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, and they must be unique within the suite: "destroying the
                           // volume's parent" becomes "destroying_the_volume_s_parent". The cast
                           // matters because isalnum is undefined for negative char values.
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

TEST_F(TriggerEvents, destroyingTheBodyEndsItsPairsWithoutAnyFurtherCallback) {
  volume("Station", {0, 0, 0});
  GameObject& walker = body("Walker", {0, 0, 0});
  steps(2);
  // Destroyed objects stay until the end of the frame; the physics step before that is silent.
  world.destroy(walker);
  EXPECT_EQ(steps(3), Log{});
  EXPECT_EQ(world.find("Walker"), nullptr);
}

// --- Starting a pair ------------------------------------------------------------------------

struct StartCase {
  const char* name;
  // Both functions take the fixture instead of a Scene, since in some cases the volume does not
  // exist until `start` makes it.
  std::function<void(TriggerFixture&)> before;  // sets the scene up without a pair
  std::function<void(TriggerFixture&)> start;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

// Looks the station up at the root, so it suits only cases that make it there without a parent.
Collider& stationCollider(TriggerFixture& f) { return *f.world.find("Station")->getComponent<Collider>(); }

// A 2 m box volume at the origin and a body whose sphere starts 0.3 m beyond its +X face.
void besideTheStation(TriggerFixture& f) {
  f.volume("Station", {0, 0, 0});
  f.body("Walker", {1.8f, 0, 0});
}

const StartCase kStartCases[] = {
    {"a volume switched on around a standing body",
     [](TriggerFixture& f) {
       f.volume("Station", {0, 0, 0}).setActive(false);
       f.body("Walker", {0, 0, 0});
     },
     [](TriggerFixture& f) { f.world.find("Station")->setActive(true); }},
    {"a body switched on inside a volume",
     [](TriggerFixture& f) {
       f.volume("Station", {0, 0, 0});
       f.body("Walker", {0, 0, 0}).setActive(false);
     },
     [](TriggerFixture& f) { f.world.find("Walker")->setActive(true); }},
    {"a volume's collider enabled around a standing body",
     [](TriggerFixture& f) {
       f.volume("Station", {0, 0, 0}).getComponent<Collider>()->setEnabled(false);
       f.body("Walker", {0, 0, 0});
     },
     [](TriggerFixture& f) { f.world.find("Station")->getComponent<Collider>()->setEnabled(true); }},
    {"a volume made around a standing body",
     [](TriggerFixture& f) {
       f.body("Walker", {0, 0, 0});
     },
     [](TriggerFixture& f) {
       f.volume("Station", {0.5f, 0, 0});
     }},
    {"a collider made a trigger after it was added",
     [](TriggerFixture& f) {
       f.body("Walker", {0, 0, 0});
     },
     [](TriggerFixture& f) {
       GameObject& o = f.world.createObject("Station");
       // The object is active when the collider is added, so it joins as a body and is switched
       // afterwards. volume() avoids this by configuring while the object is off.
       o.addComponent<BoxCollider>().isTrigger = true;
     }},
    // Volumes that change in place: the shapes kept from step to step must follow.
    {"a volume grown to reach a standing body", besideTheStation,
     [](TriggerFixture& f) { dynamic_cast<BoxCollider&>(stationCollider(f)).size.x = 3; }},
    {"a volume's centre moved onto a standing body", besideTheStation,
     [](TriggerFixture& f) { stationCollider(f).center.x = 0.5f; }},
    {"a volume turned until its corner reaches a standing body", besideTheStation,
     [](TriggerFixture& f) {
       // Turned by 45 degrees, the box reaches 1.414 m along X at its corner, past the sphere's
       // near edge at 1.8 - 0.5 = 1.3. Unturned it reaches only 1.
       f.world.find("Station")->setEulerAngles({0, 45, 0});
     }},
    {"a volume's parent moved onto a standing body",
     [](TriggerFixture& f) {
       f.volume("Station", {0, 0, 0}, &f.world.createObject("Area"));
       f.body("Walker", {1.8f, 0, 0});
     },
     [](TriggerFixture& f) {
       // The face moves from x = 1 to 1.5, past the sphere's edge at 1.3, while the station's own
       // local position is unchanged.
       f.world.find("Area")->setPosition({0.5f, 0, 0});
     }},
    {"a volume's parent scaled up around a standing body",
     [](TriggerFixture& f) {
       f.volume("Station", {0, 0, 0}, &f.world.createObject("Area"));
       f.body("Walker", {1.8f, 0, 0});
     },
     [](TriggerFixture& f) { f.world.find("Area")->setLocalScale(glm::vec3(1.5f)); }},
    {"a volume put under a parent that stands on the body",
     [](TriggerFixture& f) {
       besideTheStation(f);
       // The later setParent passes false, which keeps the station's local position of zero, so it
       // lands on the holder at 1.8. Keeping its world position would leave it at the origin and
       // no pair would start.
       f.world.createObject("Holder").setPosition({1.8f, 0, 0});
     },
     [](TriggerFixture& f) { f.world.find("Station")->setParent(f.world.find("Holder"), false); }},
    {"a sphere volume's radius grown to reach a standing body",
     [](TriggerFixture& f) {
       addConfigured<SphereCollider>(f.world.createObject("Station"),
                                     [](SphereCollider& c) { c.isTrigger = true; });
       // With the radius grown to 0.8 the two radii add up to 1.3, more than the 1.2 m between the
       // centres.
       f.body("Walker", {1.2f, 0, 0});
     },
     [](TriggerFixture& f) { dynamic_cast<SphereCollider&>(stationCollider(f)).radius = 0.8f; }},
    {"a capsule volume lengthened to reach a standing body",
     [](TriggerFixture& f) {
       addConfigured<CapsuleCollider>(f.world.createObject("Station"),
                                      [](CapsuleCollider& c) { c.isTrigger = true; });
       // A height of 2.6 reaches 1.3 up from the centre, and the sphere's lowest point is at 1.7 -
       // 0.5 = 1.2.
       f.body("Walker", {0, 1.7f, 0});
     },
     [](TriggerFixture& f) { dynamic_cast<CapsuleCollider&>(stationCollider(f)).height = 2.6f; }},
};

struct StartingAPair : TriggerFixture, ::testing::WithParamInterface<StartCase> {};

TEST_P(StartingAPair, entersAtTheNextStep) {
  GetParam().before(*this);
  // The silent steps prove that `start` causes the enter, and give the physics world time to keep
  // shapes that the change must then refresh.
  EXPECT_EQ(steps(3), Log{});
  GetParam().start(*this);
  EXPECT_EQ(steps(), Log{"Walker enter Station"});
  EXPECT_EQ(steps(), Log{"Walker stay Station"});
}

INSTANTIATE_TEST_SUITE_P(Ways, StartingAPair, ::testing::ValuesIn(kStartCases),
                         [](const ::testing::TestParamInfo<StartCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

}  // namespace
}  // namespace tw::testing

namespace tw::testing {
namespace {

// A body standing inside a volume hears a stay every step; these change the volume, the body's
// shape or the volume's parent, and nothing else moves.
struct LeaveCase {
  const char* name;
  std::function<void(TriggerFixture&)> change;
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

// The station hangs under Area in these cases, so it is found by its path.
Collider& leaving(TriggerFixture& f) { return *f.world.find("Area/Station")->getComponent<Collider>(); }

const LeaveCase kLeaveCases[] = {
    {"the volume moved off the body",
     [](TriggerFixture& f) {
       // The box now spans 2 to 4 on X, and the sphere ends at 1.8.
       f.world.find("Area/Station")->setPosition({3, 0, 0});
     }},
    {"the volume's parent moved off the body",
     [](TriggerFixture& f) {
       f.world.find("Area")->setPosition({0, 0, 3});
     }},
    {"the volume shrunk away from the body",
     [](TriggerFixture& f) { dynamic_cast<BoxCollider&>(leaving(f)).size = glm::vec3(0.4f); }},
    {"the volume's centre moved off the body",
     [](TriggerFixture& f) {
       leaving(f).center = {-2.5f, 0, 0};
     }},
    {"the volume turned from the body",
     [](TriggerFixture& f) {
       // The long side now lies along Z, leaving a half width of 0.25 on X, short of the sphere's
       // near edge at 0.8.
       f.world.find("Area/Station")->setEulerAngles({0, 90, 0});
     }},
    {"the body's sphere shrunk off the volume's face",
     [](TriggerFixture& f) { f.world.find("Walker")->getComponent<SphereCollider>()->radius = 0.1f; }},
};

struct LeavingAPair : TriggerFixture, ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingAPair, endsWithAnExitAtTheNextStepThoughTheBodyStoodStill) {
  // A long thin volume under a parent; the body touches its +X end.
  volume("Station", {0, 0, 0}, &world.createObject("Area"), {2.0f, 0.5f, 0.5f});
  // The sphere spans 0.8 to 1.8 on X, 0.2 m into the face at 1. Shrunk to a radius of 0.1 it
  // starts at 1.2, clear of the face.
  body("Walker", {1.3f, 0, 0});
  ASSERT_EQ(steps(3), (Log{"Walker enter Station", "Walker stay Station", "Walker stay Station"}));
  GetParam().change(*this);
  // Losing contact gives an exit even when only the volume changed, unlike switching off or
  // destroying either side, which ends the pair silently.
  EXPECT_EQ(steps(), Log{"Walker exit Station"});
  EXPECT_EQ(steps(2), Log{});
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingAPair, ::testing::ValuesIn(kLeaveCases),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// Hears enters and exits only; its class leaves OnTriggerStay as the base has it.
class EnterExitOnly : public Component {
  TW_COMPONENT(EnterExitOnly)
  std::vector<std::string>* log = nullptr;
  // No object name is written, so these lines differ from the recorder's "Walker enter Station".
  // `log` is not checked for null and must be set before the first step.
  void OnTriggerEnter(Collider& volume) override { log->push_back("enter " + volume.gameObject().name()); }
  void OnTriggerExit(Collider& volume) override { log->push_back("exit " + volume.gameObject().name()); }
};

TEST_F(TriggerEvents, aComponentWithoutAStayHookStillHearsEntersAndExitsBesideOneWithIt) {
  volume("Station", {0, 0, 0});
  volume("Far", {10, 0, 0});
  GameObject& walker = world.createObject("Walker");
  walker.addComponent<EnterExitOnly>().log = &log;
  addConfigured<SphereCollider>(walker, [](SphereCollider&) {});
  recorder(walker);
  // One such component sits on each side of the recorder, so a missing stay hook that cut the
  // round short or shifted the order would show.
  walker.addComponent<EnterExitOnly>().log = &log;
  EXPECT_EQ(steps(3), (Log{"enter Station", "Walker enter Station", "enter Station", "Walker stay Station",
                           "Walker stay Station"}));
  walker.setPosition({10, 0, 0});
  // Station was made before Far, so its exit comes first within the same step. The second step
  // brings only the recorder's stay.
  EXPECT_EQ(steps(2), (Log{"exit Station", "Walker exit Station", "exit Station", "enter Far",
                           "Walker enter Far", "enter Far", "Walker stay Far"}));
}

}  // namespace
}  // namespace tw::testing
