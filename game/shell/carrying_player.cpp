// The shared player: start-up, the carry stack and its animation, movement and cloud puffs.
#include "game/shell/carrying_player.h"

#include "engine/store/pref_store.h"
#include "engine/world/world.h"
#include "game/shell/carry_holder.h"
#include "game/shell/sound_haptic_manager.h"
#include "game/shell/ui_manager.h"

namespace tw {

void CarryingPlayer::Start() {
  GameObject& self = gameObject();
  anim = self.getComponent<Animator>();
  if (!anim) anim = self.getComponentInChildren<Animator>(true);
  if (auto* holder = self.getComponentInChildren<CarryHolder>(true)) carryHolder = &holder->gameObject();
  cashAmount = storedCash();
  // Started only after the stored total has been read; the other way round, a save could write the
  // initial 0 over the player's cash.
  startSequence(AutoSaveAssets());
}

void CarryingPlayer::showFull() {
  if (!fullText) return;
  const int capacity = carryCapacity();
  // The size test comes before back(), which must not be called on an empty stack. With capacity
  // 4, three items leave the label blank and four show the text; a top item that no longer exists
  // also blanks it.
  const bool full = capacity > 0 && static_cast<int>(listCarry.size()) >= capacity && listCarry.back();
  fullText->setText(full ? kFullText : "");
  // Over the top item, wherever the stack has grown to.
  if (full) fullText->gameObject().setPosition(listCarry.back()->position() + glm::vec3(0, kFullTextRise, 0));
}

void CarryingPlayer::Update() {
  showFull();
  // The carry animation waits for the first tap; the stations do not.
  if (!UiManager::instance || !UiManager::instance->tapToStart) return;
  // animCarrying holds what the animator was last told, so the bool is set and the carry type
  // reset only when the stack changes between empty and not empty.
  if (listCarry.empty() && animCarrying) {
    animCarrying = false;
    resetCarryType();
    if (anim) anim->setBool("Carry", false);
  }
  if (!listCarry.empty() && !animCarrying) {
    animCarrying = true;
    if (anim) anim->setBool("Carry", true);
  }
}

void CarryingPlayer::OnMoveStart() {
  // A repeated start while already running must not fire the trigger again.
  if (running) return;
  running = true;
  if (anim) anim->setTrigger("Run");
  // One puff sequence at a time: a stop and a restart within one interval must not start a
  // second one beside the first, which is still waiting and goes on once running is set again.
  if (!world().scheduler().isRunning(cloudAni_)) cloudAni_ = startSequence(CloudAni());
}

void CarryingPlayer::OnMoveEnd() {
  running = false;
  if (anim) anim->setTrigger("Idle");
}

Task CarryingPlayer::CloudAni() {
  while (running) {
    // The wait comes first and running is not tested after it, so a stop still lets one last puff
    // out: stopping at 0.6 s gives puffs at about 0.25, 0.5 and 0.75 s.
    co_await wait(kCloudInterval);
    SpawnCloud();
  }
}

void CarryingPlayer::SpawnCloud() {
  if (clouds.empty()) return;
  // The empty check above keeps the upper bound from becoming -1.
  const int index = world().random().fromTo(0, static_cast<int>(clouds.size()) - 1);
  const Ref<GameObject>& cloud = clouds[static_cast<std::size_t>(index)];
  if (!cloud) return;
  GameObject& puff = world().instantiate(*cloud, cloudRoot.get());
  // Done once the puff has its parent, since the local scale depends on the parent's.
  matchWorldPlacement(puff, *cloud);
  puff.setActive(true);
  world().destroy(puff, 1.0);
}

GameObject* CarryingPlayer::carryTemplate(std::string_view kind) const {
  return carryHolder ? carryHolder->findChild(kind) : nullptr;
}

void CarryingPlayer::FinishDeliverObj() {
  if (GameObject* item = carryStack().pop()) world().destroy(*item);
}

void CarryingPlayer::matchWorldPlacement(GameObject& copy, const GameObject& original) {
  copy.setPosition(original.position());
  copy.setRotation(original.rotation());
  const glm::vec3 want = original.lossyScale();
  const glm::vec3 parent = copy.parent() ? copy.parent()->lossyScale() : glm::vec3(1.0f);
  // Divides out the parent's scale on each axis: a wanted 2 under a parent of 0.5 becomes 4. An
  // axis where the parent's scale is 0 keeps the wanted value, avoiding a division by zero.
  glm::vec3 local = want;
  for (int i = 0; i < 3; ++i)
    if (parent[i] != 0.0f) local[i] = want[i] / parent[i];
  copy.setLocalScale(local);
}

void CarryingPlayer::vibrate() const {
  if (SoundHapticManager::instance) SoundHapticManager::instance->Vibrate();
}

double CarryingPlayer::frameTime() const { return world().deltaTime(); }

void CarryingPlayer::checkContent(std::vector<std::string>& problems) const {
  const GameObject& self = gameObject();
  // Same search order as Start, so the parameters are checked on the animator the player will use.
  const Animator* animator = self.getComponent<Animator>();
  if (!animator) animator = self.getComponentInChildren<Animator>(true);
  if (!animator) {
    problems.push_back("no Animator on the character");
  } else {
    if (!animator->hasParameter("Carry", AnimParamKind::Bool))
      problems.push_back("the Animator has no bool parameter \"Carry\"");
    for (const char* trigger : {"Run", "Idle"})
      if (!animator->hasParameter(trigger, AnimParamKind::Trigger))
        problems.push_back(std::string("the Animator has no trigger \"") + trigger + "\"");
  }
  if (!self.getComponentInChildren<CarryHolder>(true)) problems.push_back("no child with a CarryHolder");
  checkLevelContent(problems);
}

}  // namespace tw
