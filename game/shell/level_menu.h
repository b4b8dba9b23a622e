// The level menu: a panel of the HUD that lists the build list's playable levels, one button per
// level, each time it is shown. The row of the level being played is marked and cannot be
// chosen; choosing another saves what the player has (the cash at once, through the carrying
// player's own save step; everything else is stored as it happens) and opens that level's scene.
//
// Content: the component sits on the panel object, which the HUD's menu button shows
// (`UiPanel.Show`) and its close button hides. `rowTemplate` is a hidden row under the object
// that holds the rows: a `UiButton` with a child "Label" (a `UiText`, given the level's title)
// and optionally a child "Current" (shown on the current level's row only). Each row is a copy of
// it named after its level, the first where the template stands and each next one `rowStep`
// reference pixels further. When the object holding the rows has a rect and the rows would run
// past its bottom, rows and steps are shrunk alike so that every level stays inside it. A row's press runs
// the template's own bindings (a click sound), then `Choose` with the row's level. Depends on engine/ui and
// the level catalog.
#pragma once

#include <string>
#include <vector>

#include "engine/reflect/reflect.h"

namespace tw {

class LevelMenu : public Component {
  TW_COMPONENT(LevelMenu)
 public:
  static constexpr std::string_view kLabelChild = "Label";
  static constexpr std::string_view kCurrentChild = "Current";

  Ref<GameObject> rowTemplate;
  glm::vec2 rowStep{0, 72};

  // Saves the player's cash, commits the store and opens the level's scene at the end of the
  // frame. A name that is not a playable level is a developer warning and changes nothing.
  void Choose(std::string level);

  void OnEnable() override;
  void checkContent(std::vector<std::string>& problems) const override;

  template <class R>
  static void describe(R& r) {
    r.field("rowTemplate", &LevelMenu::rowTemplate)
        .field("rowStep", &LevelMenu::rowStep)
        .method("Choose", &LevelMenu::Choose);
  }

 private:
  void removeRows();
  void addRows();
  // The share of their own height and step the rows keep so that `rows` of them fit.
  float rowFit(std::size_t rows) const;

  std::vector<Ref<GameObject>> rows_;
};

}  // namespace tw
