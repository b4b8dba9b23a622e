// The egg farm's kind of area: boxes, shelves, chickens and customer spots inside it take their
// save keys from its name, and its customers pay into its cash pile.
// Depends on game/shell/base_block.h and game/shell/money_group.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/reflect.h"
#include "game/shell/base_block.h"
#include "game/shell/money_group.h"

namespace tw {

class EggBlock : public BaseBlock {
  TW_COMPONENT(EggBlock)
 public:
  // Where the area's customers pay, crossing it on their way out.
  static constexpr const char* kPayTrigger = "PayTrigger";

  Ref<MoneyGroup> moneyGroup;

  // For the content checks of what lies inside an area: whether `root` or a descendant (shown
  // or not) is a trigger volume with that name and the tag "Trigger".
  static bool HasTriggerVolume(const GameObject& root, std::string_view name);

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    BaseBlock::describe(r);
    r.field("moneyGroup", &EggBlock::moneyGroup);
  }
};

}  // namespace tw
