// A laying hen of the egg farm. Alive, it lays an egg every 7 - speed seconds; the egg jumps onto
// the conveyor and slides towards an egg box. Its level (1 to 3) sets the colour and price of its
// eggs and how long it lives (2 * level + 1 days, counted in real days from its birth); its speed
// level (0 to 4) how often it lays. Level, speed level and birth time are saved under the
// chicken's object key, so it keeps ageing while the game is closed.
//
// A chicken whose last day ends while the game runs dies at that moment: it stops laying, plays
// "Dead", hides its info, leaves the player's count of living chickens and shows its revival
// spot. Being alive is a state it enters and leaves once each way, so a revival never starts a
// second laying sequence and never counts the chicken twice.
//
// Depends on engine/anim (the "Idle" and "Dead" triggers), engine/visual (body materials, info
// labels), engine/tween (the laid egg's jump and slide), game/shell/ui_manager.h (CurrentTime),
// game/eggfarm/egg_player_controller.h (the chicken counters) and the egg and area classes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/reflect/reflect.h"
#include "engine/visual/mesh_renderer.h"
#include "engine/visual/world_label.h"
#include "engine/world/sequence.h"
#include "game/eggfarm/egg_block.h"
#include "game/eggfarm/egg_player_controller.h"

namespace tw {

class Chicken : public Component {
  TW_COMPONENT(Chicken)
 public:
  static constexpr int maxSpeed = 7;    // laying interval in seconds at speed level 0
  static constexpr int maxLevel = 3;    // highest level
  static constexpr int baseMaxAge = 3;  // days a level-1 chicken lives
  static constexpr int kMaxSpeedLevel = 4;
  static constexpr std::int64_t kSecondsPerDay = 86400;
  static constexpr int kDefaultUpgradePriceStep = 200;
  // Keeps the dearest step, speed level 4 (5 steps), well inside an int.
  static constexpr int kMaxUpgradePriceStep = 1'000'000;
  static constexpr const char* kLevelSuffix = "_level";
  static constexpr const char* kSpeedSuffix = "_speed";
  static constexpr const char* kBornSuffix = "_born";
  static constexpr const char* kIdleTrigger = "Idle";
  static constexpr const char* kDeadTrigger = "Dead";

  std::string dataKey;
  Ref<Animator> animator;
  Ref<MeshRenderer> skinMesh;
  std::string matWhite;   // body material, level 1
  std::string matYellow;  // body material, levels 2 and 3
  Ref<GameObject> crown;  // shown from level 3 on
  Ref<GameObject> upgradeTrigger;
  Ref<GameObject> revivalTrigger;
  Ref<GameObject> egg;      // hidden template with an Egg; every laid egg is a copy of it
  Ref<GameObject> eggDest;  // start of the conveyor, beside `egg`: where a laid egg lands
  Ref<GameObject> info;
  Ref<WorldLabel> ageText;
  Ref<WorldLabel> levelText;
  Ref<WorldLabel> speedText;
  bool flipDirectionZ = false;  // the conveyor runs towards negative local z
  Ref<EggBlock> block;
  Ref<EggPlayerController> playerController;
  int currSpeed = maxSpeed;  // the laying interval in seconds
  // What one upgrade step costs: level L -> L + 1 costs step x L, speed level S -> S + 1 step x
  // S + step. 200 for every hen that leaves it as it is; the later areas' hens set dearer steps,
  // so their upgrades come after the first farm's instead of all at one price.
  int upgradePriceStep = kDefaultUpgradePriceStep;

  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  // Ends the life of a chicken whose last day has just run out.
  void Update() override;

  int GetLevel() const;
  // The laying interval in seconds, 7 - speed level.
  int GetSpeed() const { return maxSpeed - speedLevel(); }
  // Day of life, from 1. A chicken not yet born is born now.
  int GetAge();
  int GetMaxAge() const { return 2 * GetLevel() + 1; }
  // True when the chicken is dead of old age.
  bool IsMaxAge() { return GetAge() >= GetMaxAge() + 1; }
  bool IsMaxLevel() const { return GetLevel() >= maxLevel; }
  bool IsMaxSpeed() const { return speedLevel() >= kMaxSpeedLevel; }
  int GetUpgradePriceForLevel() const;
  int GetUpgradePriceForSpeed() const;
  int GetRevivalPrice() const { return 200 * GetLevel() + 100; }

  std::string GetAgeAsText();
  std::string GetLevelAsText(bool isNext) const;
  std::string GetSpeedAsText(bool isNext) const;

  void UpgradeLevel();
  void UpgradeSpeed();
  // Newborn again: age 1, laying, counted as living. Only a dead chicken is brought back; a
  // living one just starts its life anew.
  void Revival();
  // Shows the spot that applies now: the revival spot when dead, else the upgrade spot unless
  // the chicken is fully upgraded.
  void SettingTriggers();

  // Whether the chicken is in its living state (laying, counted by the player).
  bool isLiving() const { return living_; }
  // The first UTC second at which it is dead of old age, by its saved birth; 0 while it has not
  // been born. Read only: asking never gives birth.
  std::int64_t deathTime() const;

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("dataKey", &Chicken::dataKey)
        .field("animator", &Chicken::animator)
        .field("skinMesh", &Chicken::skinMesh)
        .field("matWhite", &Chicken::matWhite)
        .field("matYellow", &Chicken::matYellow)
        .field("crown", &Chicken::crown)
        .field("upgradeTrigger", &Chicken::upgradeTrigger)
        .field("revivalTrigger", &Chicken::revivalTrigger)
        .field("egg", &Chicken::egg)
        .field("eggDest", &Chicken::eggDest)
        .field("info", &Chicken::info)
        .field("ageText", &Chicken::ageText)
        .field("levelText", &Chicken::levelText)
        .field("speedText", &Chicken::speedText)
        .field("flipDirectionZ", &Chicken::flipDirectionZ)
        .field("block", &Chicken::block)
        .field("playerController", &Chicken::playerController)
        .field("currSpeed", &Chicken::currSpeed)
        .field("upgradePriceStep", &Chicken::upgradePriceStep)
        .method("UpgradeLevel", &Chicken::UpgradeLevel)
        .method("UpgradeSpeed", &Chicken::UpgradeSpeed)
        .method("Revival", &Chicken::Revival)
        .method("SettingTriggers", &Chicken::SettingTriggers);
  }

 private:
  int speedLevel() const;
  int priceStep() const;
  std::int64_t bornTime() const;
  std::int64_t now() const;
  // Enters the living or the dead state, whichever the age says, and shows it.
  void Load();
  void refreshDeathTime();
  void showInfoTexts();
  void showSkin();
  Task layEggs();
  void layEgg(float direction);

  bool living_ = false;
  SequenceHandle laying_;
  std::int64_t deathTime_ = 0;  // the first second at which the living chicken is dead
};

}  // namespace tw
