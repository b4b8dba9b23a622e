// The hiring panel of one area: shows the staff count and the price of the next hire, or the full
// label once the area has its most staff, and hires on the buy button. The first hire beyond the
// initial staff costs 500, each further one 500 more. Too little cash closes the panel. The
// area named "Immigration" hides the panel's upgrade button.
// Depends on engine/ui (UiText), the business areas (block.h) and the business player.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/reflect.h"
#include "engine/ui/ui_text.h"
#include "game/business/block.h"

namespace tw {

class UiWorker : public Component {
  TW_COMPONENT(UiWorker)
 public:
  static constexpr int kHirePriceStep = 500;
  static constexpr std::string_view kImmigrationArea = "Immigration";

  Ref<Block> block;
  Ref<UiText> textOfficeWorkerPrice;  // its parent is the price group
  Ref<UiText> textMaxOfficeWorker;    // shown once the area is full
  Ref<UiText> textNumberOfficeWorker;
  Ref<GameObject> btnUpgrade;
  int officeWorkerNum = 0;  // the staff count last read

  void OnEnable() override;

  void LoadOfficeWorkerUI();
  // The buy button.
  void AddOfficeWorker();
  // The price of the next hire with `hired` staff: (hired - initWorkers) x 500 + 500.
  static int HirePrice(int hired, int initWorkers);

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("block", &UiWorker::block)
        .field("textOfficeWorkerPrice", &UiWorker::textOfficeWorkerPrice)
        .field("textMaxOfficeWorker", &UiWorker::textMaxOfficeWorker)
        .field("textNumberOfficeWorker", &UiWorker::textNumberOfficeWorker)
        .field("btnUpgrade", &UiWorker::btnUpgrade)
        .field("officeWorkerNum", &UiWorker::officeWorkerNum)
        .method("LoadOfficeWorkerUI", &UiWorker::LoadOfficeWorkerUI)
        .method("AddOfficeWorker", &UiWorker::AddOfficeWorker);
  }
};

}  // namespace tw
