// What the hair salon's two close-up mini-games share: a control held down to make the parts of
// the job appear one by one (bubbles at the basin, hair pieces at the chair), a short pause once
// all are out, then the finish and, a second later, the close that hands the game back to the
// level: the main camera and the joystick come back and the player's current bed completes as
// the player's own service. HairWashing and HairCutting say which parts, which effects and which
// delayed close ("HideWashPanel", "HideCutPanel") are theirs.
//
// A mini-game station is used once: the object that closes is destroyed, so the salon shows a
// fresh copy of a hidden template for every customer (HairSpot). Only one emitting sequence runs
// at a time however often the control is pressed, and the parts appear by the time that really
// passed, not by frames: at 30 frames a second a frame may show two parts, so holding for a
// second shows as many as at 60. Depends on the business player, the HUD, the sound manager and
// the beds.
#pragma once

#include <limits>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/reflect/reflect.h"
#include "engine/visual/camera_view.h"
#include "engine/visual/particle_effect.h"

namespace tw {

class HairMiniGame : public Component {
 public:
  // One part appears every kStep seconds while held; once all are out the game finishes
  // kIdleWait later and closes kCloseDelay after that.
  static constexpr double kStep = 0.05;
  static constexpr double kIdleWait = 0.5;
  static constexpr double kCloseDelay = 1.0;

  Ref<CameraView> cam;
  Ref<Animator> handAni;

  // Whether every part is out and the finish has run; the station then ignores its control.
  bool isFinished() const { return finished_; }

 protected:
  // The parts still to appear, first first.
  virtual std::vector<Ref<GameObject>>& toAppear() = 0;
  // isWashing or isCutting.
  virtual bool& working() = 0;
  // The kind's own finish: its effect, what it hides.
  virtual void finishLook() = 0;
  // The name of the delayed close call.
  virtual std::string_view closeCall() const = 0;
  // Makes the parts ready to appear; a press can come before the station's first Start.
  virtual void prepare() {}

  // The control's press and release (Wash/Cut, StopWash/StopCut).
  void begin();
  void end();
  // The close: hides and destroys the station, gives the level back and completes the bed.
  void close();

 private:
  Task Emit();
  void appearNext();
  void finish(double finishAt);
  double now() const;

  SequenceHandle emit_;
  double nextDue_ = -std::numeric_limits<double>::infinity();
  bool finished_ = false;
};

}  // namespace tw
