// An unlockable object: a locked thing with a price that the players pay into in steps from its
// payment spot. At 0 the lock and its price spot are hidden and the real object is revealed with
// a shake. Keys: the object key holds 1 once unlocked; object key + "_remainPrice" the price still
// to pay (written by the players after every payment step).
//
// The locked look (lock and payment spot shown, real object hidden) is the content's initial
// state; nothing here sets it. Depends on engine_core, engine_tween, engine_visual (the price
// label), the area (base_block.h) and the HUD's FormatNumber (ui_manager.h).
#pragma once

#include <string>

#include "engine/reflect/reflect.h"
#include "engine/visual/particle_effect.h"
#include "engine/visual/world_label.h"

namespace tw {

class ObjectLock : public Component {
  TW_COMPONENT(ObjectLock)
  std::string dataKey;
  Ref<GameObject> lockObj;    // the lock visual, shown while locked
  Ref<GameObject> holderObj;  // the payment spot with its price label, shown while locked
  Ref<GameObject> blockObj;   // the real object, revealed by the unlock
  int unlockPrice = 0;        // editor: the full price; from the first step on: what is left
  Ref<WorldLabel> unlockText;
  // Optional: a burst played where the lock was when it opens (outside the parts it hides).
  Ref<ParticleEffect> unlockEffect;

  void Start() override;

  void Unlock();
  bool IsUnlock() const;

  std::string remainPriceKey() const { return dataKey + "_remainPrice"; }

  template <class R>
  static void describe(R& r) {
    r.field("lockObj", &ObjectLock::lockObj)
        .field("holderObj", &ObjectLock::holderObj)
        .field("blockObj", &ObjectLock::blockObj)
        .field("unlockPrice", &ObjectLock::unlockPrice)
        .field("unlockText", &ObjectLock::unlockText)
        .field("unlockEffect", &ObjectLock::unlockEffect)
        .method("Unlock", &ObjectLock::Unlock);
  }

 private:
  void showUnlocked();
};

}  // namespace tw
