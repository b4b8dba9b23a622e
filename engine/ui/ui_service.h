// The overlay as a whole: its screen size, its draw order and what a click at a point reaches.
//
// Draw order: the objects of the overlay in tree order, children after their parent, siblings
// sorted by their rect's `order` (stable, 0 without a rect); later draws on top. A click goes to
// the topmost raycast target under the point (a button, an input field, an image marked as a
// raycast target, a panel with a background) and from there to the nearest button among it and
// its parents. A target that belongs to no button, or to one that cannot be pressed, swallows
// the click: nothing behind an open panel is pressed through it.
// Depends on engine/world and the ui components.
#pragma once

#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "engine/ui/ui_rect.h"
#include "engine/world/world_service.h"

namespace tw {

class GameObject;
class UiButton;
class UiInputField;
class World;

// One per world; the desktop sets the window's size, headless runs keep 1280x720.
class UiService : public WorldService {
 public:
  glm::vec2 screenSize() const { return screenSize_; }
  void setScreenSize(glm::vec2 size) { screenSize_ = size; }

 private:
  glm::vec2 screenSize_ = kUiReferenceResolution;
};

// The world's overlay screen size: its UiService's, 1280x720 without one.
glm::vec2 uiScreenSize(const World& world);

// Every object of the overlay that is active in the hierarchy, in draw order.
std::vector<GameObject*> uiElementsInDrawOrder(const World& world);

// The topmost raycast target under `point` (screen pixels); null when none.
GameObject* uiHitTest(const World& world, glm::vec2 point);
// The button a click at `point` would press; null when the click reaches none.
UiButton* uiButtonAt(const World& world, glm::vec2 point);
// The input field a click at `point` would focus; null when none.
UiInputField* uiInputFieldAt(const World& world, glm::vec2 point);

// The desktop's click: presses the button at `point`; returns whether one was pressed.
bool uiClick(World& world, glm::vec2 point);
// Scripted runs: presses the button on the object at `path` ("Canvas/Shop/Buy"). A missing
// object or button is a developer warning; a button that cannot be pressed just returns false.
bool pressUiButton(World& world, std::string_view path);
// The button on the topmost shown full-screen panel ("tap to start"), if it can be pressed.
UiButton* shownFullScreenButton(const World& world);

}  // namespace tw
