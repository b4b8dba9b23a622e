// What the bank, swap and staking panels share: the business player whose balances they move,
// their input field, the sounds, and saving. An exchange stores the coin balances and the cash
// total at once, together, so a restart can never find one side of it without the other.
// Depends on engine/ui, the business player and the sound manager.
#pragma once

#include <string>
#include <string_view>

#include "engine/reflect/reflect.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_text.h"

namespace tw {

class PlayerController;

class CoinPanel : public Component {
 public:
  static constexpr std::string_view kClickSound = "Click";
  static constexpr std::string_view kCashSound = "Cash";

  Ref<UiInputField> inputField;

 protected:
  static PlayerController* player();
  std::string inputText() const { return inputField ? inputField->text : std::string(); }
  void setInput(std::string text);
  static void play(std::string_view sound);
  // Stores the player's coin balances and cash total now.
  static void saveBalances(PlayerController& player);
  static void show(const Ref<UiText>& label, std::string text);
};

}  // namespace tw
