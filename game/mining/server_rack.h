// A server rack: a row of slots (the children of `server`, each holding a Server, hidden while
// empty) and a pile of mined coins beside it. While at least one server runs the rack adds one
// coin every 1.5 s, as long as fewer than `maxCoinPerServer` coins per installed server lie there;
// coins beyond that (after servers wore out) stay until taken. A server switches itself off 61 s
// after it was switched on (server.h), which frees its slot.
//
// Keys: its `dataKey` (paid_station.h) and `dataKey` + "_activedCount", the servers installed.
// After a restart that many servers run again, each for a fresh 61 s; a count above the slots
// runs as many as there are slots. Coins are not saved. The business player installs servers and
// takes coins at the rack's "RackTrigger" (mining_stations.cpp); `coinValue` is what one coin
// adds to its coin balance.
// Content: `holder`, `rack`, `server` (the slots), `coin` (parent of the pile), `coinPrefab`
// (hidden template), the labels. Depends on paid_station.h and stacked_placement.h.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/reflect/reflect.h"
#include "game/mining/paid_station.h"

namespace tw {

class ServerRack : public PaidStation {
  TW_COMPONENT(ServerRack)
 public:
  static constexpr std::string_view kRackTrigger = "RackTrigger";
  static constexpr std::string_view kActivedCountSuffix = "_activedCount";
  static constexpr double kMiningInterval = 1.5;
  static constexpr float kCoinRise = 0.085f;
  static constexpr float kCoinColumn = 0.32f;

  Ref<GameObject> coinPrefab;
  Ref<GameObject> rack;
  Ref<GameObject> server;
  Ref<GameObject> coin;
  Ref<WorldLabel> serverNumText;
  int activedCount = 0;
  std::vector<Ref<GameObject>> coinList;
  int maxCoinPerServer = 50;
  double coinValue = 0.00005;  // coins one mined coin is worth to the player

  void Start() override;
  void Update() override;

  int SlotCount() const;
  bool IsFull() const { return activedCount >= SlotCount(); }
  glm::vec3 GetLastPosition() const;
  void AddToLast();
  void RemoveOne();
  GameObject* GetLastCoin();
  Task Mine();

  std::string activedCountKey() const { return dataKey + std::string(kActivedCountSuffix); }
  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    PaidStation::describe(r);
    r.field("coinPrefab", &ServerRack::coinPrefab)
        .field("rack", &ServerRack::rack)
        .field("server", &ServerRack::server)
        .field("coin", &ServerRack::coin)
        .field("serverNumText", &ServerRack::serverNumText)
        .field("activedCount", &ServerRack::activedCount)
        .field("maxCoinPerServer", &ServerRack::maxCoinPerServer)
        .field("coinValue", &ServerRack::coinValue)
        .view("coinCount", &ServerRack::coinCountView)
        .method("AddToLast", &ServerRack::AddToLast)
        .method("RemoveOne", &ServerRack::RemoveOne);
  }

 protected:
  void showUnlocked() override;

 private:
  Json coinCountView() const { return static_cast<long long>(coinList.size()); }
  GameObject* slot(int index) const;
};

}  // namespace tw
