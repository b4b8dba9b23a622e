// A small coin-mining room for the tests: the business player (with the "Server" and "Document"
// templates on its carry holder), and on demand racks with their slots and coin pile, a
// manufacture with its output, document desks, and the sound manager, whose missing sounds show
// up as warnings ("Sound: Cash not found!") that a test can count. Time is stepped by hand.
#pragma once

#include <string>

#include "engine/platform/log.h"
#include "engine/visual/mesh_renderer.h"
#include "game/business/player_controller.h"
#include "game/mining/document_spawn.h"
#include "game/mining/manufacture.h"
#include "game/mining/register_mining.h"
#include "game/mining/server.h"
#include "game/mining/server_rack.h"
#include "game/shell/sound_haptic_manager.h"
#include "tests/game/business/business_fixture.h"

namespace tw::testing {

class MiningWorld : public BusinessWorld {
 public:
  MiningWorld() { registerMiningComponents(); }

  PlayerController& makeMiner() {
    PlayerController& p = makePlayer();
    GameObject* holder = character->findChild("Holder");
    for (const char* kind : {"Server", "Document"}) world.createObject(kind, holder).setActive(false);
    return p;
  }

  GameObject& area(const std::string& name) {
    if (GameObject* found = world.find(name)) return *found;
    GameObject& o = world.createObject(name);
    o.addComponent<Block>();
    return o;
  }

  // A rack at `position` in the area "Mining": `slots` hidden slots with a Server and its light,
  // a coin pile and its hidden template, the sign with its "UnlockTrigger" 2 m to the west and
  // the "RackTrigger" at the same place inside the machine. Bought unless `locked`.
  ServerRack& makeRack(const std::string& name, int slots, glm::vec3 position, bool locked = false) {
    GameObject& o = world.createObject(name, &area("Mining"));
    o.setActive(false);
    o.setPosition(position);
    ServerRack& rack = o.addComponent<ServerRack>();
    rack.holder = &world.createObject("Holder", &o);
    volume("UnlockTrigger", position + glm::vec3(-2, 1, 0), rack.holder.get(), glm::vec3(1));
    rack.rack = &world.createObject("Machine", &o);
    rack.rack->setActive(false);
    volume("RackTrigger", position + glm::vec3(-2, 1, 0), rack.rack.get(), glm::vec3(1));
    rack.server = &world.createObject("Slots", rack.rack.get());
    for (int i = 0; i < slots; ++i) {
      GameObject& slot = world.createObject("Slot" + std::to_string(i + 1), rack.server.get());
      slot.setActive(false);
      slot.setLocalPosition({0, 0.5f, static_cast<float>(i) * 0.5f});
      world.createObject("light", &slot).addComponent<MeshRenderer>();
      slot.addComponent<Server>();
    }
    rack.coin = &world.createObject("Coins", rack.rack.get());
    rack.coinPrefab = &world.createObject("Coin", rack.coin.get());
    rack.coinPrefab->setActive(false);
    rack.unlockPrice = 50;
    if (!locked) world.prefs().setInt("Mining " + name, 1);
    o.setActive(true);
    return rack;
  }

  // A manufacture at `position` in "Mining": sign with "UnlockTrigger", machine with its output
  // template and "ServerTrigger", 2 m to the west of it.
  Manufacture& makeManufacture(glm::vec3 position, int price, bool locked = false) {
    GameObject& o = world.createObject("Manufacture", &area("Mining"));
    o.setActive(false);
    o.setPosition(position);
    Manufacture& m = o.addComponent<Manufacture>();
    m.holder = &world.createObject("Holder", &o);
    volume("UnlockTrigger", position + glm::vec3(-2, 1, 0), m.holder.get(), glm::vec3(1));
    m.manufacture = &world.createObject("Machine", &o);
    m.manufacture->setActive(false);
    volume("ServerTrigger", position + glm::vec3(-2, 1, 0), m.manufacture.get(), glm::vec3(1));
    GameObject& output = world.createObject("Output", m.manufacture.get());
    m.serverPrefab = &world.createObject("Server", &output);
    m.serverPrefab->setActive(false);
    m.serverPrefab->setLocalPosition({0, 0, -0.5f});
    m.serverPrice = price;
    m.unlockPrice = 100;
    if (!locked) world.prefs().setInt("Mining Manufacture", 1);
    o.setActive(true);
    return m;
  }

  // A desk at `position` in "Office" with its document template, its bundle template and an
  // officer (for an officer desk), and its "DocumentTrigger" 2 m to the west.
  DocumentSpawn& makeDesk(const std::string& name, glm::vec3 position, bool producing,
                          int maxDocument = 100) {
    GameObject& o = world.createObject(name, &area("Office"));
    o.setActive(false);
    o.setPosition(position);
    DocumentSpawn& desk = o.addComponent<DocumentSpawn>();
    desk.autoSpawn = producing;
    desk.maxDocument = maxDocument;
    desk.documentPrefab = &world.createObject("Document", &o);
    desk.documentPrefab->setActive(false);
    desk.cashPrefab = &world.createObject("Bundle", &o);
    desk.cashPrefab->setActive(false);
    desk.cashPrefab->setLocalPosition({0, 1, 0.5f});
    if (!producing) {
      GameObject& officer = world.createObject("Officer", &o);
      auto& anim = officer.addComponent<Animator>();
      anim.controller = std::string(TW_SOURCE_DIR) + "/tests/game/business/content/animations/officer.json";
      desk.officerAnimator = &anim;
    }
    volume("DocumentTrigger", position + glm::vec3(-2, 1, 0), &o, glm::vec3(1));
    o.setActive(true);
    return desk;
  }

  void soundManager() { world.createObject("Sound").addComponent<SoundHapticManager>(); }

  static int sounds(const LogCapture& log, const std::string& name) {
    const std::string needle = "Sound: " + name + " not found";
    int n = 0;
    for (std::size_t at = log.text().find(needle); at != std::string::npos;
         at = log.text().find(needle, at + 1))
      ++n;
    return n;
  }

  static int shownSlots(const ServerRack& rack) {
    int n = 0;
    for (std::size_t i = 0; i < rack.server->childCount(); ++i)
      n += rack.server->child(i)->activeSelf() ? 1 : 0;
    return n;
  }
};

}  // namespace tw::testing
