// The HUD's coin counter: shows the business player's free coins in "0.00000" every frame.
// Depends on engine/ui and the business player.
#pragma once

#include "engine/reflect/reflect.h"
#include "engine/ui/ui_text.h"

namespace tw {

class CoinBalanceText : public Component {
  TW_COMPONENT(CoinBalanceText)
 public:
  Ref<UiText> text;

  void Update() override;

  template <class R>
  static void describe(R& r) {
    r.field("text", &CoinBalanceText::text);
  }
};

}  // namespace tw
