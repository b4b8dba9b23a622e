// The player's way into a hair-wash basin's or hair-cut chair's mini-game. Beside the bed stands
// the player's spot, a volume named "HairTrigger" that is shown while the bed holds a customer
// and nobody serves it. Standing on it 1.5 s opens the mini-game: the player's current bed is
// this bed, the main camera and the joystick are hidden, a fresh copy of the hidden mini-game
// template becomes the player's current wash or cut, and the shop that goes with it (shampoos
// for a wash, hairstyles for a cut) is shown. The shop's confirm then shows the copy; the copy
// closes and destroys itself when done and completes the bed, so the next customer gets a new
// copy and the salon goes on.
//
// A spot opens only while the player can afford the shop's first choice: a shop it could not
// pay would leave the player with neither camera nor joystick; a player without the cash is not
// stuck, as the bed's customer leaves after its patience and the desk's pay comes in. Content: on the bed or
// above the spot, with `hairTrigger` (the volume), `station` (the hidden HairWashing or HairCutting template)
// and `shop` (the ShampooShop's or HairShop's object, hidden); the bed is found among the parents when `bed`
// is empty. Depends on the beds, the mini-games, the shops and the player.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/reflect.h"

namespace tw {

class Bed;
class PlayerController;

class HairSpot : public Component {
  TW_COMPONENT(HairSpot)
 public:
  static constexpr std::string_view kHairTrigger = "HairTrigger";

  Ref<GameObject> hairTrigger;
  Ref<GameObject> station;
  Ref<GameObject> shop;
  Ref<Bed> bed;

  void Start() override;
  void Update() override;

  // Whether the bed holds a customer that nobody serves and no mini-game of this spot is open.
  bool isWaiting() const;
  // Opens the mini-game for `player`; false when the spot is not waiting, its content is
  // missing or the player cannot afford the shop's first choice.
  bool Open(PlayerController& player);

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("hairTrigger", &HairSpot::hairTrigger)
        .field("station", &HairSpot::station)
        .field("shop", &HairSpot::shop)
        .field("bed", &HairSpot::bed);
  }

 private:
  Ref<GameObject> open_;  // the mini-game copy in play; empty once it has destroyed itself
};

}  // namespace tw
