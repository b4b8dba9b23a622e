// The hair-wash basin's close-up mini-game: held down, its bubbles appear one by one until all
// are out; the shampoo bought in the shampoo shop gives the bubbles still to come its material.
// Finished, it plays `psBubblePop`, hides the bubbles and closes itself a second later ("HideWashPanel").
//
// Content: the station object (hidden template; the salon shows a copy per customer) with its
// own camera `cam`, `bubbleRoot` whose children are the hidden bubbles in order of appearance
// (each with a MeshRenderer), the washing hand's Animator `handAni` (hidden until held),
// `psBubblePop`, `materials` (one material name per shampoo), and a held control (a UiButton
// whose onPress calls HairWashing.Wash and onRelease HairWashing.StopWash), best inside the
// station so each copy drives its own. Depends on hair_mini_game.h.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/business/hair_mini_game.h"

namespace tw {

class HairWashing : public HairMiniGame {
  TW_COMPONENT(HairWashing)
 public:
  static constexpr std::string_view kCloseCall = "HideWashPanel";

  Ref<GameObject> bubbleRoot;
  Ref<GameObject> shampooTubWater;  // part of the look; nothing here reads it
  Ref<ParticleEffect> psBubblePop;
  std::vector<std::string> materials;    // material names, one per shampoo
  std::vector<Ref<GameObject>> bubbles;  // still to appear
  bool isWashing = false;

  void Start() override;

  void Wash() { begin(); }
  void StopWash() { end(); }
  // Gives every bubble still to appear the material `materials[index]`; an index out of range
  // changes nothing.
  void SetMaterial(int index);
  void HideWashPanel() { close(); }

  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("cam", &HairWashing::cam)
        .field("bubbleRoot", &HairWashing::bubbleRoot)
        .field("handAni", &HairWashing::handAni)
        .field("shampooTubWater", &HairWashing::shampooTubWater)
        .field("psBubblePop", &HairWashing::psBubblePop)
        .field("materials", &HairWashing::materials)
        .field("bubbles", &HairWashing::bubbles)
        .field("isWashing", &HairWashing::isWashing)
        .method("Wash", &HairWashing::Wash)
        .method("StopWash", &HairWashing::StopWash)
        .method("SetMaterial", &HairWashing::SetMaterial)
        .method("HideWashPanel", &HairWashing::HideWashPanel);
  }

 protected:
  std::vector<Ref<GameObject>>& toAppear() override { return bubbles; }
  bool& working() override { return isWashing; }
  void finishLook() override;
  std::string_view closeCall() const override { return kCloseCall; }
  void prepare() override { loadBubbles(); }

 private:
  // Fills `bubbles` from bubbleRoot's children once: at start, or earlier when the shop gives
  // the copy its shampoo before the copy is first shown or the control is pressed before it.
  void loadBubbles();
  bool loaded_ = false;
};

}  // namespace tw
