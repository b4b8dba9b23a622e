// The rack: its lock state, its slots and their saved count, the mining loop and the coin pile.
#include "game/mining/server_rack.h"

#include <algorithm>
#include <climits>

#include "engine/store/pref_store.h"
#include "engine/world/world.h"
#include "game/mining/stacked_placement.h"

namespace tw {

void ServerRack::Start() {
  // loadLockState has to run first, because activedCountKey is built from the dataKey it sets. A
  // locked rack gets its showUnlocked call later, from Unlock.
  if (loadLockState()) showUnlocked();
  // Mining runs from the start either way: a locked rack has no servers and adds nothing.
  startSequence(Mine());
}

void ServerRack::showUnlocked() {
  if (holder) holder->setActive(false);
  if (rack) rack->setActive(true);
  // A saved count of 6 on a rack with 4 slots gives 4; the stored number stays 6 until AddToLast
  // or RemoveOne writes it again.
  activedCount = static_cast<int>(
      std::min<std::int64_t>(world().prefs().getIntIn(activedCountKey(), 0, INT_MAX, 0), SlotCount()));
  for (int i = 0; i < activedCount; ++i)
    if (GameObject* s = slot(i)) s->setActive(true);
}

void ServerRack::Update() {
  if (serverNumText) serverNumText->setText(std::to_string(activedCount) + "/" + std::to_string(SlotCount()));
}

int ServerRack::SlotCount() const { return server ? static_cast<int>(server->childCount()) : 0; }

GameObject* ServerRack::slot(int index) const {
  return server && index >= 0 && index < SlotCount() ? server->child(static_cast<std::size_t>(index))
                                                     : nullptr;
}

// The first hidden slot is also the one AddToLast switches on next. A full rack gives its first
// slot's position, a rack without slots its own.
glm::vec3 ServerRack::GetLastPosition() const {
  for (int i = 0; i < SlotCount(); ++i)
    if (!slot(i)->activeSelf()) return slot(i)->position();
  if (GameObject* first = slot(0)) return first->position();
  return gameObject().position();
}

void ServerRack::AddToLast() {
  // A rack without slots counts as full, so nothing is added there either.
  if (IsFull()) return;
  ++activedCount;
  world().prefs().setInt(activedCountKey(), activedCount);
  // Searches from the front instead of using activedCount as the index, since a worn-out server
  // can leave a gap between running ones.
  for (int i = 0; i < SlotCount(); ++i) {
    if (slot(i)->activeSelf()) continue;
    slot(i)->setActive(true);
    break;
  }
}

// Lowers the count only. Server::AutoRemove hides its own object before calling this, which keeps
// the count in step with the visible slots; another caller must hide the slot itself.
void ServerRack::RemoveOne() {
  activedCount = std::max(0, activedCount - 1);
  world().prefs().setInt(activedCountKey(), activedCount);
}

GameObject* ServerRack::GetLastCoin() { return takeFromStack(coinList); }

Task ServerRack::Mine() {
  while (true) {
    co_await wait(kMiningInterval);
    // Coins destroyed elsewhere leave null references. They are dropped first, or they would count
    // towards the limit and raise the next coin's place.
    std::erase_if(coinList, [](const Ref<GameObject>& c) { return !c; });
    if (!coinPrefab) continue;
    // Three servers at 50 coins each stop at 150. With no servers the limit is 0, so even an empty
    // pile gets nothing. The product is taken in long long so that it cannot overflow an int.
    if (static_cast<long long>(coinList.size()) >= static_cast<long long>(activedCount) * maxCoinPerServer)
      continue;
    // Two columns side by side, rising every second coin.
    placeOnStack(world(), *coinPrefab, coin ? coin.get() : &gameObject(), coinList, [](int n) {
      // For n = 5 the height is 2 * 0.085 = 0.17 and the column +0.32; n = 4 lies at the same
      // height at -0.32.
      return glm::vec3(0, static_cast<float>(n / 2) * kCoinRise, n % 2 == 0 ? -kCoinColumn : kCoinColumn);
    });
  }
}

void ServerRack::checkContent(std::vector<std::string>& problems) const {
  if (!coinPrefab) problems.push_back("ServerRack has no coinPrefab");
  if (!server) problems.push_back("ServerRack has no server (the parent of its slots)");
  if (!holder)
    problems.push_back("ServerRack has no holder");
  else if (!holder->findChild(kUnlockTrigger))
    problems.push_back("the ServerRack's holder has no \"UnlockTrigger\"");
  if (rack && !rack->findChild(kRackTrigger) && !gameObject().findChild(kRackTrigger))
    problems.push_back("the ServerRack has no \"RackTrigger\"");
}

}  // namespace tw
