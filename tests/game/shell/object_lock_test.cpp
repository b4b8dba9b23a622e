// Unlockable objects: what a start shows for the stored state, the unlock itself, IsUnlock.
#include "game/shell/object_lock.h"

#include <gtest/gtest.h>

#include "engine/visual/particle_effect.h"

#include "engine/store/pref_store.h"
#include "engine/tween/tweens.h"
#include "engine/world/world.h"
#include "game/shell/base_block.h"

namespace tw {
namespace {

// Sets stored preferences, wakes a lock with one frame and checks its price, its label and which
// of its parts are active. A lock keeps two values under its key: the unlocked mark under the key
// itself and the unpaid rest under the key plus "_remainPrice". Preferences must therefore be
// written before makeLock, which stands for a restart of the game. Later tests call Unlock
// directly and step on to see the burst and the shake, and the last one asks IsUnlock about bare
// objects without stepping the World.
constexpr double kFrame = 1.0 / 60;

class ObjectLockTest : public ::testing::Test {
 protected:
  // Pointers to objects the World owns; label stays null when the lock is made without one.
  struct Parts {
    ObjectLock* lock;
    GameObject* lockObj;
    GameObject* holderObj;
    GameObject* blockObj;
    WorldLabel* label;
  };

  // A lock "Gate" in the area "Yard" (or outside any area), woken by one frame.
  Parts makeLock(int editorPrice, bool withLabel = true, bool inArea = true) {
    // A null parent puts the gate outside any area, so its key is the bare name "Gate".
    GameObject* parent = nullptr;
    if (inArea) {
      parent = &world.createObject("Yard");
      parent->addComponent<BaseBlock>();
    }
    GameObject& gate = world.createObject("Gate", parent);
    Parts p{};
    p.lockObj = &world.createObject("Lock", &gate);
    p.holderObj = &world.createObject("Holder", &gate);
    p.blockObj = &world.createObject("Real", &gate);
    // Starts hidden, so a visible object afterwards means that the lock has opened.
    p.blockObj->setActive(false);
    // The fields are filled in after the component is added but before the step below, in which
    // the lock reads them.
    p.lock = &gate.addComponent<ObjectLock>();
    p.lock->lockObj = p.lockObj;
    p.lock->holderObj = p.holderObj;
    p.lock->blockObj = p.blockObj;
    p.lock->unlockPrice = editorPrice;
    if (withLabel) {
      GameObject& price = world.createObject("Price", p.holderObj);
      p.label = &price.addComponent<WorldLabel>();
      // A marker text: finding it unchanged later shows that the lock never wrote to the label.
      p.label->text = "content";
      p.lock->unlockText = p.label;
    }
    world.step(kFrame);
    return p;
  }

