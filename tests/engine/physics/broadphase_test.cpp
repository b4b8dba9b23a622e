// The grid broadphase against every-body-against-every-volume on a busy random level: moving,
// turning and swelling volumes, huge and tiny ones, bodies far away or at no position at all,
// volumes switched off and on. Both must send the very same events in the same order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "trigger_scene.h"

namespace tw::testing {
namespace {

// Two identical random levels are run, one with the grid and one with the all-pairs search, and
// their event logs are compared entry by entry. The all-pairs run serves as the reference. This
// works only because the levels share a seed and make their random draws in the same order, and
// because drifting and switching depend on nothing but the step number. Drifting bodies carry
// recorders that write to their own level's log.
class Drifter : public Component {
  TW_COMPONENT(Drifter)
  glm::vec3 velocity{0.0f};
  float spinDegrees = 0;  // per step, about Y
  float swell = 0;        // amplitude of a slow scale pulse
  int stepCount = 0;

  void FixedUpdate() override {
    GameObject& o = gameObject();
    glm::vec3 p = o.localPosition() + velocity * static_cast<float>(kStep);
    // Turns back after crossing the bound, not before: at 0.05 a step a body at 19.98 reaches
    // 20.03, and its next step returns it to 19.98.
    for (int i = 0; i < 3; ++i)
      if (std::abs(p[i]) > 20.0f) velocity[i] = -velocity[i];
    o.setLocalPosition(p);
    if (spinDegrees != 0) o.rotate({0, spinDegrees, 0});
    // A swell of 0.4 moves the scale between 0.6 and 1.4, one pulse taking about 63 steps.
    if (swell != 0) o.setLocalScale(glm::vec3(1.0f + swell * std::sin(0.1f * stepCount)));
    ++stepCount;
  }
};

struct RandomLevel {
  World world;
  Log log;
  std::vector<GameObject*> volumes;
  // The fixed seed makes both levels alike. Adding or reordering a draw changes everything built
  // after it, and with it the event counts the test expects.
  std::mt19937 rng{7};

  float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  // Braced initializers are evaluated left to right, so the order of these draws is fixed.
  glm::vec3 spot() { return {uniform(-20, 20), uniform(-1, 2), uniform(-20, 20)}; }
  glm::vec3 angles() { return {uniform(0, 360), uniform(0, 360), uniform(0, 360)}; }

  void addShape(GameObject& o, bool trigger, float size) {
    const int kind = std::uniform_int_distribution<int>(0, 2)(rng);
    // The object is inactive while its collider is filled in, so the shape goes live with its
    // final size, centre and trigger flag.
    o.setActive(false);
    Collider* c = nullptr;
    if (kind == 0) {
      auto& box = o.addComponent<BoxCollider>();
      box.size = {size * uniform(0.3f, 1), size * uniform(0.3f, 1), size * uniform(0.3f, 1)};
      c = &box;
    } else if (kind == 1) {
      auto& sphere = o.addComponent<SphereCollider>();
      sphere.radius = 0.5f * size;
      c = &sphere;
    } else {
      auto& capsule = o.addComponent<CapsuleCollider>();
      capsule.radius = 0.25f * size;
      capsule.height = size * uniform(0.5f, 2);
      capsule.direction = std::uniform_int_distribution<int>(0, 2)(rng);
      c = &capsule;
    }
    c->isTrigger = trigger;
    // An off-centre shape also shifts when its object turns, not only when it moves.
    c->center = {uniform(-0.3f, 0.3f), 0, 0};
    o.setActive(true);
  }

  void drift(GameObject& o, float speed, float spin, float swell) {
    auto& d = o.addComponent<Drifter>();
    d.velocity = {uniform(-speed, speed), 0, uniform(-speed, speed)};
    d.spinDegrees = spin;
    d.swell = swell;
  }

