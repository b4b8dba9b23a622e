// What the players of every level share: the cash total and its saving, the carry stack on the
// character's carry holder, the carry animation, the run/idle reactions and cloud puffs, and the
// stations every level has (trigger-area swelling, cash piles, locks, bins and the stay timer of
// panel spots). A level's player derives from it, names its own carried kinds and single
// instance, and adds its own stations as rows of the station table when its module registers.
//
// Stations are trigger volumes: the player's object carries a body collider, and the volume's
// tag ("Trigger", "TriggerArea") and object name say what it is. A "Trigger" volume's name is
// looked up in the station table; leaving any station with an "Objs" child ends a pick-up there. Each station
// sequence has a busy flag, set when it starts and cleared when the character leaves the station; a sequence
// whose flag is cleared stops at its next step. Depends on engine_core, engine_physics, engine_tween,
// engine_anim, engine_store, the HUD (ui_manager.h), the sound manager (sound_haptic_manager.h) and the
// shell's piles and locks.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/reflect/reflect.h"
#include "engine/visual/world_label.h"
#include "game/kit/carry_stack.h"
#include "game/kit/station_table.h"

namespace tw {

class MoneyGroup;
class ObjectLock;

namespace station {
inline constexpr std::string_view kTriggerTag = "Trigger";
inline constexpr std::string_view kTriggerAreaTag = "TriggerArea";
inline constexpr std::string_view kMoneyTrigger = "MoneyTrigger";
inline constexpr std::string_view kObjectTrigger = "ObjectTrigger";
inline constexpr std::string_view kBinTrigger = "BinTrigger";
// The spot that opens a level's upgrade panel after a stay: a chicken's on the farm, an area's
// in a business level.
inline constexpr std::string_view kUIUpgradeTrigger = "UIUpgradeTrigger";
inline constexpr std::string_view kObjsChild = "Objs";
// The cash total, saved by the player within a second and by purchases at once.
inline constexpr std::string_view kTotalCashKey = "TotalCash";
}  // namespace station

class CarryingPlayer : public Component {
 public:
  // Seconds of stay on a lock's or panel's spot before it acts; the stay must exceed it.
  static constexpr double kStayToAct = 1.5;
  static constexpr double kCloudInterval = 0.25;

  int cashAmount = 0;
  std::vector<Ref<GameObject>> clouds;     // cloud-puff templates
  Ref<GameObject> cloudRoot;               // parent of spawned puffs
  Ref<GameObject> cashDest;                // point on the character that collected bills fly to
  Ref<GameObject> carryHolder;             // the child bearing the CarryHolder marker
  std::vector<Ref<GameObject>> listCarry;  // the carry stack; the top is the last element
  Ref<Animator> anim;
  // Optional: a label that reads "MAX" over the top of a full carry stack, and nothing otherwise.
  Ref<WorldLabel> fullText;
  bool isGetObjects = false;
  bool isDeliverObjects = false;
  bool isThrowObjects = false;
  bool isUnlockObj = false;
  bool isGetCashes = false;
  bool isUITrigger = false;
  bool running = false;
  bool animCarrying = false;
  double unlockObjTriggerStayTime = 0;
  double uiTriggerStayTime = 0;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& volume) override;
  void OnTriggerStay(Collider& volume) override;
  void OnTriggerExit(Collider& volume) override;
  void checkContent(std::vector<std::string>& problems) const override;

  virtual void OnMoveStart();
  virtual void OnMoveEnd();
  // How many items the stack holds when full; 0 for a level that shows no "MAX".
  virtual int carryCapacity() const { return 0; }
  static constexpr const char* kFullText = "MAX";
  // The text of the HUD's level counter; a level without one leaves the counter as it is.
  virtual std::optional<std::string> hudCounterText() const { return std::nullopt; }
  // Removes the top carried item and destroys it (a station that consumed it).
  void FinishDeliverObj();

  // Adds `amount` cash units one by one, 0.05 s apart, with a money sound on the first, third,
  // fifth... unit when `playSound`.
  Task GetCash(int amount, bool playSound);
  Task GetMoney(Ref<MoneyGroup> group);
  Task UnlockObject(Ref<ObjectLock> lock);
  Task ThrowObjects(Ref<GameObject> binHole);
  Task AutoSaveAssets();
  // The save step of AutoSaveAssets: stores the cash total when it differs from the stored one.
  void SaveAssets();
  Task CloudAni();
  void SpawnCloud();

