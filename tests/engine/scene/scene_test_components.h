// Components the scene tests load from content.
#pragma once

#include "engine/reflect/reflect.h"
#include "engine/world/world.h"

namespace tw::testing {

// Spicy is 2 and not 1, so a value taken from its place in the table instead of its number would
// show up in the tests.
enum class Flavour { Plain = 0, Spicy = 2 };
inline const EnumTable& describeEnum(Flavour) {
  static const EnumTable table{{"Plain", 0}, {"Spicy", 2}};
  return table;
}

class Probe : public Component {
  TW_COMPONENT(Probe)
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  glm::vec2 size{0};
  glm::vec3 offset{0};
  Color tint;
  Flavour flavour = Flavour::Plain;
  Ref<GameObject> target;
  Ref<Probe> peer;
  std::vector<int> numbers;
  std::vector<Ref<GameObject>> spots;
  // Left out of describe(), so content has no field for it; within this class it turns true
  // through Awake alone.
  bool woke = false;

  void Awake() override { woke = true; }
  void checkContent(std::vector<std::string>& problems) const override {
    if (label == "needs-child" && !gameObject().findChild("Required"))
      problems.push_back("no child \"Required\"");
  }

  template <class R>
  static void describe(R& r) {
    // The problem line for an unknown field lists the known ones in this order, starting with flag
    // and count; a field missing here is unknown to content.
    r.field("flag", &Probe::flag)
        .field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("label", &Probe::label)
        .field("size", &Probe::size)
        .field("offset", &Probe::offset)
        .field("tint", &Probe::tint)
        .field("flavour", &Probe::flavour)
        .field("target", &Probe::target)
        .field("peer", &Probe::peer)
        .field("numbers", &Probe::numbers)
        .field("spots", &Probe::spots);
  }
};

inline void registerSceneTestComponents() { registerComponent<Probe>(); }

}  // namespace tw::testing
