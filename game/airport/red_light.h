// The alert sign: where the level needs the player now, as the spawner reports it (rooms to
// clean, a busy restaurant, customers waiting at the ticket counter), with the picture of that
// part and its count. Hidden while nothing needs the player.
//
// Content: `root` (the whole sign), `thumbList` (one picture per part, each named exactly as the
// part: "Hotel" for the rooms, the area object's name for the others), `text` (the count).
// Depends on the spawner.
#pragma once

#include <string>
#include <vector>

#include "engine/reflect/reflect.h"
#include "engine/ui/ui_text.h"

namespace tw {

class SpawnManager;

class RedLight : public Component {
  TW_COMPONENT(RedLight)
 public:
  Ref<GameObject> root;
  std::vector<Ref<GameObject>> thumbList;
  Ref<UiText> text;
  Ref<SpawnManager> spawner;

  void Start() override;
  void Update() override;
  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("root", &RedLight::root).field("thumbList", &RedLight::thumbList).field("text", &RedLight::text);
  }
};

}  // namespace tw
