// Copying object trees: structure, field values, and references remapped into the copy.
#include <gtest/gtest.h>

#include "recorder.h"

namespace tw::testing {
namespace {

// Builds a small tree whose component holds references to objects inside and outside it, copies
// the tree with World::instantiate, and checks where the copy's references lead. References into
// the tree must move to the matching copies, while others keep their target. The fixture makes the
// original afresh for each test; Linker carries the references and Recorder shows through the
// shared hook log when a copy wakes.
class Linker : public Component {
  TW_COMPONENT(Linker)
  int value = 0;
  Ref<GameObject> target;
  Ref<Recorder> recorder;
  std::vector<Ref<GameObject>> list;
  int runtimeOnly = 0;  // not described: a copy starts from the default

  // What is listed here is what a copy receives. A field left out starts from its default: the
  // fixture sets runtimeOnly to 99, and the copy reads 0.
  template <class R>
  static void describe(R& r) {
    r.field("value", &Linker::value)
        .field("target", &Linker::target)
        .field("recorder", &Linker::recorder)
        .field("list", &Linker::list);
  }
};

struct CopyFixture : ::testing::Test {
  World world;
  GameObject* outside = nullptr;
  GameObject* original = nullptr;
  GameObject* inner = nullptr;

  void SetUp() override {
    outside = &world.createObject("Outside");
    original = &world.createObject("Template");
    inner = &world.createObject("Inner", original);
    inner->setLocalPosition({1, 2, 3});
    auto& rec = inner->addComponent<Recorder>();
    rec.label = "rec";
    auto& link = original->addComponent<Linker>();
    link.value = 7;
    link.target = inner;
    link.recorder = &rec;
    // One target of each sort: a child of the tree, an object outside it, and the root that holds
    // this very component.
    link.list = {inner, outside, original};
    link.runtimeOnly = 99;
  }
};

TEST_F(CopyFixture, referencesInsideTheCopyPointAtTheCopiesAndOthersStay) {
  GameObject& copy = world.instantiate(*original);
  auto* link = copy.getComponent<Linker>();
  ASSERT_NE(link, nullptr);
  GameObject* copiedInner = copy.findChild("Inner");
  ASSERT_NE(copiedInner, nullptr);
  EXPECT_NE(copiedInner, inner);
  EXPECT_EQ(link->value, 7);
  EXPECT_EQ(link->runtimeOnly, 0);
  EXPECT_EQ(link->target.get(), copiedInner);
  EXPECT_EQ(link->recorder.get(), copiedInner->getComponent<Recorder>());
  ASSERT_EQ(link->list.size(), 3u);
  EXPECT_EQ(link->list[0].get(), copiedInner);
  EXPECT_EQ(link->list[1].get(), outside);
  EXPECT_EQ(link->list[2].get(), &copy);
  EXPECT_EQ(copiedInner->getComponent<Recorder>()->label, "rec");
  EXPECT_EQ(copiedInner->localPosition(), glm::vec3(1, 2, 3));
  // The original is untouched.
  EXPECT_EQ(original->getComponent<Linker>()->target.get(), inner);
}

TEST_F(CopyFixture, aCopyWakesLikeANewObjectAndKeepsTheOriginalsActivity) {
  inner->setActive(false);
  // Drops the hooks written while the fixture was built, so what follows comes from the copy
  // alone.
  hookLog().clear();
  // glm::quat takes w first, so (1, 0, 0, 0) is no rotation.
  GameObject& copy = world.instantiate(*original, glm::vec3(5, 0, 5), glm::quat(1, 0, 0, 0), outside);
  EXPECT_TRUE(hookLog().empty());  // its only hook-writing child is inactive
  GameObject* copiedInner = copy.findChild("Inner");
  EXPECT_FALSE(copiedInner->activeSelf());
  copiedInner->setActive(true);
  world.step(kFrame);
  EXPECT_EQ(hookLog().front(), "rec.Awake");
  EXPECT_EQ(copy.parent(), outside);
  EXPECT_NEAR(glm::distance(copy.position(), glm::vec3(5, 0, 5)), 0.0f, 1e-5f);
}

TEST_F(CopyFixture, aReferenceToADestroyedObjectReadsEmpty) {
  Ref<GameObject> ref = inner;
  world.destroy(*inner);
  EXPECT_TRUE(ref);  // still there until the frame ends
  world.step(kFrame);
  EXPECT_FALSE(ref);
  // The Recorder lived on the destroyed object, so this reference empties too, although nobody
  // reset it.
  EXPECT_FALSE(original->getComponent<Linker>()->recorder);
}

}  // namespace
}  // namespace tw::testing
