// The start-up scene's only object: loads the game scene (build index 1) as soon as it is active.
#pragma once

#include "engine/reflect/reflect.h"

namespace tw {

class MainMenu : public Component {
  TW_COMPONENT(MainMenu)
  static constexpr int kGameScene = 1;
  void Start() override;
};

}  // namespace tw