  explicit RandomLevel(Broadphase broadphase) {
    // Chosen before any object exists, so the whole run uses one search.
    world.ensureService<PhysicsWorld>().setBroadphase(broadphase);
    std::vector<GameObject*> areas;
    for (int a = 0; a < 4; ++a) {
      GameObject& area = world.createObject("Area" + std::to_string(a));
      area.setPosition({uniform(-5, 5), 0, uniform(-5, 5)});
      area.setEulerAngles({0, uniform(0, 360), 0});
      area.setLocalScale(glm::vec3(uniform(0.8f, 1.5f)));
      areas.push_back(&area);
    }
    for (int i = 0; i < 80; ++i) {
      // Every third volume hangs under one of the four areas and inherits its turn and scale, so
      // its spot is local to that area.
      GameObject* parent = i % 3 == 0 ? areas[i % areas.size()] : nullptr;
      GameObject& v = world.createObject("V" + std::to_string(i), parent);
      v.setLocalPosition(spot());
      v.setLocalEulerAngles(angles());
      addShape(v, true, uniform(0.3f, 5));
      if (i % 10 == 0) drift(v, 2, 3, 0);
      if (i % 10 == 5) drift(v, 0, 0, 0.4f);
      volumes.push_back(&v);
    }
    GameObject& huge = world.createObject("Huge");
    // Even the smallest box drawn here has sides of 45, so the volume reaches past the 20 m range
    // on both sides whatever shape comes up.
    addShape(huge, true, 150);
    volumes.push_back(&huge);
    GameObject& tiny = world.createObject("Tiny");
    tiny.setPosition({1, 0, 1});
    addShape(tiny, true, 0.05f);
    volumes.push_back(&tiny);

    for (int i = 0; i < 40; ++i) {
      GameObject& b = world.createObject("B" + std::to_string(i));
      b.setPosition(spot());
      b.setEulerAngles(angles());
      addShape(b, false, uniform(0.3f, 1.5f));
      drift(b, 4, i % 4 == 0 ? 5.0f : 0.0f, 0);
      TriggerRecorder& r = b.addComponent<TriggerRecorder>();
      r.log = &log;
    }
    GameObject& far = world.createObject("Far");
    // This coordinate does not fit a 32-bit integer, and the NaN below compares false with
    // everything, so neither can be handled like an ordinary position.
    far.setPosition({1e12f, 0, 0});
    addShape(far, false, 1);
    GameObject& lost = world.createObject("Lost");
    lost.setPosition(glm::vec3(std::numeric_limits<float>::quiet_NaN()));
    addShape(lost, false, 1);
  }

  void run(int frames) {
    for (int k = 1; k <= frames; ++k) {
      if (k % 37 == 0) {
        // Step 37 picks volume 13 and step 74 volume 26; with 82 volumes, step 259 wraps from 91
        // to 9. Both levels therefore switch the same volumes at the same steps.
        GameObject& v = *volumes[(k / 37 * 13) % volumes.size()];
        v.setActive(!v.activeSelf());
      }
      world.step(kStep);
    }
  }
};

TEST(GridBroadphase, sendsExactlyTheEventsOfTheAllPairsSearch) {
  RandomLevel grid(Broadphase::Grid);
  RandomLevel allPairs(Broadphase::AllPairs);
  grid.run(600);
  allPairs.run(600);
  // The sizes must agree first, since the loop indexes both logs by the length of one.
  ASSERT_EQ(grid.log.size(), allPairs.log.size());
  for (std::size_t i = 0; i < grid.log.size(); ++i) ASSERT_EQ(grid.log[i], allPairs.log[i]) << "event " << i;

  // The counts below guard against two logs that agree only because little or nothing happened.
  auto count = [&](const char* kind) {
    return std::count_if(grid.log.begin(), grid.log.end(),
                         [&](const std::string& e) { return e.find(kind) != std::string::npos; });
  };
  // A level busy enough to mean something.
  EXPECT_GT(count(" enter "), 150);
  EXPECT_GT(count(" exit "), 100);
  EXPECT_GT(count(" stay "), 2000);
  EXPECT_GT(count(" enter Huge"), 0);
  EXPECT_EQ(count("Far "), 0);
  EXPECT_EQ(count("Lost "), 0);
}

}  // namespace
}  // namespace tw::testing
