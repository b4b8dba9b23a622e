// The icon set: what content/icons.json may say, which sprite draws which glyph, and the images
// the checker reports because their sprite names no icon.
#include "engine/ui/icon_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/ui/ui_image.h"
#include "engine/world/world.h"

namespace tw {
namespace {

// Feeds small icon tables to the parser, from inline JSON and from a scratch directory, and checks
// the lookup from sprite name to code, the refusal of malformed entries and the report of images
// whose sprite has no icon. The malformed inputs form a parameterized table in which each row
// pairs a JSON text with a part of the expected error. The last test skips JSON: it fills a set
// with add and checks it against an object tree built by hand.
TEST(IconSet, ASpriteDrawsTheGlyphItsEntryNamesAndCodesAreListedOnceInOrder) {
  const IconSet icons = IconSet::parse(Json::parse(R"({"font": "icons.ttf", "icons": {
      "cash": {"icon": "cash", "code": "F114"},
      "gear": {"code": "f493"},
      "character_0": {"code": "F2E6"}, "character_1": {"code": "F2E6"}}})"),
                                       "icons.json");
  EXPECT_EQ(icons.fontFile(), "icons.ttf");
  EXPECT_EQ(icons.find("cash"), char32_t{0xF114});
  EXPECT_EQ(icons.find("gear"), char32_t{0xF493}) << "hex digits in either case";
  EXPECT_EQ(icons.find("Cash"), std::nullopt) << "sprite names are matched exactly";
  EXPECT_EQ(icons.find(""), std::nullopt);
  // Four entries give three codes: F2E6 is shared by character_0 and character_1 but listed once.
  // The order is by value, so F2E6 comes before F493 although gear is written earlier in the JSON.
  EXPECT_EQ(icons.codes(), (std::vector<char32_t>{0xF114, 0xF2E6, 0xF493}));
}

struct BadFile {
  // Becomes the suffix of the test name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  const char* json;
  // A part of the message, looked up with find, so a row need not spell out the whole text.
  const char* problem;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name on failure instead
// of the raw bytes of the struct.
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class IconSetBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(IconSetBadFile, IsRefusedNamingTheEntry) {
  try {
    IconSet::parse(Json::parse(GetParam().json), "icons.json");
    // Reached only when parse returns normally. An exception of an unrelated type is not caught
    // below and fails the test as well.
    FAIL() << "accepted";
  } catch (const IconSetError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().problem), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IconSetBadFile,
    ::testing::Values(
        BadFile{"not_an_object", R"([1])", "icons.json: expected an object with an \"icons\" object"},
        BadFile{"no_code", R"({"icons": {"cash": {"icon": "cash"}}})", "icon \"cash\": expected an object"},
        BadFile{"not_hex", R"({"icons": {"cash": {"code": "F11G"}}})", "icon \"cash\": code: expected hex"},
        BadFile{"a_number", R"({"icons": {"cash": {"code": 61716}}})", "icon \"cash\": code"},
        // A letter's code would draw from the icon font where the text's font was meant.
        BadFile{"outside_private_use", R"({"icons": {"a": {"code": "0041"}}})", "icon \"a\": code"},
        BadFile{"too_long", R"({"icons": {"a": {"code": "0000F114"}}})", "icon \"a\": code"},
        BadFile{"empty_font", R"({"font": "", "icons": {}})", "font: expected a file name"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IconSet, AMissingFileIsAnEmptySetAndABrokenOneIsRefused) {
  // The process id keeps test processes that run in parallel out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("tw_icons_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Must come before the first write: the directory exists but holds no icons file yet.
  EXPECT_TRUE(IconSet::loadFromContent(dir).empty());
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before it is read.
  std::ofstream(dir / kIconsFile) << "{\"icons\": ";
  // The text stops where a value must follow. That syntax error has to arrive as an IconSetError,
  // like the errors about single entries.
  EXPECT_THROW(IconSet::loadFromContent(dir), IconSetError);
  std::ofstream(dir / kIconsFile) << R"({"icons": {"cash": {"code": "F114"}}})";
  EXPECT_EQ(IconSet::loadFromContent(dir).find("cash"), char32_t{0xF114});
  std::filesystem::remove_all(dir);
}

TEST(IconSet, TheCheckerListsEveryImageWhoseSpriteNamesNoIconAndNoPlainOne) {
  World world;
  auto hud = std::make_unique<GameObject>(world, "HUD");
  auto add = [&](const char* name, const char* sprite) {
    auto child = std::make_unique<GameObject>(world, name);
    child->addComponent<UiImage>().sprite = sprite;
    hud->buildChild(std::move(child));
  };
  add("Cash", "cash");
  add("Plain", "");
  add("Typo", "cahs");
  add("Gear", "gear");
  // The tree is handed over to the world here, so the code below goes through the returned
  // reference and no longer through hud.
  GameObject& root = world.adopt(std::move(hud));
  IconSet icons;
  icons.add("cash", 0xF114);
  // The set knows only cash, so Typo and Gear are reported, in the order they were added and with
  // their path from the root.
  const std::vector<std::string> problems = unknownSprites(root, icons);
  EXPECT_EQ(problems,
            (std::vector<std::string>{"HUD/Typo: UiImage: sprite: \"cahs\" names no icon of icons.json",
                                      "HUD/Gear: UiImage: sprite: \"gear\" names no icon of icons.json"}));
}

}  // namespace
}  // namespace tw
