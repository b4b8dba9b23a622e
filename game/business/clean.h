// A hotel room's cleaning station. It shows up when the room's bed has been slept in (the bed is
// then on the spawner's `roomsWaitingToClean` and the room's `cleanRoomTriger` is this station);
// the player standing on its "CleanTrigger" cleans the room, a count of 6 s that pauses when
// the player steps off and resumes where it stopped. A clean room pays 10 to 19, puts the bed
// back on the room's free beds and the station hides itself 3 s later.
//
// Its key is the area's name, a space, the station's name; K + "_progress" holds the cleaning's
// percentage. Content: the station object, saved hidden, is the room's `cleanRoomTriger`, with a
// volume "CleanTrigger" tagged "Trigger" below it; `progress` (the progress display) holding
// `progressText`; `bed`, the room's hotel bed. Depends on the business areas, beds, the spawner
// and the player.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/reflect.h"
#include "engine/visual/particle_effect.h"
#include "engine/visual/world_label.h"
#include "game/business/bed.h"
#include "game/business/service_progress.h"

namespace tw {

class Block;

class Clean : public Component {
  TW_COMPONENT(Clean)
 public:
  static constexpr std::string_view kCleanTrigger = "CleanTrigger";
  static constexpr std::string_view kAutoResetBed = "AutoResetBed";
  static constexpr std::string_view kHideTrigger = "HideTrigger";
  static constexpr double kStep = 0.06;  // one percent: 6 s in all
  static constexpr double kResetDelay = 2.0;
  static constexpr double kHideDelay = 3.0;
  static constexpr int kMinPay = 10;
  static constexpr int kMaxPay = 19;

  std::string dataKey;
  bool isMedicated = false;   // cleaned, and not hidden yet
  bool isMedicating = false;  // the cleaning runs
  Ref<GameObject> progress;
  Ref<WorldLabel> progressText;
  Ref<ParticleEffect> psMoney;
  Ref<Bed> bed;
  Ref<Block> block;
  int cleanings = 0;  // rooms cleaned since the level opened, for a run's report

  void Awake() override;
  void Start() override;

  // Starts or resumes the cleaning; nothing while the room's bed is not waiting for it.
  void StartMedicate();
  // Pauses the cleaning; its percentage is kept.
  void StopMedicate();
  void AutoResetBed();
  void HideTrigger();

  std::string progressKey() const;

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("dataKey", &Clean::dataKey)
        .field("isMedicated", &Clean::isMedicated)
        .field("isMedicating", &Clean::isMedicating)
        .field("progress", &Clean::progress)
        .field("progressText", &Clean::progressText)
        .field("psMoney", &Clean::psMoney)
        .field("bed", &Clean::bed)
        .view("cleanings", &Clean::cleanings)
        .method("StartMedicate", &Clean::StartMedicate)
        .method("StopMedicate", &Clean::StopMedicate)
        .method("AutoResetBed", &Clean::AutoResetBed)
        .method("HideTrigger", &Clean::HideTrigger);
  }

 private:
  void complete();
  bool roomWaits() const;

  ServiceProgress cleaning_;
};

}  // namespace tw
