// An egg of the egg farm: a laid egg sliding on a conveyor, a slot in a box or on a shelf, or an
// egg carried by a character. Its level (that of the chicken that laid it) sets its colour and
// its price. A sliding egg that runs into a box's intake volume ("EggBoxTrigger") jumps into the
// box and is counted there.
// Depends on engine/visual (MeshRenderer, material names), engine/tween, engine/physics and
// game/eggfarm/egg_box.h.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/reflect.h"
#include "engine/visual/mesh_renderer.h"

namespace tw {

class EggBox;

class Egg : public Component {
  TW_COMPONENT(Egg)
 public:
  // Indices into `colorMaterials`.
  enum class Color { White = 0, Orange = 1, Purple = 2 };

  static constexpr int kMaxPrice = 3;
  static constexpr const char* kIntakeTrigger = "EggBoxTrigger";
  static constexpr const char* kTriggerTag = "Trigger";

  int level = 1;
  std::vector<std::string> colorMaterials;  // material names, indexed by Color
  Ref<MeshRenderer> meshRenderer;

  // Cash units a customer pays for this egg.
  int GetPrice() const { return level < kMaxPrice ? level : kMaxPrice; }
  // None for a level of 0 or less, which keeps whatever material the egg has.
  static std::optional<Color> ColorForLevel(int eggLevel);

  void OnEnable() override;
  void OnTriggerEnter(Collider& other) override;
  void checkContent(std::vector<std::string>& problems) const override;

  // Marks a freshly laid egg on its way along the conveyor. Only such an egg is taken into a
  // box by an intake; slots, carried and flying eggs that pass one are left alone.
  void startSliding() { sliding_ = true; }
  bool isSliding() const { return sliding_; }
  // True once a box has taken this egg; later intakes leave it alone.
  bool isTakenByBox() const { return takenByBox_; }

  template <class R>
  static void describe(R& r) {
    r.field("level", &Egg::level)
        .field("colorMaterials", &Egg::colorMaterials)
        .field("meshRenderer", &Egg::meshRenderer);
  }

 private:
  void applyColor();
  void enterBox(EggBox& box);

  bool sliding_ = false;
  bool takenByBox_ = false;
};

// Shows a box's or shelf's egg slot as an egg of `level`. The level is set first: a slot takes
// its colour when it is shown.
void showEggSlot(GameObject* slot, int level);

}  // namespace tw
