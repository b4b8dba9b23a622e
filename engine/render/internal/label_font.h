// The font of the labels in the world: a signed-distance atlas baked from a TrueType file with
// stb_truetype, so text stays sharp at any distance and gets its dark outline for free.
// Private to engine/render.
#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/internal/gl.h"

namespace tw::gl {

struct GlyphQuad {
  glm::vec2 min{0.0f};  // in line heights from the text's centre, x right, y up
  glm::vec2 max{0.0f};
  glm::vec2 uvMin{0.0f};
  glm::vec2 uvMax{0.0f};
};

class LabelFont {
 public:
  static constexpr int kAtlasSize = 1024;

  LabelFont() = default;
  LabelFont(const LabelFont&) = delete;
  LabelFont& operator=(const LabelFont&) = delete;
  ~LabelFont();

  // Bakes Latin-1 (what content labels use: prices, counts, names) and uploads the atlas.
  bool load(const std::filesystem::path& file, std::string& error);
  bool loaded() const { return texture_ != 0; }
  GLuint texture() const { return texture_; }
  // The distance field's width of one pixel of the baked size, for the shader's edge.
  float edgeSoftness() const { return 1.0f / static_cast<float>(kPadding); }

  // UTF-8 text, lines split at '\n', each line centred; the block is centred on (0, 0).
  void layout(std::string_view text, std::vector<GlyphQuad>& out) const;

 private:
  static constexpr int kPixelHeight = 40;
  static constexpr int kPadding = 6;

  struct Glyph {
    bool present = false;
    glm::vec2 offset{0.0f};  // bitmap top-left from the pen, pixels, y down
    glm::vec2 size{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    float advance = 0;
  };

  const Glyph& glyph(std::uint32_t codepoint) const;
  float lineWidth(const std::vector<std::uint32_t>& line) const;

  GLuint texture_ = 0;
  std::vector<Glyph> glyphs_;  // by Latin-1 code point
  float ascent_ = 0;
  float lineHeight_ = 1;
};

// Code points of UTF-8 text; invalid bytes read as '?'.
std::vector<std::uint32_t> decodeUtf8(std::string_view text);

}  // namespace tw::gl
