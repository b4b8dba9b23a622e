// Drawing the overlay model with ImGui's draw lists, and its input fields with ImGui widgets.
#include "engine/render/internal/hud_renderer.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/device/device_services.h"
#include "engine/device/simulated_ad_service.h"
#include "engine/input/virtual_joystick.h"
#include "engine/render/ad_video_layout.h"
#include "engine/render/button_tint.h"
#include "engine/render/desktop_input.h"
#include "engine/render/font_files.h"
#include "engine/render/internal/flat_fill.h"
#include "engine/render/screen_veil.h"
#include "engine/ui/icon_set.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_service.h"
#include "engine/ui/ui_text.h"
#include "engine/world/world.h"

namespace tw::gl {

namespace {

// Sizes the atlas is baked at; drawn text is scaled from these.
constexpr float kBoldSize = 48;
constexpr float kRegularSize = 28;
constexpr float kIconSize = 96;

ImU32 color32(Color c, float alphaScale = 1) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a * alphaScale, 0.0f, 1.0f)));
}
ImVec2 vec(glm::vec2 v) { return {v.x, v.y}; }

// The weights add up to 1, so white gives 1 and black 0. drawText puts a shadow under colours
// above 0.5: the yellow {1, 0.78, 0.2} gives about 0.78 and gets one.
float luminance(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// One wrapped line. The pointers lead into the string given to wrapText, so that string must
// outlive the line and stay unchanged; `width` is in pixels at the size it was wrapped for.
struct TextLine {
  const char* begin;
  const char* end;
  float width;
};

bool isSpace(char c) { return c == ' '; }

// The width of the widest word of `text` at `size`.
float widestWord(ImFont* font, float size, const std::string& text) {
  float widest = 0;
  const char* p = text.c_str();
  const char* end = p + text.size();
  while (p < end) {
    while (p < end && (isSpace(*p) || *p == '\n')) ++p;
    const char* wordEnd = p;
    while (wordEnd < end && !isSpace(*wordEnd) && *wordEnd != '\n') ++wordEnd;
    if (wordEnd > p) widest = std::max(widest, font->CalcTextSizeA(size, FLT_MAX, 0, p, wordEnd).x);
    p = wordEnd;
  }
  return widest;
}

// Breaks `text` into lines that fit `width` at `size`; false when a word alone does not fit,
// whether it spills over or had to be cut ("VIBRAT" over "E" reads as two words).
bool wrapText(ImFont* font, float size, const std::string& text, float width, std::vector<TextLine>& lines) {
  lines.clear();
  bool fits = true;
  const float scale = size / font->FontSize;
  const char* s = text.c_str();
  const char* end = s + text.size();
  // `s` may equal `end`: an empty text, or one that ends in a newline, still gets an empty last
  // line. The inner loop runs at least once per paragraph, so blank lines take up height too.
  while (s <= end) {
    const char* paragraphEnd = std::find(s, end, '\n');
    const char* p = s;
    do {
      const char* lineEnd = font->CalcWordWrapPositionA(scale, p, paragraphEnd, std::max(width, 1.0f));
      // Moves on by at least one byte when not even a character fits, or the loop would not end.
      // An empty paragraph stays at its end and gives an empty line.
      if (lineEnd <= p) lineEnd = std::min(p + 1, paragraphEnd);
      // No space on either side of the break means that a word was cut here. Reading lineEnd[-1]
      // is in bounds because lineEnd lies past p whenever it is before paragraphEnd.
      if (lineEnd < paragraphEnd && !isSpace(*lineEnd) && !isSpace(lineEnd[-1])) fits = false;
      const float w = font->CalcTextSizeA(size, FLT_MAX, 0, p, lineEnd).x;
      if (w > width + 0.5f) fits = false;
      lines.push_back({p, lineEnd, w});
      p = lineEnd;
      while (p < paragraphEnd && *p == ' ') ++p;
    } while (p < paragraphEnd);
    if (paragraphEnd == end) break;
    s = paragraphEnd + 1;
  }
  return fits;
}

// `veil`: the screen's veil when the text lies under it (screen_veil.h), else null.
void drawText(ImDrawList* dl, ImFont* font, float size, const ScreenRect& rect, const std::string& text,
              UiTextAlignment align, Color color, const ScreenVeil* veil = nullptr) {
  if (text.empty() || size <= 0) return;
  // Shrinks text that would spill out of its rect, down to half its size, so a long price or
  // name stays whole and readable.
  std::vector<TextLine> lines;
  // Each round tries a size 10% smaller, with half of `size` as the floor: 40 goes 36, 32.4, 29.2,
  // 26.2, 23.6, 21.3, 20. Lines may overrun the height by a tenth, so two lines at 36 need a rect
  // at least 65.5 high.
  float s = size;
  while (true) {
    const bool fits = wrapText(font, s, text, rect.size.x, lines);
    if (fits && static_cast<float>(lines.size()) * s <= rect.size.y * 1.1f) break;
    if (s <= size * 0.5f) {
      // Still a word too wide at half size: smaller yet rather than cut in two.
      const float widest = widestWord(font, s, text);
      if (!fits && widest > rect.size.x && widest > 0) {
        // Width grows in step with size, so the ratio gives the size that fits, less 2% for
        // rounding. A word 200 wide at size 20 in a rect 150 wide gets 20 * 150 / 200 * 0.98 =
        // 14.7 and is then about 147 wide. The lines must be wrapped again, as they were measured
        // at the old size.
        s = std::max(1.0f, s * rect.size.x / widest * 0.98f);
        wrapText(font, s, text, rect.size.x, lines);
      }
      break;
    }
    s = std::max(size * 0.5f, s * 0.9f);
  }
  const float total = static_cast<float>(lines.size()) * s;
  // Centres the block of lines; when it is still too tall at the smallest size, it spills equally
  // above and below the rect.
  float y = rect.min.y + (rect.size.y - total) * 0.5f;
  const bool light = luminance(color) > 0.5f;
  for (const TextLine& line : lines) {
    float x = rect.min.x;
    if (align == UiTextAlignment::Center) x += (rect.size.x - line.width) * 0.5f;
    if (align == UiTextAlignment::Right) x += rect.size.x - line.width;
    // A soft drop shadow keeps light text readable over the bright world.
    if (light) {
      const float d = std::max(1.0f, s * 0.06f);
      const Color shadow{0, 0, 0, 0.35f};
      // The shadow's alpha is scaled by the text's own, so both fade together, as in the rising
      // "+N" of drawCounter.
      dl->AddText(font, s, ImVec2(x + d, y + d), color32(veil ? veil->over(shadow) : shadow, color.a),
                  line.begin, line.end);
    }
    dl->AddText(font, s, ImVec2(x, y), color32(veil ? veil->over(color) : color), line.begin, line.end);
    y += s;
  }
}

// Smaller fills are not worth the two extra draw calls of drawing them without the atlas.
constexpr float kFlatFillArea = 40000;  // px²

void fillRect(ImDrawList* dl, const ScreenRect& r, Color c, float rounding,
              const ScreenVeil* veil = nullptr) {
  if (r.size.x <= 0 || r.size.y <= 0 || c.a <= 0) return;
  if (veil) c = veil->over(c);
  // Corners can't be rounder than half the shorter side: a progress bar that has filled just 10
  // pixels is drawn with a rounding of 5 at most.
  rounding = std::min(rounding, 0.5f * std::min(r.size.x, r.size.y));
  // When fillRounded returns true the fill is done. Otherwise ImGui draws it, between flat_fill's
  // begin and end if it covers kFlatFillArea or more, such as 200 by 200; the two calls must stay
  // paired on the same list.
  if (rounding > 0 && flat_fill::fillRounded(dl, vec(r.min), vec(r.max()), rounding, color32(c))) return;
  const bool big = r.size.x * r.size.y >= kFlatFillArea;
  if (big) flat_fill::begin(dl);
  dl->AddRectFilled(vec(r.min), vec(r.max()), color32(c), rounding);
  if (big) flat_fill::end(dl);
}

ImFont* loadFont(FontWeight weight, float size, const std::filesystem::path& contentRoot) {
  const auto file = findFontFile(contentRoot, weight);
  if (!file) return nullptr;
  ImFontConfig config;
  config.OversampleH = 2;
  config.OversampleV = 1;
  // First and last code of each range, ended by 0: Latin-1 from the space on, and the ellipsis
  // alone. It is static because ImGui keeps the pointer and reads the ranges when the atlas is
  // built, after this function has returned.
  static const ImWchar kLatin1[] = {0x0020, 0x00FF, 0x2026, 0x2026, 0};
  return ImGui::GetIO().Fonts->AddFontFromFileTTF(file->string().c_str(), size, &config, kLatin1);
}

// The icon font with only the glyphs the icon set names: the atlas stays small.
ImFont* loadIconFont(const IconSet& icons, const std::filesystem::path& contentRoot,
                     std::vector<ImWchar>& ranges) {
  if (icons.empty()) return nullptr;
  const auto file = findFontFileNamed(contentRoot, icons.fontFile());
  if (!file) return nullptr;
  // Each code becomes a range of one, first and last alike, and a 0 ends the list. The vector is
  // the caller's because ImGui keeps a pointer to its data until the atlas is built: it must not
  // be changed or freed before then.
  ranges.clear();
  for (char32_t code : icons.codes()) {
    ranges.push_back(static_cast<ImWchar>(code));
    ranges.push_back(static_cast<ImWchar>(code));
  }
  ranges.push_back(0);
  ImFontConfig config;
  config.OversampleH = 2;
  config.OversampleV = 2;
  return ImGui::GetIO().Fonts->AddFontFromFileTTF(file->string().c_str(), kIconSize, &config, ranges.data());
}

// Appends `code` as UTF-8 (the icon codes are three bytes each).
std::string utf8(char32_t code) {
  // Leading bits mark the length and each further byte carries six bits of the code: 0xF004
  // becomes EF 80 84.
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

// The glyph as large as fits `rect`, centred in it by its own ink, in `color`; `fill` of it
// from the left (a progress image).
void drawIcon(ImDrawList* dl, ImFont* font, char32_t code, const ScreenRect& rect, Color color, float fill,
              const ScreenVeil* veil) {
  // Without the fallback lookup a missing icon would show as the font's substitute glyph; here
  // nothing is drawn.
  const ImFontGlyph* glyph = font->FindGlyphNoFallback(static_cast<ImWchar>(code));
  if (!glyph) return;
  const float inkW = glyph->X1 - glyph->X0, inkH = glyph->Y1 - glyph->Y0;
  if (inkW <= 0 || inkH <= 0) return;
  const float scale = std::min(rect.size.x / inkW, rect.size.y / inkH);
  const glm::vec2 centre = rect.min + rect.size * 0.5f;
  // The glyph's box is measured from the pen at the baked size, so the pen is set back by the
  // scaled middle of the ink. Ink from 10 to 90 at scale 0.5 around a centre of 100 puts the pen
  // at 75, and the ink then covers 80 to 120.
  const ImVec2 pen(centre.x - scale * (glyph->X0 + glyph->X1) * 0.5f,
                   centre.y - scale * (glyph->Y0 + glyph->Y1) * 0.5f);
  const std::string text = utf8(code);
  const bool clip = fill < 1;
  // The share is taken of the rect, not of the ink, so an icon narrower than its rect starts to
  // show a little after 0 and is whole a little before 1. `true` keeps the clip inside the one
  // already in force.
  if (clip) dl->PushClipRect(vec(rect.min), ImVec2(rect.min.x + rect.size.x * fill, rect.max().y), true);
  dl->AddText(font, font->FontSize * scale, pen, color32(veil ? veil->over(color) : color), text.c_str(),
              text.c_str() + text.size());
  if (clip) dl->PopClipRect();
}

}  // namespace

// Fills the font atlas, so it has to run before the atlas is built. regular_ and bold_ end up set
// even without font files, while icon_ may stay null and drawElements then fills plain rectangles.
// Text problems replace `warning`; icon problems are added to it after a "; ".
void HudRenderer::loadFonts(const std::filesystem::path& contentRoot, std::string& warning) {
  regular_ = loadFont(FontWeight::Regular, kRegularSize, contentRoot);
  bold_ = loadFont(FontWeight::Bold, kBoldSize, contentRoot);
  if (!regular_ || !bold_) {
    ImFont* fallback = ImGui::GetIO().Fonts->AddFontDefault();
    if (!regular_) regular_ = fallback;
    if (!bold_) bold_ = fallback;
    warning =
        "the DejaVu fonts were not found (looked in content/fonts and the system's font folders); the "
        "overlay uses the built-in font";
  }
  ImGui::GetIO().FontDefault = regular_;
  try {
    icons_ = std::make_unique<IconSet>(IconSet::loadFromContent(contentRoot));
  } catch (const IconSetError& e) {
    // An empty set keeps icons_ usable after a failed load. loadIconFont then returns null for it,
    // and the check for a missing icon font below stays quiet, so the player gets one warning
    // instead of two.
    icons_ = std::make_unique<IconSet>();
    warning += std::string(warning.empty() ? "" : "; ") + "icons are not drawn: " + e.what();
  }
  icon_ = loadIconFont(*icons_, contentRoot, iconRanges_);
  if (!icons_->empty() && !icon_)
    warning += std::string(warning.empty() ? "" : "; ") + "icons are not drawn: the icon font " +
               icons_->fontFile() + " was not found (scripts/setup installs it)";
}

HudRenderer::HudRenderer() = default;
HudRenderer::~HudRenderer() = default;

void HudRenderer::initGl() { flat_fill::init(); }

void HudRenderer::releaseGl() { flat_fill::release(); }

// Runs inside an ImGui frame and paints from back to front: the elements in a window that covers
// the screen, the input fields in windows of their own, then the joystick, video and pause screen
// on the foreground list, which ImGui shows above its windows. The pause screen comes last, so it
// also covers a playing video.
void HudRenderer::build(World& world, DesktopInput& input, glm::vec2 screen,
                        const std::vector<GameObject*>& elements, const std::optional<FoundVeil>& veil) {
  flat_fill::prepare(ImGui::GetBackgroundDrawList());
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(vec(screen));
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                 ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_NoFocusOnAppearing |
                                 ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav;
  ImGui::Begin("##tw_hud", nullptr, flags);
  drawElements(elements, input, screen, veil);
  ImGui::End();
  // Under the pause screen or the video the fields show but take no typing.
  const auto* ads = DeviceServices::of(world).as<SimulatedAdService>();
  drawInputFields(elements, screen, input.pause().paused() || (ads && ads->isShowingVideo()));
  drawJoystick(world);
  drawVideo(world, input, screen);
  if (input.pause().paused()) drawPause(screen);
}

// Paints the elements in list order, later ones over earlier ones. `veil->index` counts in this
// same list: with index 3, elements 0 to 2 get veiled colours, element 3 leaves out its panel
// background and those after it keep their own colours.
void HudRenderer::drawElements(const std::vector<GameObject*>& elements, DesktopInput& input,
                               glm::vec2 screen, const std::optional<FoundVeil>& veil) {
  ImDrawList* dl = ImGui::GetWindowDrawList();
  const float s = uiScale(screen);
  for (std::size_t index = 0; index < elements.size(); ++index) {
    GameObject* object = elements[index];
    // What lies under the veil is drawn veiled; the veil itself is already in every colour.
    const ScreenVeil* under = veil && index < veil->index ? &veil->veil : nullptr;
    const bool isVeil = veil && index == veil->index;
    const ScreenRect rect = screenRectOf(*object, screen);
    // An element skipped here doesn't reach drawCounter either, so a counter whose rect becomes
    // empty is forgotten at the end of the frame.
    if (rect.size.x <= 0 || rect.size.y <= 0) continue;
    if (const UiPanel* panel = object->getComponent<UiPanel>(); panel && panel->hasBackground() && !isVeil)
      fillRect(dl, rect, panel->backgroundColor, panel->fullScreen ? 0 : 14 * s, under);
    const UiImage* image = object->getComponent<UiImage>();
    if (image && image->fillAmount > 0) {
      // A sprite the icon set doesn't know, or any sprite while the icon font is missing, falls
      // through to the plain rectangle below, which shows fillAmount as its width: 0.25 of 200
      // pixels is 50.
      const std::optional<char32_t> icon =
          image->sprite.empty() || !icon_ ? std::nullopt : icons_->find(image->sprite);
      if (icon) {
        drawIcon(dl, icon_, *icon, rect, image->color, std::clamp(image->fillAmount, 0.0f, 1.0f), under);
      } else {
        ScreenRect filled = rect;
        filled.size.x *= std::clamp(image->fillAmount, 0.0f, 1.0f);
        fillRect(dl, filled, image->color, 10 * s, under);
      }
    }
    if (const UiButton* button = object->getComponent<UiButton>(); button && button->enabled()) {
      const float rounding = 12 * s;
      if (!image) {
        // A button without an image of its own still looks like one: a raised yellow key.
        fillRect(dl, {rect.min + glm::vec2(0, 4 * s), rect.size}, {0.78f, 0.52f, 0.08f, 1}, rounding, under);
        // The face has the same size as the darker fill 4 * s below it, which leaves a strip of
        // that fill showing as the key's lower edge.
        fillRect(dl, rect, {1.0f, 0.78f, 0.2f, 1}, rounding, under);
      }
      ButtonState state;
      // A button without an image counts as seen because the yellow key was just drawn for it; an
      // image with zero alpha does not.
      state.seen = !image || image->color.a > 0;
      state.canPress = button->canPress();
      state.held = input.heldButton() == button;
      state.pointerOver = rect.contains(input.pointerPosition());
      switch (buttonTint(state)) {
        case ButtonTint::Disabled:
          fillRect(dl, rect, {0.45f, 0.45f, 0.45f, 0.55f}, rounding, under);
          break;
        case ButtonTint::Pressed:
          fillRect(dl, rect, {0, 0, 0, 0.18f}, rounding, under);
          break;
        case ButtonTint::Hovered:
          fillRect(dl, rect, {1, 1, 1, 0.12f}, rounding, under);
          break;
        case ButtonTint::None:
          break;
      }
    }
    // Draws just the box. The text in it comes from drawInputFields, whose windows have no
    // background and so let this box show through.
    if (const UiInputField* field = object->getComponent<UiInputField>(); field && field->enabled())
      fillRect(dl, rect, {1, 1, 1, field->canEdit() ? 0.95f : 0.6f}, 8 * s, under);
    if (const UiText* text = object->getComponent<UiText>(); text && text->enabled()) {
      if (text->showRise)
        drawCounter(dl, *text, rect, s, under);
      else
        drawText(dl, bold_, text->fontSize * s, rect, text->text, text->alignment, text->color, under);
    }
  }
  // A counter gone from the screen forgets its number: shown again, it starts afresh.
  std::erase_if(counters_, [this](const auto& entry) { return entry.second.frame != frame_; });
  // Moves on after the clean-up, which compares with the number that drawCounter stamped in this
  // frame; raised any earlier, it would make every counter look gone.
  ++frame_;
}

// State is kept per UiText, by address, and stamped with the frame so that drawElements keeps it.
// see() gets the text before popScale() and floating() are asked, so both answer for what is on
// the screen now.
void HudRenderer::drawCounter(ImDrawList* dl, const UiText& text, const ScreenRect& rect, float s,
                              const ScreenVeil* veil) {
  SeenCounter& seen = counters_[&text];
  seen.frame = frame_;
  const double now = ImGui::GetTime();
  seen.rise.see(text.text, now);
  // The pop grows the counter about the side it is aligned to, so it never slides sideways.
  const float pop = seen.rise.popScale(now);
  ScreenRect popped = rect;
  popped.size *= pop;
  const float across = text.alignment == UiTextAlignment::Left    ? 0
                       : text.alignment == UiTextAlignment::Right ? 1
                                                                  : 0.5f;
  // With a width of 100 at x = 200 and a pop of 1.2, the popped rect is 120 wide and starts at 200
  // for left, 190 for centre and 180 for right, where the right edge stays at 300. Upwards and
  // downwards it grows alike.
  popped.min = rect.min + (rect.size - popped.size) * glm::vec2(across, 0.5f);
  drawText(dl, bold_, text.fontSize * s * pop, popped, text.text, text.alignment, text.color, veil);
  float progress = 0;
  const std::string& rise = seen.rise.floating(now, progress);
  if (rise.empty()) return;
  // The "+N" drifts down from the counter and fades, over the world below the top bar.
  const float size = text.fontSize * s * 0.8f;
  // Starts right under the counter and ends 40 * s lower as progress goes from 0 to 1, while the
  // alpha falls to 0.
  const ScreenRect at{{rect.min.x, rect.max().y + progress * 40 * s}, {rect.size.x, size * 1.2f}};
  Color color = text.color;
  color.a *= 1 - progress;
  drawText(ImGui::GetForegroundDrawList(), bold_, size, at, rise, text.alignment, color);
}

// Gives every enabled field a window of its own, as the window that holds the elements takes no
// input. `blocked` leaves the text visible but makes the fields read-only.
void HudRenderer::drawInputFields(const std::vector<GameObject*>& elements, glm::vec2 screen, bool blocked) {
  for (GameObject* object : elements) {
    UiInputField* field = object->getComponent<UiInputField>();
    if (!field || !field->enabled()) continue;
    const ScreenRect rect = screenRectOf(*object, screen);
    if (rect.size.x <= 0 || rect.size.y <= 0) continue;
    char name[48];
    // ImGui tells windows apart by name and keeps focus and cursor under it, so the name comes
    // from the field's address, which stays the same from frame to frame. What follows "##" is not
    // displayed.
    std::snprintf(name, sizeof name, "##tw_field_%p", static_cast<const void*>(field));
    ImGui::SetNextWindowPos(vec(rect.min));
    ImGui::SetNextWindowSize(vec(rect.size));
    // Begin reads the window's padding and border, so these two are pushed before it and popped
    // after End. The font, frame padding and colours belong inside the window and are popped
    // before End.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::Begin(name, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar |
                     ImGuiWindowFlags_NoNav);
    // Text and padding together fill the rect's height: 40 pixels give text of 22 and a padding of
    // 9 above and below.
    const float textSize = rect.size.y * 0.55f;
    ImGui::PushFont(regular_);
    ImGui::SetWindowFontScale(textSize / regular_->FontSize);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(rect.size.y * 0.2f, (rect.size.y - textSize) * 0.5f));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, IM_COL32(0, 0, 0, 12));
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, IM_COL32(0, 0, 0, 20));
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(25, 25, 30, 255));
    ImGui::SetNextItemWidth(rect.size.x);
    // The model filters what the player types; the box then shows the model's text again, so
    // dropped characters vanish from it at once.
    std::string shown = field->text;
    auto onEdit = [](ImGuiInputTextCallbackData* data) -> int {
      auto* f = static_cast<UiInputField*>(data->UserData);
      f->setTextFromUser(std::string_view(data->Buf, static_cast<std::size_t>(data->BufTextLen)));
      // While a field is being typed in, ImGui works on its own buffer, and a change to `shown`
      // would not reach it. So the replacement goes through `data`, which also puts the cursor at
      // the end of the new text.
      if (f->text != std::string_view(data->Buf, static_cast<std::size_t>(data->BufTextLen))) {
        data->DeleteChars(0, data->BufTextLen);
        data->InsertChars(0, f->text.c_str());
      }
      return 0;
    };
    ImGuiInputTextFlags flags = ImGuiInputTextFlags_CallbackEdit;
    if (!field->canEdit() || blocked) flags |= ImGuiInputTextFlags_ReadOnly;
    ImGui::InputText("##text", &shown, flags, onEdit, field);
    // Asks about the last item, so it must directly follow InputText. The edit ends when the field
    // loses focus, not at each key.
    if (ImGui::IsItemDeactivated() && field->canEdit() && !blocked) field->endEdit();
    ImGui::PopStyleColor(4);
    ImGui::PopStyleVar();
    ImGui::PopFont();
    ImGui::End();
    ImGui::PopStyleVar(2);
  }
}

