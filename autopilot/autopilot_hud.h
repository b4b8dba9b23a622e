// The autopilot's thumb on the overlay: taps, clicks and holds on buttons where they are drawn. A
// click lands only on a button that is shown, interactable and on top at its own middle, as a
// player's would; a button behind an open panel is out of reach.
// Depends on engine/ui (hit tests, clicks) and engine/control (taps).
#pragma once

#include <string_view>

namespace tw {

class GameObject;
class UiButton;
class World;

class HudHands {
 public:
  explicit HudHands(World& world) : world_(&world) {}

  void tap();
  // Whether a click at the button's middle would press it now.
  bool canClick(const UiButton* button) const;
  bool canClick(const GameObject* buttonObject) const;
  // Clicks at the button's middle; true when that pressed it.
  bool click(UiButton* button);
  bool click(GameObject* buttonObject);
  // Puts the thumb down on the button's middle and keeps it there (a press-and-hold control):
  // true when that began a hold, on the same terms as a click. `release` lifts it again.
  bool hold(UiButton* button);
  void release(UiButton* button);

  // The first button under `root` (itself included) with a click or press binding that calls
  // `method` of the component type `component`; when `target` is given, on that object. Null
  // when there is none.
  static UiButton* findBoundButton(const GameObject& root, std::string_view component,
                                   std::string_view method, const GameObject* target = nullptr);

 private:
  World* world_;
};

}  // namespace tw
