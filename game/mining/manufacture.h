// The server manufacture: once bought it produces mining servers one at a time and keeps the
// finished one waiting at its output; the business player's "ServerTrigger" there buys it at
// `SERVER_PRICE` and carries it off (mining_stations.cpp), and a new one appears within a second
// and slides out in 0.75 s.
//
// Content: `holder` (the sign, with the "UnlockTrigger"), `manufacture` (the machine, hidden
// while locked), `serverPrefab` (a hidden template at the output), the labels. Bought like a
// lock (paid_station.h). Depends on the tween service and the business areas.
#pragma once

#include <string_view>
#include <vector>

#include "engine/reflect/reflect.h"
#include "game/mining/paid_station.h"

namespace tw {

class Manufacture : public PaidStation {
  TW_COMPONENT(Manufacture)
 public:
  static constexpr std::string_view kServerTrigger = "ServerTrigger";
  static constexpr double kProductionInterval = 1.0;
  static constexpr float kSlideTime = 0.75f;
  static constexpr float kOutputZ = 0.06f;  // local z the new server slides to

  int SERVER_PRICE = 0;
  Ref<GameObject> manufacture;
  Ref<GameObject> serverPrefab;
  std::vector<Ref<GameObject>> serverList;  // finished servers waiting; the carrier takes them
  int serverPrice = 0;
  Ref<WorldLabel> serverText;

  void Start() override;

  void StartSpawnServer();
  Task SpawnServers();
  // The waiting server, taken off the output; null when none has finished sliding out.
  GameObject* TakeServer();

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    PaidStation::describe(r);
    r.field("SERVER_PRICE", &Manufacture::SERVER_PRICE)
        .field("manufacture", &Manufacture::manufacture)
        .field("serverPrefab", &Manufacture::serverPrefab)
        .field("serverPrice", &Manufacture::serverPrice)
        .field("serverText", &Manufacture::serverText)
        .method("StartSpawnServer", &Manufacture::StartSpawnServer);
  }

 protected:
  void showUnlocked() override;

 private:
  SequenceHandle production_;
};

}  // namespace tw
