// The hair-cut chair's close-up mini-game: the hairstyle bought in the hair shop is shown, and,
// held down, its hair pieces appear one by one until the style is done. Finished, it plays
// `psPop` and closes itself a second later ("HideCutPanel").
//
// Content: the station object (hidden template; the salon shows a copy per customer) with its
// own camera `cam`, the cutting hand's Animator `handAni` (hidden until held), `psPop`, and
// `hairstyles`, one object per style whose children are its hidden hair pieces in order of
// appearance; and a held control (a UiButton whose onPress calls HairCutting.Cut and onRelease
// HairCutting.StopCut), best inside the station so each copy drives its own.
// Depends on hair_mini_game.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/business/hair_mini_game.h"

namespace tw {

class HairCutting : public HairMiniGame {
  TW_COMPONENT(HairCutting)
 public:
  static constexpr std::string_view kCloseCall = "HideCutPanel";

  Ref<ParticleEffect> psPop;
  std::vector<Ref<GameObject>> hairstyles;
  std::vector<Ref<GameObject>> hair;  // pieces still to appear
  bool isCutting = false;

  void Cut() { begin(); }
  void StopCut() { end(); }
  // Shows style `index`, hides the others and makes its pieces the ones to appear, in child
  // order; an index out of range hides every style and leaves nothing to cut.
  void SelectStyle(int index);
  void HideCutPanel() { close(); }

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("cam", &HairCutting::cam)
        .field("handAni", &HairCutting::handAni)
        .field("psPop", &HairCutting::psPop)
        .field("hairstyles", &HairCutting::hairstyles)
        .field("hair", &HairCutting::hair)
        .field("isCutting", &HairCutting::isCutting)
        .method("Cut", &HairCutting::Cut)
        .method("StopCut", &HairCutting::StopCut)
        .method("SelectStyle", &HairCutting::SelectStyle)
        .method("HideCutPanel", &HairCutting::HideCutPanel);
  }

 protected:
  std::vector<Ref<GameObject>>& toAppear() override { return hair; }
  bool& working() override { return isCutting; }
  void finishLook() override;
  std::string_view closeCall() const override { return kCloseCall; }
};

}  // namespace tw