  World world;
};

TEST_F(ObjectLockTest, aFreshLockShowsItsEditorPriceAndStaysLocked) {
  Parts p = makeLock(1234);
  EXPECT_EQ(p.lock->dataKey, "Yard_Gate");
  EXPECT_EQ(p.lock->unlockPrice, 1234);
  // 1234 is shortened to thousands with the decimals cut to two, while unlockPrice keeps the exact
  // amount.
  EXPECT_EQ(p.label->text, "1.23K");
  EXPECT_FALSE(p.lock->IsUnlock());
  EXPECT_TRUE(p.lockObj->activeSelf());
  EXPECT_FALSE(p.blockObj->activeSelf());
}

TEST_F(ObjectLockTest, aPartlyPaidLockShowsItsRemainingPriceAfterARestart) {
  // 380 of the 500 are already paid, so the stored 120 takes the place of the editor price.
  world.prefs().setInt("Yard_Gate_remainPrice", 120);
  Parts p = makeLock(500);
  EXPECT_EQ(p.lock->unlockPrice, 120);
  EXPECT_EQ(p.label->text, "120");
}

struct StoredPriceCase {
  const char* name;
  std::int64_t stored;
  int price;  // 0: the lock opened at the start
};

void PrintTo(const StoredPriceCase& c, std::ostream* os) { *os << c.name; }

// Joins the lock fixture with a parameter, so makeLock can be used inside TEST_P.
class StoredPriceTest : public ObjectLockTest, public ::testing::WithParamInterface<StoredPriceCase> {};

// The stored 64-bit value has to be limited before it is narrowed to int. 501 becomes 500 and -1
// becomes 0, and a result of 0 opens the lock. Narrowing first would keep only the low 32 bits:
// 2^32 + 7 would turn into 7 and sell the lock for almost nothing.
TEST_P(StoredPriceTest, aStoredRemainingPriceIsReadBetweenZeroAndTheEditorPrice) {
  world.prefs().setInt("Yard_Gate_remainPrice", GetParam().stored);
  Parts p = makeLock(500);
  EXPECT_EQ(p.lock->unlockPrice, GetParam().price);
  EXPECT_EQ(p.lock->IsUnlock(), GetParam().price == 0);
  EXPECT_EQ(p.blockObj->activeSelf(), GetParam().price == 0);
}

// The case names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Stored, StoredPriceTest,
    ::testing::Values(StoredPriceCase{"largest_would_wrap_to_minus_one_and_open_free", INT64_MAX, 500},
                      StoredPriceCase{"two_to_the_32_would_wrap_to_zero", std::int64_t{1} << 32, 500},
                      StoredPriceCase{"two_to_the_32_plus_7_would_wrap_to_7", (std::int64_t{1} << 32) + 7,
                                      500},
                      StoredPriceCase{"one_above_the_editor_price", 501, 500},
                      StoredPriceCase{"the_editor_price", 500, 500}, StoredPriceCase{"one", 1, 1},
                      // Paid in full before the unlock was stored: it finishes, as before.
                      StoredPriceCase{"zero", 0, 0}, StoredPriceCase{"minus_one", -1, 0},
                      StoredPriceCase{"smallest", INT64_MIN, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectLockTest, aPartlyPaidLockWithoutAPriceLabelKeepsItsRemainingPriceToo) {
  // Otherwise a restart would ask for the full price again and the paid cash would be lost.
  world.prefs().setInt("Yard_Gate_remainPrice", 120);
  Parts p = makeLock(500, /*withLabel=*/false);
  EXPECT_EQ(p.lock->unlockPrice, 120);
}

TEST_F(ObjectLockTest, anUnlockedLockStaysUnlockedAfterARestartWithoutTheShake) {
  // The mark alone decides here; no remaining price is stored.
  world.prefs().setInt("Yard_Gate", 1);
  Parts p = makeLock(500);
  EXPECT_TRUE(p.lock->IsUnlock());
  EXPECT_FALSE(p.lockObj->activeSelf());
  EXPECT_FALSE(p.holderObj->activeSelf());
  EXPECT_TRUE(p.blockObj->activeSelf());
  // The shake belongs to the moment of unlocking; a restart shows the object at rest.
  EXPECT_FALSE(isTweening(*p.blockObj));
  EXPECT_EQ(p.label->text, "content");
}

TEST_F(ObjectLockTest, openingPlaysItsBurstWhileTheLocksOwnPartsGo) {
  auto burstOn = [&](Parts& p) {
    // Made as content makes it: its fields set before it first wakes.
    GameObject& burst = world.createObject("Burst", &p.lock->gameObject());
    burst.setActive(false);
    ParticleEffect& effect = burst.addComponent<ParticleEffect>();
    effect.playOnAwake = false;
    effect.burst = 20;
    burst.setActive(true);
    p.lock->unlockEffect = &effect;
    return &effect;
  };
  Parts open = makeLock(100);
  ParticleEffect* effect = burstOn(open);
  // A frame before the unlock shows that the effect does not start by itself, so the burst seen
  // later comes from Unlock.
  world.step(kFrame);
  EXPECT_FALSE(effect->isPlaying());
  open.lock->Unlock();
  world.step(kFrame);
  EXPECT_TRUE(effect->isPlaying());
  // The burst hangs under the gate itself, not under the lock visual or the holder, so hiding
  // those two leaves it active.
  EXPECT_GT(effect->liveCount(), 0) << "the burst is out, though the lock's parts are hidden";
  EXPECT_FALSE(open.holderObj->activeSelf());
}

TEST_F(ObjectLockTest, aLockPaidInFullButNotYetMarkedUnlocksAtTheNextStart) {
  // The last payment step stores 0 one wait before the unlock is stored; a game closed in
  // between would otherwise leave a lock that no payment can open.
  world.prefs().setInt("Yard_Gate_remainPrice", 0);
  Parts p = makeLock(500);
  EXPECT_TRUE(p.lock->IsUnlock());
  // The mark must be written as well, so that the next start finds the lock open without relying
  // on the price.
  EXPECT_EQ(world.prefs().getInt("Yard_Gate"), 1);
}

TEST_F(ObjectLockTest, aLockWithoutAPriceKeepsItsLabelAsTheContentHasIt) {
  // An editor price of 0 with nothing stored is not the same as a stored rest of 0: the first
  // stays locked, the second opens.
  Parts p = makeLock(0);
  EXPECT_EQ(p.label->text, "content");
  EXPECT_FALSE(p.lock->IsUnlock());
}

TEST_F(ObjectLockTest, unlockStoresTheStateRevealsTheObjectAndShakesIt) {
  Parts p = makeLock(10);
  p.lock->Unlock();
  // Checked before any step: the mark is stored within the call, so closing the game during the
  // shake does not lose the unlock.
  EXPECT_EQ(world.prefs().getInt("Yard_Gate"), 1);
  EXPECT_TRUE(p.lock->IsUnlock());
  EXPECT_FALSE(p.holderObj->activeSelf());
  EXPECT_TRUE(p.blockObj->activeSelf());
  EXPECT_TRUE(isTweening(*p.blockObj));
  // 31 frames are about 0.52 s, enough for the shake to end; the scale must then be exactly 1,
  // with nothing left over from the tween.
  for (int i = 0; i < 31; ++i) world.step(kFrame);
  EXPECT_FALSE(isTweening(*p.blockObj));
  EXPECT_EQ(p.blockObj->localScale(), glm::vec3(1.0f));
}

TEST_F(ObjectLockTest, aLockOutsideAnyAreaIsKeyedByItsOwnName) {
  // Without an area the mark has no prefix; a lock looking under "Yard_Gate" would miss it and
  // stay locked.
  world.prefs().setInt("Gate", 1);
  Parts p = makeLock(10, true, /*inArea=*/false);
  EXPECT_EQ(p.lock->dataKey, "Gate");
  EXPECT_TRUE(p.lock->IsUnlock());
}

// IsUnlock answers from active flags alone, so the objects are switched by hand and no preferences
// are involved.
TEST(ObjectLockIsUnlock, asksTheLockVisualFirstThenTheRealObject) {
  World world;
  GameObject& o = world.createObject("Gate");
  auto& lock = o.addComponent<ObjectLock>();
  EXPECT_FALSE(lock.IsUnlock());  // nothing to ask
  GameObject& real = world.createObject("Real");
  lock.blockObj = &real;
  // With no lock visual set, an active real object counts as unlocked.
  EXPECT_TRUE(lock.IsUnlock());
  real.setActive(false);
  EXPECT_FALSE(lock.IsUnlock());
  GameObject& visual = world.createObject("Lock");
  lock.lockObj = &visual;
  // Both objects are active now, so the two sources disagree and the result shows which one is
  // asked first.
  real.setActive(true);
  EXPECT_FALSE(lock.IsUnlock());  // the lock visual decides while it exists
  visual.setActive(false);
  EXPECT_TRUE(lock.IsUnlock());
}

}  // namespace
}  // namespace tw
