// The document desk: producing, the officer's conversion, the piles and the officer's flag.
#include "game/mining/document_spawn.h"

#include <algorithm>

#include "engine/tween/tweens.h"
#include "engine/world/world.h"
#include "game/business/block.h"
#include "game/mining/stacked_placement.h"

namespace tw {

namespace {
// Takes out entries whose object no longer exists, so that they do not reach placeOnStack().
void prune(std::vector<Ref<GameObject>>& pile) {
  std::erase_if(pile, [](const Ref<GameObject>& o) { return !o; });
}
}  // namespace

// The role's loop is chosen once, here; changing `autoSpawn` later does not switch the running
// loop.
void DocumentSpawn::Start() {
  block = gameObject().getComponentInParent<Block>();
  startSequence(autoSpawn ? Produce() : Process());
}

void DocumentSpawn::Update() {
  if (!officerAnimator) return;
  const bool waiting = documents() > 0;
  // The animator is written to only on a change; `isOfficerWorking` remembers the value last sent.
  if (waiting == isOfficerWorking) return;
  isOfficerWorking = waiting;
  officerAnimator->setBool(kWorkBool, waiting);
}

std::size_t DocumentSpawn::documents() const {
  return static_cast<std::size_t>(std::count_if(documentList.begin(), documentList.end(),
                                                [](const Ref<GameObject>& d) { return bool(d); }));
}

// The signed comparison makes a negative `maxDocument` mean a desk that is full even when empty.
bool DocumentSpawn::IsFull() const { return static_cast<long long>(documents()) >= maxDocument; }

void DocumentSpawn::AddToLast() {
  // A full desk is passed over quietly, so Produce() can call this on each round without checking.
  if (IsFull() || !documentPrefab) return;
  prune(documentList);
  placeOnStack(world(), *documentPrefab, &gameObject(), documentList,
               [](int n) { return glm::vec3(0, static_cast<float>(n) * kDocumentRise, 0); });
}

// Takes the document it returns off the pile, unlike GetLastPosition(), which only looks.
GameObject* DocumentSpawn::GetLast() { return takeFromStack(documentList); }

// The newest document that still exists, or the desk itself when there is none.
glm::vec3 DocumentSpawn::GetLastPosition() const {
  for (auto it = documentList.rbegin(); it != documentList.rend(); ++it)
    if (*it) return (*it)->position();
  return gameObject().position();
}

void DocumentSpawn::AddCashToLast() {
  if (!cashPrefab) return;
  prune(cashList);
  placeOnStack(world(), *cashPrefab, &gameObject(), cashList,
               [](int n) { return glm::vec3(0, static_cast<float>(n) * kCashRise, 0); });
}

GameObject* DocumentSpawn::GetLastCash() { return takeFromStack(cashList); }

Task DocumentSpawn::Produce() {
  while (true) {
    // Waiting comes first, so nothing is produced in the first 0.75 s.
    co_await wait(kProduceInterval);
    AddToLast();
  }
}

Task DocumentSpawn::Process() {
  while (true) {
    co_await wait(kOfficerInterval);
    // Off the list before it flies, so the player cannot pick it up and it no longer counts
    // towards the limit.
    GameObject* document = GetLast();
    if (!document) continue;
    scaleTo(*document, 0.5f, kThrowTime);
    const glm::vec3 target = cashPrefab ? cashPrefab->position() : gameObject().position();
    // The desk or the document can be gone before the jump ends, so the callback holds both as
    // Refs and tests them. A document lost in flight yields no bundle.
    Ref<DocumentSpawn> self(this);
    Ref<GameObject> thrown(document);
    jump(*document, target, kThrowPower, 1, kThrowTime).onComplete([self, thrown] {
      if (!thrown) return;
      thrown->setActive(false);
      if (self) self->AddCashToLast();
      thrown->world().destroy(*thrown);
    });
  }
}

void DocumentSpawn::checkContent(std::vector<std::string>& problems) const {
  if (!documentPrefab) problems.push_back("DocumentSpawn has no documentPrefab");
  if (!autoSpawn && !cashPrefab) problems.push_back("an officer DocumentSpawn has no cashPrefab");
  if (!gameObject().findChild(kDocumentTrigger))
    problems.push_back("DocumentSpawn has no \"DocumentTrigger\"");
}

}  // namespace tw
