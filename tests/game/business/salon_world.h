// A small hair salon for the salon's tests: the business player with its HUD (a joystick and a
// hidden "move to play" panel) and the scene's main camera, and, made on demand, the hidden
// mini-game templates (a wash station with its bubbles, a cut station with its styles, each with
// its own camera, hand, effect and held control) and the two shops with their items.
// Time is stepped by hand.
#pragma once

#include <string>

#include "engine/input/virtual_joystick.h"
#include "engine/ui/ui_button.h"
#include "engine/visual/camera_view.h"
#include "engine/visual/mesh_renderer.h"
#include "engine/visual/particle_effect.h"
#include "game/business/hair_cutting.h"
#include "game/business/hair_shop.h"
#include "game/business/hair_washing.h"
#include "game/business/shampoo_shop.h"
#include "tests/game/business/business_fixture.h"

namespace tw::testing {

class SalonWorld : public BusinessWorld {
 public:
  static constexpr const char* kPlainMaterial = "Plain";

  // The main camera first, so that the player keeps it.
  PlayerController& makeSalonPlayer(int cash) {
    mainCam = &world.createObject("MainCamera").addComponent<CameraView>();
    PlayerController& p = makePlayer();
    GameObject& stick = world.createObject("Joystick", &hud->gameObject());
    hud->joystick = &stick.addComponent<VirtualJoystick>();
    GameObject& moveToPlay = world.createObject("MoveToPlay", &hud->gameObject());
    moveToPlay.setActive(false);
    hud->moveToPlayPanel = &moveToPlay;
    world.step(kFrame);  // the player's start reads the stored cash
    p.cashAmount = cash;
    player = &p;
    return p;
  }

  // The hidden wash template: `bubbleCount` hidden bubbles, materials "Pink", "Blue", "Green".
  HairWashing& washTemplate(int bubbleCount) {
    GameObject& o = world.createObject("WashStation");
    o.setActive(false);
    auto& cam = world.createObject("Cam", &o).addComponent<CameraView>();
    cam.depth = 1;
    GameObject& root = world.createObject("Bubbles", &o);
    for (int i = 0; i < bubbleCount; ++i) {
      GameObject& bubble = world.createObject("Bubble" + std::to_string(i), &root);
      bubble.addComponent<MeshRenderer>().material = kPlainMaterial;
      bubble.setActive(false);
    }
    GameObject& hand = world.createObject("Hand", &o);
    hand.setActive(false);
    auto& handAni = hand.addComponent<Animator>();
    auto& pop = world.createObject("Pop", &o).addComponent<ParticleEffect>();
    pop.playOnAwake = false;
    auto& w = o.addComponent<HairWashing>();
    w.cam = &cam;
    w.bubbleRoot = &root;
    w.handAni = &handAni;
    w.psBubblePop = &pop;
    w.materials = {"Pink", "Blue", "Green"};
    heldControl(o, "HairWashing", "Wash", "StopWash");
    return w;
  }

  // The hidden cut template: `styles` hidden styles "Style0"... with `pieces` hidden pieces each.
  HairCutting& cutTemplate(int styles, int pieces) {
    GameObject& o = world.createObject("CutStation");
    o.setActive(false);
    auto& cam = world.createObject("Cam", &o).addComponent<CameraView>();
    cam.depth = 1;
    GameObject& hand = world.createObject("Hand", &o);
    hand.setActive(false);
    auto& handAni = hand.addComponent<Animator>();
    auto& pop = world.createObject("Pop", &o).addComponent<ParticleEffect>();
    pop.playOnAwake = false;
    auto& c = o.addComponent<HairCutting>();
    for (int s = 0; s < styles; ++s) {
      GameObject& style = world.createObject("Style" + std::to_string(s), &o);
      style.setActive(false);
      for (int p = 0; p < pieces; ++p)
        world.createObject("Piece" + std::to_string(p), &style).setActive(false);
      c.hairstyles.push_back(&style);
    }
    c.cam = &cam;
    c.handAni = &handAni;
    c.psPop = &pop;
    heldControl(o, "HairCutting", "Cut", "StopCut");
    return c;
  }

  // A shop of type T under the HUD with `items` items "Item0"... each marked by a hidden
  // "active" child and a confirm button "Buy"; hidden, as a level keeps it until a spot opens it.
  template <class T>
  T& shop(const std::string& name, int items) {
    GameObject& o = world.createObject(name, &hud->gameObject());
    o.setActive(false);
    auto& s = o.addComponent<T>();
    for (int i = 0; i < items; ++i) {
      GameObject& item = world.createObject("Item" + std::to_string(i), &o);
      world.createObject("active", &item).setActive(false);
      s.items.push_back(&item);
    }
    world.createObject("Buy", &o).addComponent<UiButton>().onClick = {
        {&o, std::string(T::kTypeName), "Apply", {}}};
    return s;
  }

  // Which items' "active" marks are shown, as a text of 0s and 1s.
  static std::string marks(const HairShopBase& shop) {
    std::string out;
    for (const auto& item : shop.items) out += item->findChild("active")->activeSelf() ? '1' : '0';
    return out;
  }

  static int shownChildren(const GameObject& root) {
    int n = 0;
    for (std::size_t i = 0; i < root.childCount(); ++i) n += root.child(i)->activeSelf() ? 1 : 0;
    return n;
  }

  // A copy of the template, as the salon's spot makes one, made the player's current one and
  // shown.
  HairWashing& openWash(HairWashing& templ) {
    GameObject& copy = world.instantiate(templ.gameObject());
    auto& w = *copy.getComponent<HairWashing>();
    player->currHairWashing = &w;
    copy.setActive(true);
    return w;
  }
  HairCutting& openCut(HairCutting& templ, int style) {
    GameObject& copy = world.instantiate(templ.gameObject());
    auto& c = *copy.getComponent<HairCutting>();
    player->currHairCutting = &c;
    c.SelectStyle(style);
    copy.setActive(true);
    return c;
  }

  CameraView* mainCam = nullptr;
  PlayerController* player = nullptr;

 private:
  // The station's held control: a button inside it, so that each copy drives its own.
  void heldControl(GameObject& station, const std::string& type, const std::string& press,
                   const std::string& release) {
    GameObject& b = world.createObject("Control", &station);
    auto& button = b.addComponent<UiButton>();
    button.onPress = {{&station, type, press, {}}};
    button.onRelease = {{&station, type, release, {}}};
  }
};

}  // namespace tw::testing
