// The selection highlight of a row of buttons and the index it hands the HUD.
#include "game/shell/item_button.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_image.h"
#include "engine/world/world.h"
#include "game/shell/ui_manager.h"

namespace tw {
namespace {

// Each test builds rows of buttons in its own World, calls Select on one of them and compares the
// enabled flags of the images with the expected highlight. Row hangs its buttons under one row
// object and fills both lists in the same order, so images[i] and items[i] sit on the same button.
// The lists hold plain pointers to components made in the World, so a Row is of use only while
// that World lives.
struct Row {
  explicit Row(World& world, int buttons) {
    GameObject& row = world.createObject("Row");
    for (int i = 0; i < buttons; ++i) {
      GameObject& button = world.createObject("Item" + std::to_string(i), &row);
      images.push_back(&button.addComponent<UiImage>());
      items.push_back(&button.addComponent<ItemButton>());
    }
  }
  std::vector<bool> highlighted() const {
    std::vector<bool> out;
    for (const UiImage* image : images) out.push_back(image->enabled());
    return out;
  }
  std::vector<UiImage*> images;
  std::vector<ItemButton*> items;
};

TEST(ItemButton, SelectingLeavesExactlyThatButtonHighlightedWhateverWasBefore) {
  const std::vector<std::vector<bool>> before = {{false, false, false, false},
                                                 {true, true, true, true},
                                                 {true, false, false, false},
                                                 {false, false, true, false},
                                                 {false, true, false, true}};
  for (const auto& start : before) {
    for (int chosen = 0; chosen < 4; ++chosen) {
      World world;
      UiManager& hud = world.createObject("Hud").addComponent<UiManager>();
      Row row(world, 4);
      for (int i = 0; i < 4; ++i) row.images[i]->setEnabled(start[i]);
      // The index passed differs from the position in the row: for chosen 2 the HUD must hold 12
      // while images[2] is lit, so mixing up the two fails.
      row.items[chosen]->Select(10 + chosen);
      std::vector<bool> expected(4, false);
      expected[chosen] = true;
      EXPECT_EQ(row.highlighted(), expected) << "chosen " << chosen;
      EXPECT_EQ(hud.itemIndex, 10 + chosen);
    }
  }
}

TEST(ItemButton, OnlyTheButtonsOwnRowIsTouched) {
  World world;
  Row first(world, 2);
  Row second(world, 2);
  // Gives the second row the opposite pattern to the one expected of the first, so a Select that
  // reached across rows would show.
  second.images[0]->setEnabled(false);
  first.items[0]->Select(0);
  EXPECT_EQ(first.highlighted(), (std::vector<bool>{true, false}));
  EXPECT_EQ(second.highlighted(), (std::vector<bool>{false, true}));
}

TEST(ItemButton, WithoutAHudTheHighlightStillMoves) {
  World world;
  Row row(world, 3);
  row.items[2]->Select(2);
  EXPECT_EQ(row.highlighted(), (std::vector<bool>{false, false, true}));
  // The pointer is static and shared by all tests, so a HUD from an earlier test's World must not
  // linger here.
  EXPECT_EQ(UiManager::instance, nullptr);
}

}  // namespace
}  // namespace tw
