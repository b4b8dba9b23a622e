// The overlay's icons: which glyph of the icon font each sprite name of the content draws.
//
// Images name sprites ("cash", "gear"); content/icons.json says which glyph of the icon font
// stands for each, so one name draws one picture on every panel, tinted by the image's colour.
// A sprite name the file does not list is a content problem the checker reports; the renderer
// draws such an image as its plain colour. Depends on engine/world (Json) and engine/ui.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world/type_info.h"

namespace tw {

class GameObject;

inline constexpr const char* kIconsFile = "icons.json";

// Everything wrong with an icons file, one line per problem.
class IconSetError : public std::runtime_error {
 public:
  explicit IconSetError(std::vector<std::string> problems);
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::vector<std::string> problems_;
};

class IconSet {
 public:
  // The glyph codes the font may hold: the Basic Multilingual Plane's private use area, where
  // icon fonts keep their pictures and no letter of a text lives.
  static constexpr char32_t kFirstCode = 0xE000;
  static constexpr char32_t kLastCode = 0xF8FF;

  // Reads `{"font": FILE, "icons": {"sprite": {"icon": NAME, "code": "F114"}, ...}}`. `display`
  // names the file in problems. Throws IconSetError listing every bad entry.
  static IconSet parse(const Json& doc, const std::string& display);
  // A missing file gives an empty set (every sprite then draws its plain colour).
  static IconSet load(const std::filesystem::path& file);
  static IconSet loadFromContent(const std::filesystem::path& contentRoot) {
    return load(contentRoot / kIconsFile);
  }

  std::optional<char32_t> find(std::string_view sprite) const;
  void add(std::string sprite, char32_t code) { codes_.insert_or_assign(std::move(sprite), code); }
  // The font file's name, looked for in the content's fonts folder and the system's font folders.
  const std::string& fontFile() const { return fontFile_; }
  // Every code in use, ascending, each once.
  std::vector<char32_t> codes() const;
  bool empty() const { return codes_.empty(); }

 private:
  std::string fontFile_;
  std::map<std::string, char32_t, std::less<>> codes_;
};

// The images under `root` whose sprite `icons` does not know, as "path: UiImage: ..." lines.
std::vector<std::string> unknownSprites(const GameObject& root, const IconSet& icons);

}  // namespace tw
