// Opening the salon's mini-games from the player's spot beside a basin or chair.
#include "game/business/hair_spot.h"

#include "engine/world/world.h"
#include "game/business/bed.h"
#include "game/business/hair_cutting.h"
#include "game/business/hair_shop.h"
#include "game/business/hair_shop_base.h"
#include "game/business/hair_washing.h"
#include "game/business/player_controller.h"
#include "game/business/shampoo_shop.h"
#include "game/shell/ui_manager.h"

namespace tw {

void HairSpot::Start() {
  if (!bed) bed = gameObject().getComponentInParent<Bed>();
  Update();
}

bool HairSpot::isWaiting() const {
  const Bed* b = bed.get();
  return b && b->isFull && !b->isMedicating && !b->isMedicated && !open_;
}

void HairSpot::Update() {
  GameObject* trigger = hairTrigger.get();
  if (!trigger) return;
  const bool waiting = isWaiting();
  if (trigger->activeSelf() != waiting) trigger->setActive(waiting);
}

bool HairSpot::Open(PlayerController& player) {
  if (!isWaiting() || !station || !shop) return false;
  const HairShopBase* seller = shop->getComponent<HairShopBase>();
  if (!seller || player.cashAmount < seller->GetItemPrice(0)) return false;
  // The template stays hidden and untouched; the copy is the one that closes and goes.
  GameObject& copy = world().instantiate(*station, station->parent());
  copy.setActive(false);
  if (HairWashing* washing = copy.getComponent<HairWashing>()) player.currHairWashing = washing;
  if (HairCutting* cutting = copy.getComponent<HairCutting>()) player.currHairCutting = cutting;
  open_ = &copy;
  player.currBed = bed;
  if (player.mainCamera) player.mainCamera->hide();
  if (UiManager::instance) UiManager::instance->SetJoystickVisible(false);
  // Shown afresh, so that it chooses its first item again.
  if (shop->activeSelf()) shop->setActive(false);
  shop->setActive(true);
  Update();
  return true;
}

void HairSpot::checkContent(std::vector<std::string>& problems) const {
  if (!hairTrigger) problems.push_back("no hairTrigger: the player has no spot to open the mini-game from");
  if (!station || (!station->getComponent<HairWashing>() && !station->getComponent<HairCutting>()))
    problems.push_back("station is not a HairWashing or HairCutting template");
  if (!shop || !shop->getComponent<HairShopBase>())
    problems.push_back("shop is not a ShampooShop or HairShop");
  if (!station || !shop) return;
  // The shampoo shop changes the player's wash, the hair shop its cut: a crossed pair would
  // charge for a choice that no mini-game shows.
  if (station->getComponent<HairWashing>() && !shop->getComponent<ShampooShop>())
    problems.push_back("a wash station needs the ShampooShop as its shop");
  if (station->getComponent<HairCutting>() && !shop->getComponent<HairShop>())
    problems.push_back("a cut station needs the HairShop as its shop");
}

}  // namespace tw
