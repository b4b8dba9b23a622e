// Reading content/icons.json and finding the images whose sprite it does not list.
#include "engine/ui/icon_set.h"

#include <algorithm>
#include <fstream>
#include <set>

#include "engine/platform/log.h"
#include "engine/ui/ui_image.h"
#include "engine/world/game_object.h"

namespace tw {

namespace {

std::string joinLines(const std::vector<std::string>& lines) {
  std::string out;
  // The break goes in front of every line but the first, so the text has no trailing newline.
  for (const auto& l : lines) out += (out.empty() ? "" : "\n") + l;
  return out;
}

// "F114" (hex digits only) to a code inside the private use area.
std::optional<char32_t> readCode(const Json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string text = value.get<std::string>();
  // Six hex digits at most keep the value within 0xFFFFFF, so the sum below cannot overflow.
  // Leading zeros are accepted: "00F114" equals "F114".
  if (text.empty() || text.size() > 6) return std::nullopt;
  char32_t code = 0;
  for (char c : text) {
    // Stays -1 for any other character, so prefixes such as "0x" or "U+" are rejected.
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0) return std::nullopt;
    // "F114" builds up as 15, 241, 3857, 61716, which is 0xF114.
    code = code * 16 + static_cast<char32_t>(digit);
  }
  if (code < IconSet::kFirstCode || code > IconSet::kLastCode) return std::nullopt;
  return code;
}

void collectUnknown(const GameObject& object, const IconSet& icons, std::vector<std::string>& out) {
  // An image with an empty sprite is not reported. A sprite missing from the set is reported once
  // for each image that uses it, with the path of its object.
  for (const UiImage* image : object.getComponents<UiImage>())
    if (!image->sprite.empty() && !icons.find(image->sprite))
      out.push_back(object.path() + ": UiImage: sprite: \"" + image->sprite + "\" names no icon of " +
                    kIconsFile);
  // Parents come before their children, so the messages follow the order of the tree.
  for (std::size_t i = 0; i < object.childCount(); ++i) collectUnknown(*object.child(i), icons, out);
}

}  // namespace

// The base class is initialised first, so the lines are joined while `problems` still holds them;
// only then is the vector moved into the member.
IconSetError::IconSetError(std::vector<std::string> problems)
    : std::runtime_error(joinLines(problems)), problems_(std::move(problems)) {}

IconSet IconSet::parse(const Json& doc, const std::string& display) {
  // A wrong outer shape throws at once, as there are no entries to go through. Later problems are
  // collected, so one run reports all of them.
  if (!doc.is_object() || !doc.contains("icons") || !doc["icons"].is_object())
    throw IconSetError({display + ": expected an object with an \"icons\" object"});
  IconSet set;
  std::vector<std::string> problems;
  // The font is optional, but when present it must be a non-empty string.
  if (doc.contains("font")) {
    if (doc["font"].is_string() && !doc["font"].get<std::string>().empty())
      set.fontFile_ = doc["font"].get<std::string>();
    else
      problems.push_back(display + ": font: expected a file name");
  }
  for (const auto& [sprite, entry] : doc["icons"].items()) {
    const std::string label = display + ": icon \"" + sprite + "\"";
    if (sprite.empty()) {
      problems.push_back(display + ": an icon needs a sprite name");
      continue;
    }
    if (!entry.is_object() || !entry.contains("code")) {
      problems.push_back(label + ": expected an object with a \"code\"");
      continue;
    }
    const auto code = readCode(entry["code"]);
    if (!code) {
      problems.push_back(label + ": code: expected hex digits of a code from E000 to F8FF");
      continue;
    }
    set.codes_.emplace(sprite, *code);
  }
  // One bad entry rejects the whole document; a partly filled set is never returned.
  if (!problems.empty()) throw IconSetError(std::move(problems));
  return set;
}

IconSet IconSet::load(const std::filesystem::path& file) {
  const std::string display = file.generic_string();
  std::ifstream in(file);
  // A file that cannot be opened only logs a warning and gives an empty set, in which find() has
  // no match for any sprite. A file that opens but is malformed throws instead.
  if (!in) {
    logWarning(display + ": cannot be read; images draw their plain colours");
    return {};
  }
  Json doc;
  try {
    doc = Json::parse(in);
  } catch (const Json::parse_error& e) {
    // Rethrown as IconSetError, so callers handle bad syntax and bad content through one type.
    throw IconSetError({display + ": is not valid JSON: " + e.what()});
  }
  return parse(doc, display);
}

std::optional<char32_t> IconSet::find(std::string_view sprite) const {
  auto it = codes_.find(sprite);
  if (it == codes_.end()) return std::nullopt;
  return it->second;
}

std::vector<char32_t> IconSet::codes() const {
  // Several sprites may share a code. The set drops the repeats and sorts, so the result is
  // ascending and holds each code once.
  std::set<char32_t> unique;
  for (const auto& [sprite, code] : codes_) unique.insert(code);
  return {unique.begin(), unique.end()};
}

std::vector<std::string> unknownSprites(const GameObject& root, const IconSet& icons) {
  std::vector<std::string> out;
  // The walk includes the root itself, and an empty result means that no image names an unlisted
  // sprite.
  collectUnknown(root, icons, out);
  return out;
}

}  // namespace tw
