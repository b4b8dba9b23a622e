// The manufacture: its lock state, the production loop and handing out the waiting server.
#include "game/mining/manufacture.h"

#include "engine/tween/tweens.h"
#include "engine/world/world.h"
#include "game/mining/stacked_placement.h"
#include "game/shell/ui_manager.h"

namespace tw {

void Manufacture::Start() {
  SERVER_PRICE = serverPrice;
  if (loadLockState()) showUnlocked();
}

void Manufacture::showUnlocked() {
  if (holder) holder->setActive(false);
  if (manufacture) manufacture->setActive(true);
  if (serverText) serverText->setText("$" + UiManager::FormatNumber(serverPrice));
  StartSpawnServer();
}

void Manufacture::StartSpawnServer() {
  // One loop only: a second would put two servers out at once.
  if (production_) return;
  production_ = startSequence(SpawnServers());
}

Task Manufacture::SpawnServers() {
  // A server sliding out is not in the list yet: counting it keeps the output to one.
  Ref<GameObject> sliding;
  while (true) {
    co_await wait(kProductionInterval);
    std::erase_if(serverList, [](const Ref<GameObject>& s) { return !s; });
    if (!serverList.empty() || sliding || !serverPrefab) continue;
    GameObject& server = world().instantiate(*serverPrefab, serverPrefab->parent());
    server.setLocalScale(serverPrefab->localScale());
    server.setLocalRotation(serverPrefab->localRotation());
    server.setLocalPosition(serverPrefab->localPosition());
    server.setActive(true);
    sliding = &server;
    Ref<Manufacture> self(this);
    Ref<GameObject> made(&server);
    moveLocalAxisTo(server, Axis::Z, kOutputZ, kSlideTime).onComplete([self, made] {
      if (self && made) self->serverList.push_back(made);
    });
    while (sliding && isTweening(*sliding)) co_await nextFrame();
    sliding = nullptr;
  }
}

GameObject* Manufacture::TakeServer() { return takeFromStack(serverList); }

void Manufacture::checkContent(std::vector<std::string>& problems) const {
  if (!serverPrefab) problems.push_back("Manufacture has no serverPrefab");
  if (!manufacture)
    problems.push_back("Manufacture has no manufacture (the machine)");
  else if (!manufacture->findChild(kServerTrigger))
    problems.push_back("the Manufacture's machine has no \"ServerTrigger\"");
  if (!holder)
    problems.push_back("Manufacture has no holder");
  else if (!holder->findChild(kUnlockTrigger))
    problems.push_back("the Manufacture's holder has no \"UnlockTrigger\"");
}

}  // namespace tw
