// Baking the distance-field atlas and laying out label text.
#include "engine/render/internal/label_font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace tw::gl {

// Turns a TrueType file into a one-channel distance-field texture and text into quads that sample
// it. Loading must come first, with a GL context current: it fills a table of metrics and texture
// coordinates indexed by code point, which layout then only reads. Layout decodes the UTF-8,
// splits it into lines, measures each one and walks a pen along it, appending a quad per visible
// glyph. Metrics stay in baked pixels until layout divides them by the line height, so the quads
// come out in line heights.
std::vector<std::uint32_t> decodeUtf8(std::string_view text) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // A stray continuation byte, or a sequence cut off by the end of the text, costs one '?' and
    // one byte.
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
      out.push_back('?');
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. Bytes C3
    // A9 give 0x03, then 0x03 << 6 | 0x29 = 0xE9.
    std::uint32_t cp = length == 1 ? c : c & (0x7F >> length);
    bool ok = true;
    for (int k = 1; k < length; ++k) {
      const auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      if ((cc >> 6) != 0x2) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : '?');
    // After a bad continuation byte only the lead is skipped, so the bytes behind it are decoded
    // afresh and a valid character there survives.
    i += ok ? static_cast<std::size_t>(length) : 1;
  }
  return out;
}

LabelFont::~LabelFont() {
  if (texture_) glDeleteTextures(1, &texture_);
}

bool LabelFont::load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  // stbtt_fontinfo keeps pointing into this buffer, so it has to outlive the baking loop.
  const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
    error = file.string() + ": not a TrueType font";
    return false;
  }
  const float scale = stbtt_ScaleForPixelHeight(&info, kPixelHeight);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent) * scale;
  // The descent is negative, so subtracting it adds. The floor of 1 keeps layout's divisions away
  // from zero.
  lineHeight_ = std::max(1.0f, static_cast<float>(ascent - descent) * scale);

  std::vector<unsigned char> atlas(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
  glyphs_.assign(256, Glyph{});
  // Glyphs are packed in rows with an empty texel between them, so linear filtering doesn't pick
  // up a neighbour.
  int penX = 1, penY = 1, rowHeight = 0;
  for (std::uint32_t cp = 32; cp < 256; ++cp) {
    if (cp >= 127 && cp < 160) continue;  // control characters
    Glyph& g = glyphs_[cp];
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale;
    // Index 0 means the font lacks the character; it stays not present and is drawn as '?'.
    if (cp != ' ' && stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) == 0) continue;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The outline is stored as 128 and each pixel of distance changes it by 128 / 6, about 21.3,
    // so the field reaches 0 at the padding's outer edge, 6 pixels out.
    unsigned char* sdf = stbtt_GetCodepointSDF(&info, scale, static_cast<int>(cp), kPadding, 128,
                                               128.0f / kPadding, &w, &h, &xoff, &yoff);
    g.present = true;
    if (!sdf) continue;  // a space: an advance and nothing to draw
    if (penX + w + 1 > kAtlasSize) {
      penX = 1;
      penY += rowHeight + 1;
      rowHeight = 0;
    }
    // No room left below: the glyph falls back to '?' as well.
    if (penY + h + 1 > kAtlasSize) {
      stbtt_FreeSDF(sdf, nullptr);
      g.present = false;
      continue;
    }
    for (int y = 0; y < h; ++y) std::copy_n(sdf + y * w, w, atlas.begin() + (penY + y) * kAtlasSize + penX);
    stbtt_FreeSDF(sdf, nullptr);
    g.offset = {static_cast<float>(xoff), static_cast<float>(yoff)};
    g.size = {static_cast<float>(w), static_cast<float>(h)};
    g.uvMin = glm::vec2(penX, penY) / static_cast<float>(kAtlasSize);
    g.uvMax = glm::vec2(penX + w, penY + h) / static_cast<float>(kAtlasSize);
    penX += w + 1;
    rowHeight = std::max(rowHeight, h);
  }

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.data());
  // The default minifying filter needs mipmaps, and none are uploaded.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  return true;
}

// The table must not be empty, which layout checks before it asks.
const LabelFont::Glyph& LabelFont::glyph(std::uint32_t cp) const {
  if (cp < glyphs_.size() && glyphs_[cp].present) return glyphs_[cp];
  return glyphs_['?'];
}

float LabelFont::lineWidth(const std::vector<std::uint32_t>& line) const {
  float w = 0;
  for (std::uint32_t cp : line) w += glyph(cp).advance;
  return w;
}

void LabelFont::layout(std::string_view text, std::vector<GlyphQuad>& out) const {
  // Quads are appended to `out`; what it already holds stays.
  if (glyphs_.empty()) return;
  std::vector<std::vector<std::uint32_t>> lines(1);
  for (std::uint32_t cp : decodeUtf8(text)) {
    if (cp == '\n') {
      lines.emplace_back();
      continue;
    }
    if (cp == '\r') continue;
    lines.back().push_back(cp < 32 ? ' ' : cp);
  }
  const float blockHeight = static_cast<float>(lines.size());
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const float width = lineWidth(lines[li]);
    float penX = -width / 2;
    // The baseline of line li, in pixels below the block's top.
    const float baseline = static_cast<float>(li) * lineHeight_ + ascent_;
    for (std::uint32_t cp : lines[li]) {
      const Glyph& g = glyph(cp);
      if (g.size.x > 0) {
        // Pixels (y down from the block's top) to line heights (y up from the block's centre).
        const float left = (penX + g.offset.x) / lineHeight_;
        const float right = (penX + g.offset.x + g.size.x) / lineHeight_;
        // With an ascent of 32, a line height of 40 and an offset of -30, a single line's glyph
        // has its top at 0.5 - 2 / 40 = 0.45.
        const float top = blockHeight / 2 - (baseline + g.offset.y) / lineHeight_;
        const float bottom = blockHeight / 2 - (baseline + g.offset.y + g.size.y) / lineHeight_;
        // The atlas's rows run downwards, so the quad's bottom takes the larger v.
        out.push_back({{left, bottom}, {right, top}, {g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y}});
      }
      penX += g.advance;
    }
  }
}

}  // namespace tw::gl
