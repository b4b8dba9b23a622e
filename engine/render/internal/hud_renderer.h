// The overlay drawn with Dear ImGui from the UI model: panels, images, buttons, texts and input
// fields where the model's layout puts them, then the virtual joystick, the simulated rewarded
// video and the pause screen on top. Clicks are the model's (DesktopInput); ImGui only draws
// and edits the text of input fields. Private to engine/render; runs between ImGui::NewFrame and
// ImGui::Render.
#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/counter_rise.h"

#include "engine/render/screen_veil.h"
#include "engine/ui/ui_rect.h"

struct ImFont;
struct ImDrawList;

namespace tw {
class DesktopInput;
class IconSet;
class UiText;
class GameObject;
class World;
}  // namespace tw

namespace tw::gl {

class HudRenderer {
 public:
  HudRenderer();
  ~HudRenderer();

  // Adds the HUD fonts to ImGui's atlas (before the backend builds its texture). Without the
  // TrueType files ImGui's built-in font stands in and `warning` says so.
  void loadFonts(const std::filesystem::path& contentRoot, std::string& warning);
  // The GL objects of its own, made and freed while the window's context is current.
  void initGl();
  void releaseGl();
  // `veil`: the screen's veil (screen_veil.h), already drawn into the world's colours: its own
  // fill is left out and what lies under it is drawn veiled.
  // `elements`: the overlay's elements in draw order (uiElementsInDrawOrder), which `veil`'s
  // index counts in.
  void build(World& world, DesktopInput& input, glm::vec2 screenSize,
             const std::vector<GameObject*>& elements, const std::optional<FoundVeil>& veil);

 private:
  void drawElements(const std::vector<GameObject*>& elements, DesktopInput& input, glm::vec2 screen,
                    const std::optional<FoundVeil>& veil);
  void drawInputFields(const std::vector<GameObject*>& elements, glm::vec2 screen, bool blocked);
  void drawJoystick(World& world);
  void drawVideo(World& world, DesktopInput& input, glm::vec2 screen);
  void drawPause(glm::vec2 screen);

  ImFont* bold_ = nullptr;
  ImFont* regular_ = nullptr;
  // Images whose sprite the icon set names draw that glyph of `icon_`, tinted by their colour.
  ImFont* icon_ = nullptr;
  std::unique_ptr<IconSet> icons_;
  std::vector<unsigned short> iconRanges_;  // the atlas reads them until it is built
  // The counters that show their rises, as last drawn; one left undrawn for a frame is dropped.
  struct SeenCounter {
    CounterRise rise;
    unsigned frame = 0;
  };
  std::unordered_map<const UiText*, SeenCounter> counters_;
  unsigned frame_ = 0;
  void drawCounter(ImDrawList* dl, const UiText& text, const ScreenRect& rect, float scale,
                   const ScreenVeil* veil);
};

}  // namespace tw::gl