// Shows sticks that are enabled, pressed and activated. Drawing on the foreground list puts them
// above the elements and the input fields.
void HudRenderer::drawJoystick(World& world) {
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  for (const VirtualJoystick* stick : world.findObjectsOfType<VirtualJoystick>()) {
    if (!stick->enabled() || !stick->isPressed() || !stick->activated) continue;
    const float radius = stick->radius > 0 ? stick->radius : 100;
    const glm::vec2 centre = stick->pressCentre();
    glm::vec2 offset = stick->touchPosition() - centre;
    const float length = glm::length(offset);
    // Holds the knob's centre on the rim when the finger goes beyond it: with a radius of 100, an
    // offset of (90, 120) is 150 long and becomes (60, 80). The radius is above 0 here, so the
    // division is too.
    if (length > radius) offset *= radius / length;
    dl->AddCircleFilled(vec(centre), radius, IM_COL32(255, 255, 255, 40), 48);
    dl->AddCircle(vec(centre), radius, IM_COL32(255, 255, 255, 150), 48, 3.0f);
    dl->AddCircleFilled(vec(centre + offset), radius * 0.42f, IM_COL32(255, 255, 255, 170), 40);
    dl->AddCircle(vec(centre + offset), radius * 0.42f, IM_COL32(60, 60, 60, 120), 40, 2.0f);
  }
}