  // The carried-item template named `kind` under the carry holder, or null.
  GameObject* carryTemplate(std::string_view kind) const;
  // The carry stack as --watch shows it (carriedItemsJson).
  Json listCarryView() const { return carriedItemsJson(listCarry); }

  // The stations of every level's players, by trigger name; filled as the modules register.
  static StationTable& stations();
  // Adds the shared stations (cash piles, locks, bins, upgrade spots) to the table.
  static void registerStations();

  template <class R>
  static void describe(R& r) {
    r.field("cashAmount", &CarryingPlayer::cashAmount)
        .field("clouds", &CarryingPlayer::clouds)
        .field("cloudRoot", &CarryingPlayer::cloudRoot)
        .field("cashDest", &CarryingPlayer::cashDest)
        .field("fullText", &CarryingPlayer::fullText)
        .view("listCarry", &CarryingPlayer::listCarryView)
        .method("OnMoveStart", &CarryingPlayer::OnMoveStart)
        .method("OnMoveEnd", &CarryingPlayer::OnMoveEnd)
        .method("FinishDeliverObj", &CarryingPlayer::FinishDeliverObj)
        .method("SpawnCloud", &CarryingPlayer::SpawnCloud);
  }

 protected:
  static constexpr float kFullTextRise = 0.7f;  // metres over the top item
  void showFull();
  // --- Hooks for what a level adds ------------------------------------------------------
  // Called by the carry animation on the first frame after the stack has emptied.
  virtual void resetCarryType() = 0;
  // Whether entering a bin throws the stack away (a carried person is never thrown).
  virtual bool canThrowCarried() const { return true; }
  // The character content's needs beyond the shared ones ("Egg" template...).
  virtual void checkLevelContent(std::vector<std::string>& /*problems*/) const {}
  // What a level's upgrade spot opens once the stay on it is long enough, and what leaving it
  // does besides ending the stay.
  virtual void openUpgradePanel(GameObject& /*volume*/) {}
  virtual void leaveUpgradeSpot(GameObject& /*volume*/) {}

 public:
  // --- Pieces for the levels' own stations (public: a level module adds its rows from outside
  // its player's class) -------------------------------------------------------------------
  // Counts a step of stay on a panel spot. Until the stay exceeds kStayToAct it fills the
  // spot's progress ring; in the step it does, it sets isUITrigger and returns true (once per
  // stay). A stay belongs to one spot: standing on another spot starts a new stay even when no
  // exit came from the first (a spot switched off under the player sends none, as when a
  // chicken dies and its revival spot takes the place of its upgrade spot).
  bool stayOnPanelSpot(GameObject& volume);
  // Leaving a panel spot: the next stay starts from 0 with an empty ring.
  void leavePanelSpot(GameObject& volume);
  // Leaving a payment spot (a lock's, or another level's paid station): it shrinks back and the
  // next payment needs a full stay again.
  void leaveLock(GameObject& volume);
  // Whether a stay of `seconds`, summed from physics steps, is past `threshold`: 75 steps of
  // 0.02 s are 1.5 s and do not exceed 1.5 s, whatever the rounding of the sum.
  static bool stayExceeds(double seconds, double threshold) { return seconds > threshold + 1e-9; }
  // Shows a HUD panel; one already open is shown again, so that it loads afresh.
  static void openPanel(GameObject* panel);

  // The carry stack over listCarry, with the default item step.
  CarryStack carryStack() { return CarryStack(listCarry); }
  // Puts `copy` where `original` is in the world: position, rotation and scale.
  static void matchWorldPlacement(GameObject& copy, const GameObject& original);

  void vibrate() const;
  double frameTime() const;
  void addCashUnit();

 private:
  Ref<GameObject> uiTriggerSpot_;  // the spot uiTriggerStayTime is counted for
  void enterMoneyPile(GameObject& volume);
  void enterBin(GameObject& volume);
  // "TotalCash" as the 32-bit total reads it.
  int storedCash() const;
  void stayOnLock(GameObject& volume);

  SequenceHandle cloudAni_;
};

}  // namespace tw
