// The hair-cut mini-game: its styles, their pieces and its finish.
#include "game/business/hair_cutting.h"

#include "engine/world/game_object.h"

namespace tw {

// Prepares and finishes a haircut: SelectStyle shows one style and refills `hair` with its
// children, the pieces toAppear hands out, and finishLook plays the closing effect.
void HairCutting::SelectStyle(int index) {
  hair.clear();
  for (std::size_t i = 0; i < hairstyles.size(); ++i) {
    GameObject* style = hairstyles[i].get();
    // An empty slot is skipped but still keeps its index.
    if (!style) continue;
    const bool chosen = static_cast<int>(i) == index;
    style->setActive(chosen);
    if (!chosen) continue;
    for (std::size_t c = 0; c < style->childCount(); ++c) hair.push_back(style->child(c));
  }
}

void HairCutting::finishLook() {
  if (psPop) psPop->play();
}

void HairCutting::checkContent(std::vector<std::string>& problems) const {
  if (hairstyles.empty()) problems.push_back("no hairstyles: there is nothing to cut");
}

}  // namespace tw
