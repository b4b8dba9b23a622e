// A tree plot of a lumber yard. A plot passes through a fixed cycle: it is bought (planted) for
// cash, the sapling grows for 5 s, the grown tree stands on its area's `waitingTrees` until a
// cutter fells it (3.5 s, timed by the cutter), its logs then lie on the ground, listed on
// `waitingWoods`, until they are taken one by one, and 3 s after the last log is gone the plot
// is for sale again at the full price.
//
// Keys (K is the area's name, a space and the plot's name):
//   K                  1 while planted (growing, standing or felled), 0 while for sale
//   K + "_remainPrice"  cash still to pay for planting, default 5 x tree level
//   K + "_freestatus"   1 once a `firstFree` plot's free first planting has been granted
// Logs on the ground are not saved: a planted plot comes back as a standing tree.
//
// Content: `treeRoot` holds one model per tree level, each with the growing tree object as
// child 0 (its mesh, below it, has two materials that growing swaps) and the collider object as
// child 1, and an animator with the bool "Swing"; `treeLogRoot` holds one log pile per level,
// each with a child "logs" whose children are the single logs; `holderObj` (the sale sign, with
// `unlockText`), `blockObj`, `treeStump`, `psLeaf`, `aiCutTarget` and `aiWoodTarget`; below the
// plot the volumes "TreeTrigger", "CutDownTreeTrigger" and "WoodTrigger", tagged "Trigger".
// The area's "TreeLevel" picks the model; a level past the plot's models is read as its last.
// Depends on the business areas (block.h), the HUD's FormatNumber and the sound manager.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/reflect/reflect.h"
#include "engine/visual/particle_effect.h"
#include "engine/visual/world_label.h"
#include "game/business/area_upgrade_watcher.h"
#include "game/business/block.h"

namespace tw {

class Tree : public Component, public AreaUpgradeWatcher {
  TW_COMPONENT(Tree)
 public:
  static constexpr std::string_view kTreeTrigger = "TreeTrigger";
  static constexpr std::string_view kCutDownTreeTrigger = "CutDownTreeTrigger";
  static constexpr std::string_view kWoodTrigger = "WoodTrigger";
  static constexpr std::string_view kLogsChild = "logs";
  static constexpr std::string_view kSwing = "Swing";
  static constexpr std::string_view kRemainPriceSuffix = "_remainPrice";
  static constexpr std::string_view kFreeStatusSuffix = "_freestatus";
  static constexpr int basePrice = 5;
  static constexpr float kPlantedScale = 10.0f;
  static constexpr float kGrownScale = 50.0f;
  static constexpr float kGrowSeconds = 5.0f;
  static constexpr double kSwingInterval = 0.9;
  static constexpr double kSwingReset = 0.5;
  static constexpr double kResaleDelay = 3.0;

  std::string dataKey;
  Ref<GameObject> holderObj;
  Ref<GameObject> blockObj;
  int unlockPrice = 0;
  Ref<WorldLabel> unlockText;
  int treeLevel = 0;  // zero-based: the area's "TreeLevel" minus 1
  Ref<GameObject> treeRoot;
  Ref<GameObject> treeLogRoot;
  Ref<GameObject> treeStump;
  Ref<ParticleEffect> psLeaf;
  int treeLogRemain = 0;
  Ref<Animator> aniTree;
  Ref<GameObject> currLogs;
  Ref<Block> block;
  bool firstFree = false;
  Ref<GameObject> aiCutTarget;
  Ref<GameObject> aiWoodTarget;
  bool cutting = false;
  bool isAvailable = false;
  Ref<GameObject> treeObj;
  Ref<GameObject> colliderObj;

  void Start() override;

  void LoadTreeStatus(bool isPlant);
  void SetupTreeLevel();
  void PlantTree();
  int GetPrice() const { return basePrice * (treeLevel + 1); }
  bool IsMaxLevel() const { return treeLevel > 1; }
  void PlayCuttingEffect(bool isPlayer);
  void FinishCutting();
  void ResetTree();
  void ResetTreeSwingAni();
  Task LeafEffect(bool isPlayer);

  bool IsPlanted() const;
  std::string remainPriceKey() const { return dataKey + std::string(kRemainPriceSuffix); }
  std::string freeStatusKey() const { return dataKey + std::string(kFreeStatusSuffix); }
  // Tree levels the plot has a model and a log pile for (at least 1).
  int LevelCount() const;
  // Takes one log off the ground: the highest shown log is hidden, and the last one resets the
  // plot. False when none is left.
  bool TakeLog();

  int upgradeLimit(std::string_view key) const override;
  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("dataKey", &Tree::dataKey)
        .field("holderObj", &Tree::holderObj)
        .field("blockObj", &Tree::blockObj)
        .field("unlockPrice", &Tree::unlockPrice)
        .field("unlockText", &Tree::unlockText)
        .field("treeLevel", &Tree::treeLevel)
        .field("treeRoot", &Tree::treeRoot)
        .field("treeLogRoot", &Tree::treeLogRoot)
        .field("treeStump", &Tree::treeStump)
        .field("psLeaf", &Tree::psLeaf)
        .field("treeLogRemain", &Tree::treeLogRemain)
        .field("firstFree", &Tree::firstFree)
        .field("aiCutTarget", &Tree::aiCutTarget)
        .field("aiWoodTarget", &Tree::aiWoodTarget)
        .field("cutting", &Tree::cutting)
        .field("isAvailable", &Tree::isAvailable)
        .method("ResetTreeSwingAni", &Tree::ResetTreeSwingAni);
  }

 private:
  Task ShowForSaleLater();
  GameObject* levelModel() const;
  GameObject* logPile() const;
};

}  // namespace tw
