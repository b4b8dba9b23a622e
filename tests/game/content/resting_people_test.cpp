// The people the shipped levels' furniture shows in place of a customer (in a bed, on a seat, at
// a table, a hair chair or a basin) and the person a worker carries are people with arms and
// legs, not a body and a head: each has a left and a right arm and two legs (or two thighs and two
// shins), every one of them drawn. A bed keeps two people to pick from, the basin and chair one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/visual/mesh_renderer.h"
#include "game/business/bed.h"
#include "game/business/sitting_trigger.h"
#include "game/shell/carry_holder.h"
#include "game/staff/worker.h"
#include "level_world.h"

namespace tw::level_test {
namespace {

const GameObject* descendant(const GameObject& object, std::string_view name) {
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    const GameObject& child = *object.child(i);
    if (child.name() == name) return &child;
    if (const GameObject* found = descendant(child, name)) return found;
  }
  return nullptr;
}

bool drawnPart(const GameObject& person, std::string_view name) {
  const GameObject* part = descendant(person, name);
  return part && !part->getComponentsInChildren<MeshRenderer>(true).empty();
}

// What the person lacks, in words; empty when it has arms and legs.
std::string missingLimbs(const GameObject& person) {
  std::string missing;
  for (const char* arm : {"ArmL", "ArmR"})
    if (!drawnPart(person, arm)) missing += std::string(" ") + arm;
  const bool standingLegs = drawnPart(person, "LegL") && drawnPart(person, "LegR");
  const bool seatedLegs = drawnPart(person, "ThighL") && drawnPart(person, "ThighR") &&
                          drawnPart(person, "ShinL") && drawnPart(person, "ShinR");
  if (!standingLegs && !seatedLegs) missing += " legs";
  return missing;
}

void collect(GameObject& object, std::vector<GameObject*>& out) {
  out.push_back(&object);
  for (std::size_t i = 0; i < object.childCount(); ++i) collect(*object.child(i), out);
}

class RestingPeople : public LevelWorld, public ::testing::WithParamInterface<const char*> {
 protected:
  RestingPeople() : LevelWorld(std::string("scenes/") + GetParam() + ".json") {}

  std::vector<GameObject*> everything() {
    std::vector<GameObject*> all;
    for (std::size_t i = 0; i < world.rootCount(); ++i) collect(world.root(i), all);
    return all;
  }
};

TEST_P(RestingPeople, EveryPersonShownInPlaceOfACustomerHasArmsAndLegs) {
  int people = 0;
  for (GameObject* object : everything()) {
    if (const Bed* bed = object->getComponent<Bed>()) {
      ASSERT_TRUE(bed->patientsRoot) << pathOf(*object);
      const GameObject& root = *bed->patientsRoot;
      EXPECT_EQ(root.childCount(),
                bed->bedType == Bed::BedType::HairWash || bed->bedType == Bed::BedType::HairCut ? 1u : 2u)
          << pathOf(root);
      for (std::size_t i = 0; i < root.childCount(); ++i, ++people)
        EXPECT_EQ(missingLimbs(*root.child(i)), "") << pathOf(*root.child(i));
    }
    if (const SittingTrigger* seat = object->getComponent<SittingTrigger>()) {
      ASSERT_TRUE(seat->person) << pathOf(*object);
      EXPECT_EQ(missingLimbs(*seat->person), "") << pathOf(*seat->person);
      ++people;
    }
    if (object->getComponent<Worker>()) {
      // Hired workers wait hidden, unstarted: their holder is found as they find it on starting.
      const CarryHolder* holder = object->getComponentInChildren<CarryHolder>(true);
      ASSERT_NE(holder, nullptr) << pathOf(*object);
      const GameObject* carried = holder->gameObject().findChild(Worker::kPersonTemplate);
      ASSERT_NE(carried, nullptr) << pathOf(*object);
      EXPECT_EQ(missingLimbs(*carried), "") << pathOf(*carried);
      ++people;
    }
  }
  EXPECT_GT(people, 0) << "the level shows nobody in place of a customer";
}

INSTANTIATE_TEST_SUITE_P(Levels, RestingPeople, ::testing::Values("hospital", "airport", "fastfood", "salon"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace tw::level_test
