// Scenes built in code for the renderer's tests: a small sunny yard with a camera, a walking
// character on a joystick, a crate with a price label, and an overlay with a panel, a button
// and an input field at known places of the 1280 x 720 screen.
#pragma once

#include <string>
#include <vector>

#include "engine/control/character_mover.h"
#include "engine/input/virtual_joystick.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/visual/camera_view.h"
#include "engine/visual/material_library.h"
#include "engine/visual/mesh_renderer.h"
#include "engine/visual/world_label.h"
#include "engine/world/world.h"

namespace tw::testing {

// The panel's colour: nothing in the world has it.
inline constexpr Color kPanelColor{0.85f, 0.1f, 0.6f, 1};
// Places and sizes are in units of the 1280 x 720 screen, measured from its top left corner. The
// panel covers x 20 to 320 and y 20 to 100, the field x 500 to 740 and y 20 to 84, the button x
// 1000 to 1240 and y 600 to 690, so none overlaps another.
inline constexpr glm::vec2 kPanelTopLeft{20, 20};
inline constexpr glm::vec2 kPanelSize{300, 80};
inline constexpr glm::vec2 kButtonTopLeft{1000, 600};
inline constexpr glm::vec2 kButtonSize{240, 90};
inline constexpr glm::vec2 kFieldTopLeft{500, 20};
inline constexpr glm::vec2 kFieldSize{240, 64};

// Handles into a built scene. The pointers are null until buildYard fills them, and they own
// nothing: the objects belong to the world.
struct Yard {
  GameObject* player = nullptr;
  GameObject* crate = nullptr;
  GameObject* camera = nullptr;
  VirtualJoystick* stick = nullptr;
  UiButton* button = nullptr;
  UiInputField* field = nullptr;
  // What the button and the field reported, oldest first. Typing 7 into the field adds "value 7".
  std::vector<std::string> events;
};

// With anchor and pivot both zero, the offset is the distance from the parent's top left corner to
// the object's own, so the constants above can be used as they are.
inline UiRect& placeTopLeft(GameObject& object, glm::vec2 topLeft, glm::vec2 size) {
  UiRect& rect = object.addComponent<UiRect>();
  rect.anchor = {0, 0};
  rect.pivot = {0, 0};
  rect.offset = topLeft;
  rect.size = size;
  return rect;
}

// Position and scale are relative to the parent, or to the world when there is none.
inline MeshRenderer& addMesh(World& world, const char* name, MeshShape shape, glm::vec3 position,
                             glm::vec3 scale, Color color, GameObject* parent = nullptr) {
  GameObject& object = world.createObject(name, parent);
  object.setLocalPosition(position);
  object.setLocalScale(scale);
  MeshRenderer& r = object.addComponent<MeshRenderer>();
  r.mesh = shape;
  r.color = color;
  return r;
}

// The UI callbacks keep a reference to the yard, so it must stay alive and in place for as long as
// they can fire.
inline void buildYard(World& world, Yard& yard) {
  addMesh(world, "Ground", MeshShape::Plane, {0, 0, 0}, {2, 1, 2}, {0.52f, 0.79f, 0.35f, 1});
  yard.crate = &addMesh(world, "Crate", MeshShape::Box, {3, 0.5f, 2}, {1, 1, 1}, {0.72f, 0.48f, 0.27f, 1})
                    .gameObject();
  // A separate object at the crate's x and z, not its child: moving the crate leaves the label
  // behind.
  GameObject& price = world.createObject("Price");
  price.setPosition({3, 1.8f, 2});
  WorldLabel& label = price.addComponent<WorldLabel>();
  label.text = "$150";
  label.size = 0.8f;

  // The player's own position stays at ground level. Its body is a child raised by 0.6, which
  // follows when the mover moves the player.
  yard.player = &world.createObject("Player");
  addMesh(world, "Body", MeshShape::Capsule, {0, 0.6f, 0}, {0.6f, 0.45f, 0.5f}, {0.23f, 0.51f, 0.84f, 1},
          yard.player);
  GameObject& stickObject = world.createObject("Joystick");
  yard.stick = &stickObject.addComponent<VirtualJoystick>();
  CharacterMover& mover = yard.player->addComponent<CharacterMover>();
  mover.joystick = yard.stick;
  // The yard sets up no nav mesh to keep to.
  mover.keepOnNavMesh = false;

  yard.camera = &world.createObject("Camera");
  // As far up as back from the origin, so the view is pitched down by 45 degrees.
  yard.camera->setPosition({0, 10, -10});
  yard.camera->lookAt({0, 0, 0});
  yard.camera->addComponent<CameraView>().clearColor = {0.6f, 0.84f, 0.96f, 1};

  GameObject& canvas = world.createObject("Canvas");
  GameObject& panel = world.createObject("Panel", &canvas);
  placeTopLeft(panel, kPanelTopLeft, kPanelSize);
  panel.addComponent<UiPanel>().backgroundColor = kPanelColor;
  GameObject& cash = world.createObject("Cash", &panel);
  cash.addComponent<UiText>().text = "$1,250";

  GameObject& buttonObject = world.createObject("Button", &canvas);
  placeTopLeft(buttonObject, kButtonTopLeft, kButtonSize);
  buttonObject.addComponent<UiImage>().color = {1, 0.62f, 0.1f, 1};
  yard.button = &buttonObject.addComponent<UiButton>();
  yard.button->onClickCallbacks.push_back([&yard] { yard.events.push_back("click"); });
  world.createObject("Label", &buttonObject).addComponent<UiText>().text = "Upgrade";

  GameObject& fieldObject = world.createObject("Amount", &canvas);
  placeTopLeft(fieldObject, kFieldTopLeft, kFieldSize);
  yard.field = &fieldObject.addComponent<UiInputField>();
  yard.field->contentType = UiContentType::IntegerNumber;
  // The prefixes tell a change of the text from the end of editing, as both pass only the text.
  yard.field->valueChangedCallbacks.push_back(
      [&yard](const std::string& t) { yard.events.push_back("value " + t); });
  yard.field->endEditCallbacks.push_back(
      [&yard](const std::string& t) { yard.events.push_back("end " + t); });
}

}  // namespace tw::testing