// Paints the playing video over the whole overlay, from its opaque frame up to the skip button.
// `input` serves just to brighten the button under the pointer; no press is handled here.
void HudRenderer::drawVideo(World& world, DesktopInput& input, glm::vec2 screen) {
  const auto* ads = DeviceServices::of(world).as<SimulatedAdService>();
  if (!ads || !ads->isShowingVideo()) return;
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  const AdVideoLayout layout = adVideoLayout(screen);
  const float s = uiScale(screen);
  fillRect(dl, layout.frame, {0.04f, 0.05f, 0.09f, 1}, 0);
  // Something moving, so the player sees the video plays.
  const double progress = ads->videoProgress();
  const float phase = static_cast<float>(progress) * 40.0f;
  for (int i = 0; i < 12; ++i) {
    // Twelve stripes, each half as wide as their spacing, move right by 800 * s over the whole
    // video; fmod brings one that passes the right edge back to the left. On a screen 1200 wide
    // with s = 1, stripe 10 is at 1000 + 400 at half time, which wraps to 200.
    const float x = std::fmod(static_cast<float>(i) * screen.x / 12.0f + phase * 20.0f * s, screen.x);
    dl->AddRectFilled(ImVec2(x, 0), ImVec2(x + screen.x / 24.0f, screen.y), IM_COL32(40, 60, 110, 40));
  }
  drawText(dl, bold_, 44 * s, layout.title, "Rewarded video", UiTextAlignment::Center, {1, 1, 1, 1});
  ScreenRect placement{layout.title.min + glm::vec2(0, layout.title.size.y), {screen.x, 30 * s}};
  drawText(dl, regular_, 24 * s, placement, ads->videoPlacement(), UiTextAlignment::Center,
           {0.7f, 0.75f, 0.85f, 1});
  fillRect(dl, layout.progressBar, {1, 1, 1, 0.2f}, 9 * s);
  ScreenRect bar = layout.progressBar;
  bar.size.x *= static_cast<float>(std::clamp(progress, 0.0, 1.0));
  fillRect(dl, bar, {1.0f, 0.78f, 0.2f, 1}, 9 * s);

  const bool canSkip = ads->canSkip();
  const ScreenRect& skip = layout.skipButton;
  const bool over = skip.contains(input.pointerPosition());
  fillRect(dl, skip, canSkip ? Color{1, 1, 1, over ? 0.32f : 0.22f} : Color{1, 1, 1, 0.08f}, 12 * s);
  std::string label = "Skip";
  if (!canSkip) {
    // Seconds until the skip opens, rounded up so the label doesn't read 0 while time is left:
    // with 5 seconds to wait, a 30-second video and progress 0.1, 2 remain. At 0 or less the label
    // is a plain, still dimmed "Skip".
    const double remaining = ads->settings().skippableAfterSeconds - progress * ads->settings().videoSeconds;
    if (remaining > 0) label = "Skip in " + std::to_string(static_cast<int>(std::ceil(remaining)));
  }
  drawText(dl, bold_, 32 * s, skip, label, UiTextAlignment::Center, {1, 1, 1, canSkip ? 1.0f : 0.5f});
}

// The dim fill goes first, so the words stay bright over it. Around the middle of the screen,
// "Paused" takes from 80 * s above to 30 * s below and the hint starts at 40 * s below, so the two
// keep a gap of 10 * s.
void HudRenderer::drawPause(glm::vec2 screen) {
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  const float s = uiScale(screen);
  fillRect(dl, {{0, 0}, screen}, {0.02f, 0.03f, 0.06f, 0.6f}, 0);
  drawText(dl, bold_, 96 * s, {{0, screen.y * 0.5f - 80 * s}, {screen.x, 110 * s}}, "Paused",
           UiTextAlignment::Center, {1, 1, 1, 1});
  drawText(dl, regular_, 30 * s, {{0, screen.y * 0.5f + 40 * s}, {screen.x, 40 * s}}, "Press Esc to go on",
           UiTextAlignment::Center, {0.85f, 0.88f, 0.95f, 1});
}

}  // namespace tw::gl
