// A server: its light, its blinking and its switching off after 61 s.
#include "game/mining/server.h"

#include "engine/world/world.h"
#include "game/mining/server_rack.h"

namespace tw {

void Server::Awake() {
  serverRack = gameObject().getComponentInParent<ServerRack>();
  if (GameObject* light = gameObject().findChild(kLightChild))
    lightStatus = light->getComponent<MeshRenderer>();
  if (lightStatus) lightStatus->color = kGreen;
}

void Server::OnEnable() {
  startSequence(Blink());
  invoke(kAutoRemove, kLifetime);
}

Task Server::Blink() {
  co_await wait(world().random().range(0.0f, kMaxFirstDelay));
  co_await wait(kBlinkHalf);
  while (true) {
    if (lightStatus) lightStatus->color = kGrey;
    co_await wait(kBlinkHalf);
    if (lightStatus) lightStatus->color = kGreen;
    co_await wait(kBlinkHalf);
  }
}

void Server::AutoRemove() {
  // A server switched off by other means meanwhile has already freed nothing: it is only counted
  // out when it was running.
  if (!gameObject().activeSelf()) return;
  gameObject().setActive(false);
  if (serverRack) serverRack->RemoveOne();
}

void Server::checkContent(std::vector<std::string>& problems) const {
  const GameObject* light = gameObject().findChild(kLightChild);
  if (!light || !light->getComponent<MeshRenderer>())
    problems.push_back("Server has no child \"light\" with a MeshRenderer");
}

}  // namespace tw
