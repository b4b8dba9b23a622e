// The farm's locks and hens by the words on their signs.
#include "autopilot/eggfarm/farm_names.h"

#include <algorithm>
#include <cctype>

#include "engine/visual/world_label.h"
#include "game/eggfarm/chicken.h"
#include "game/eggfarm/egg_block.h"
#include "game/shell/money_group.h"
#include "game/shell/object_lock.h"

namespace tw {

namespace {

// A label that names something, not a price: "$" and "600" say what it costs.
bool isName(const std::string& text) {
  return !text.empty() && text != "-" && std::any_of(text.begin(), text.end(), [](char c) {
    return std::isalpha(static_cast<unsigned char>(c));
  });
}

// The first naming label in the tree, shown or hidden, depth first; `named` picks objects by name.
std::string firstLabel(const GameObject& root, const char* named) {
  if (const WorldLabel* label = root.getComponent<WorldLabel>())
    if ((!named || root.name() == named) && isName(label->text)) return label->text;
  for (std::size_t i = 0; i < root.childCount(); ++i) {
    std::string found = firstLabel(*root.child(i), named);
    if (!found.empty()) return found;
  }
  return "";
}

// The area's sign ("EGG FARM", "FARM 2"), else its object's name.
std::string areaName(const GameObject& inside) {
  const EggBlock* block = inside.getComponentInParent<EggBlock>();
  if (!block) return "";
  const std::string sign = firstLabel(block->gameObject(), "Sign");
  return sign.empty() ? block->gameObject().name() : sign;
}

std::string joined(const std::string& what, const std::string& where) {
  return where.empty() ? what : what + ", " + where;
}

}  // namespace

std::string shownName(const ObjectLock& lock) {
  std::string sign = lock.lockObj ? firstLabel(*lock.lockObj, nullptr) : "";
  if (sign.empty()) sign = lock.gameObject().name();
  return joined(sign, areaName(lock.gameObject()));
}

std::string shownName(const Chicken& chicken) {
  const GameObject* row = chicken.gameObject().parent();
  return joined("hen of " + (row ? row->name() : chicken.gameObject().name()),
                areaName(chicken.gameObject()));
}

bool opensArea(const ObjectLock& lock) {
  return lock.blockObj && lock.blockObj->getComponentInChildren<MoneyGroup>(true);
}

}  // namespace tw
