// The real window, under Xvfb or SDL's offscreen driver: what a frame shows (checked in its
// screenshot), and the player's mouse and keys arriving as SDL events and reaching the game.
// Skipped only when neither an X display nor the offscreen driver can open a window.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/render/ad_video_layout.h"
#include "engine/render/camera_math.h"
#include "engine/render/game_window.h"
#include "engine/ui/ui_service.h"
#include "engine/visual/mesh_renderer.h"
#include "png_image.h"
#include "test_scenes.h"
#include "test_window.h"
#include "video_viewer.h"

namespace tw {
namespace {

constexpr double kFrame = 1.0 / 60;

class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    window = testing::openTestWindow(why);
    if (!window) GTEST_SKIP() << "no window can be opened: " << why;
    window->setFixedFrameTime(kFrame);
    testing::buildYard(world, yard);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(window->runFrame(world));
  }

  testing::PngImage screenshot(const char* name) {
    const auto file = std::filesystem::temp_directory_path() /
                      (std::string("tw_window_") + name + "_" + std::to_string(::getpid()) + ".png");
    window->captureNextFrame(file);
    frames(1);
    EXPECT_EQ(window->lastCaptureWritten(), std::optional<bool>(true));
    testing::PngImage image = testing::PngImage::load(file);
    // TW_KEEP_SCREENSHOTS=1 leaves them in the temp folder, to look at.
    if (!std::getenv("TW_KEEP_SCREENSHOTS")) std::filesystem::remove(file);
    return image;
  }

  void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void mouseButton(bool down, glm::vec2 at) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window->windowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    push(e);
  }
  void mouseMove(glm::vec2 at) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window->windowId();
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = static_cast<int>(at.x);
    e.motion.y = static_cast<int>(at.y);
    push(e);
  }
  void key(SDL_Scancode code, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = window->windowId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = code;
    e.key.keysym.sym = SDL_GetKeyFromScancode(code);
    push(e);
  }
  void type(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window->windowId();
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
    push(e);
  }
  // Where a reference-resolution point of the overlay lands in this window.
  glm::vec2 onScreen(glm::vec2 reference) const {
    return reference * uiScale(glm::vec2(window->windowSize()));
  }
  // The same point in a screenshot's pixels, which may be finer than the window's.
  glm::vec2 inImage(const testing::PngImage& image, glm::vec2 reference) const {
    return onScreen(reference) *
           (static_cast<float>(image.width) / static_cast<float>(window->windowSize().x));
  }
  // An opaque yellow board on the overlay, from kBoardTopLeft over kBoardSize.
  static constexpr glm::vec2 kBoardTopLeft{400, 300}, kBoardSize{480, 240};
  void addBoard() {
    GameObject& board = world.createObject("Board", world.find("Canvas"));
    testing::placeTopLeft(board, kBoardTopLeft, kBoardSize);
    board.addComponent<UiPanel>().backgroundColor = {1, 0.9f, 0, 1};
  }

  std::unique_ptr<GameWindow> window;
  World world;
  testing::Yard yard;
};

TEST_F(Window, TheScreenshotShowsTheLitWorldALegibleLabelAndTheHudOverIt) {
  frames(5);
  const testing::PngImage image = screenshot("world");
  ASSERT_FALSE(image.empty());
  EXPECT_EQ(glm::ivec2(image.width, image.height), window->drawableSize());
  EXPECT_GT(image.brightnessDeviation(), 0.05f);  // not one flat colour

  auto region = [&](glm::vec2 topLeft, glm::vec2 size) {
    const glm::vec2 a = inImage(image, topLeft), b = inImage(image, topLeft + size);
    // Clear of the rounded corners, above the text.
    return image.mean(static_cast<int>(a.x) + 20, static_cast<int>(a.y) + 4, static_cast<int>(b.x) - 20,
                      static_cast<int>(a.y) + 12);
  };
  // The panel's top strip, above its text: the panel's own colour, nothing like the grass.
  const glm::vec3 panel = region(testing::kPanelTopLeft, testing::kPanelSize);
  EXPECT_LT(glm::length(panel - glm::vec3(0.85f, 0.1f, 0.6f)), 0.08f);
  const glm::vec3 grass =
      image.mean(image.width / 2 - 200, image.height - 60, image.width / 2 - 100, image.height - 20);
  EXPECT_GT(grass.g, grass.r);
  EXPECT_GT(grass.g, grass.b);
  EXPECT_GT(glm::length(panel - grass), 0.5f);

  // The label over the crate: white letters with a dark edge where its centre projects.
  const ViewSetup view = cameraSetup(*yard.camera->getComponent<CameraView>(),
                                     static_cast<float>(image.width) / static_cast<float>(image.height));
  const auto at = worldToScreen(view, {3, 1.8f, 2}, glm::vec2(image.width, image.height));
  ASSERT_TRUE(at);
  float brightest = 0, darkest = 1;
  for (int y = static_cast<int>(at->y) - 12; y < static_cast<int>(at->y) + 12; ++y)
    for (int x = static_cast<int>(at->x) - 40; x < static_cast<int>(at->x) + 40; ++x) {
      const glm::vec3 c = image.at(x, y);
      brightest = std::max(brightest, std::min({c.r, c.g, c.b}));
      darkest = std::min(darkest, std::max({c.r, c.g, c.b}));
    }
  EXPECT_GT(brightest, 0.9f);
  EXPECT_LT(darkest, 0.25f);

  // The crate's blob shadow darkens the grass just in front of its base.
  const auto beside = worldToScreen(view, {3.0f, 0.0f, 1.4f}, glm::vec2(image.width, image.height));
  const auto away = worldToScreen(view, {-3.0f, 0.0f, 1.4f}, glm::vec2(image.width, image.height));
  ASSERT_TRUE(beside && away);
  const glm::vec3 shade = image.mean(static_cast<int>(beside->x) - 3, static_cast<int>(beside->y) - 3,
                                     static_cast<int>(beside->x) + 3, static_cast<int>(beside->y) + 3);
  const glm::vec3 sun = image.mean(static_cast<int>(away->x) - 3, static_cast<int>(away->y) - 3,
                                   static_cast<int>(away->x) + 3, static_cast<int>(away->y) + 3);
  EXPECT_LT(shade.g, sun.g - 0.05f);
}

TEST_F(Window, ADragOnTheWorldWalksTheCharacterAndLettingGoStopsIt) {
  frames(2);
  mouseButton(true, {640, 500});
  mouseMove({680, 500});
  mouseMove({720, 500});  // 80 px right of the press: 0.8 of a full deflection
  frames(30);
  const glm::vec3 walked = yard.player->position();
  // Half a second at 0.8 x 5 m/s to the right of the screen, which is +X for this camera.
  EXPECT_NEAR(walked.x, 2.0f, 0.15f);
  EXPECT_NEAR(walked.z, 0.0f, 0.05f);
  mouseButton(false, {720, 500});
  frames(10);
  EXPECT_NEAR(yard.player->position().x, walked.x, 0.1f);
  EXPECT_FALSE(yard.stick->isPressed());
}

TEST_F(Window, ClicksPressButtonsAndTypedTextGoesThroughTheFieldsFilter) {
  frames(2);
  const glm::vec2 button = onScreen(testing::kButtonTopLeft + testing::kButtonSize * 0.5f);
  mouseMove(button);
  mouseButton(true, button);
  frames(1);
  mouseButton(false, button);
  frames(1);
  EXPECT_EQ(yard.events, std::vector<std::string>{"click"});
  EXPECT_FALSE(yard.stick->isPressed());

  const glm::vec2 field = onScreen(testing::kFieldTopLeft + testing::kFieldSize * 0.5f);
  mouseMove(field);
  mouseButton(true, field);
  frames(1);
  mouseButton(false, field);
  frames(2);
  type("4a2");  // an integer field keeps the digits
  frames(2);
  EXPECT_EQ(yard.field->text, "42");
  // Typing is not playing: a letter neither taps nor steers while the field has the keyboard.
  key(SDL_SCANCODE_D);
  frames(2);
  key(SDL_SCANCODE_D, false);
  key(SDL_SCANCODE_RETURN);
  frames(2);
  key(SDL_SCANCODE_RETURN, false);
  frames(1);
  EXPECT_EQ(yard.stick->direction(), glm::vec2(0.0f));
  EXPECT_NE(std::find(yard.events.begin(), yard.events.end(), "value 42"), yard.events.end());
  EXPECT_EQ(std::find(yard.events.begin(), yard.events.end(), "value 4a2"), yard.events.end());
  EXPECT_EQ(yard.events.back(), "end 42");
}

// A hold control in the window: drawn where the layout puts it, and held while the mouse
// button stays down on it: its press shows a board, its release hides it again.
TEST_F(Window, AHeldButtonIsDrawnAndHeldWhileTheMouseButtonStaysDown) {
  addBoard();
  GameObject* board = world.find("Canvas/Board");
  ASSERT_NE(board, nullptr);
  board->setActive(false);
  yard.button->onPress = {{board, "UiPanel", "Show", {}}};
  yard.button->onRelease = {{board, "UiPanel", "Hide", {}}};
  frames(2);
  const glm::vec2 button = onScreen(testing::kButtonTopLeft + testing::kButtonSize * 0.5f);
  mouseMove(button);
  mouseButton(true, button);
  frames(3);
  EXPECT_TRUE(yard.button->isHeld());
  EXPECT_TRUE(board->activeSelf());
  const testing::PngImage image = screenshot("held_button");
  const glm::vec2 a = inImage(image, kBoardTopLeft), b = inImage(image, kBoardTopLeft + kBoardSize);
  const glm::vec3 inside = image.mean(static_cast<int>(a.x) + 30, static_cast<int>(a.y) + 30,
                                      static_cast<int>(b.x) - 30, static_cast<int>(b.y) - 30);
  EXPECT_LT(glm::length(inside - glm::vec3(1, 0.9f, 0)), 0.05f) << "the press showed the board";
  const glm::vec2 c = inImage(image, testing::kButtonTopLeft + testing::kButtonSize * 0.5f);
  const glm::vec3 key = image.mean(static_cast<int>(c.x) - 20, static_cast<int>(c.y) - 10,
                                   static_cast<int>(c.x) + 20, static_cast<int>(c.y) + 10);
  const glm::vec3 beside = image.mean(static_cast<int>(c.x) - 20, static_cast<int>(a.y) - 60,
                                      static_cast<int>(c.x) + 20, static_cast<int>(a.y) - 40);
  EXPECT_GT(glm::length(key - beside), 0.2f) << "the button is drawn over the world";
  mouseButton(false, button);
  frames(2);
  EXPECT_FALSE(yard.button->isHeld());
  EXPECT_FALSE(board->activeSelf());
  EXPECT_EQ(yard.events, std::vector<std::string>{"click"}) << "the release is also a click";
}

// Big fills are drawn by a program of their own, and a full-screen see-through panel is drawn
// into the colours of everything under it: either way what shows must be each fill in its own
// colour where the layout puts it, blended by its alpha over what lies under it.
TEST_F(Window, BigPanelsShowTheirColourWhereTheyStandAndBlendByTheirAlpha) {
  frames(2);
  const testing::PngImage before = screenshot("before_panels");
  GameObject* canvas = world.find("Canvas");
  ASSERT_NE(canvas, nullptr);
  GameObject& veil = world.createObject("Veil", canvas);
  UiPanel& veilPanel = veil.addComponent<UiPanel>();
  veilPanel.fullScreen = true;
  veilPanel.backgroundColor = {0, 0, 1, 0.5f};
  addBoard();
  frames(1);
  const testing::PngImage after = screenshot("panels");

  const glm::vec2 a = inImage(after, kBoardTopLeft), b = inImage(after, kBoardTopLeft + kBoardSize);
  const glm::vec3 inside = after.mean(static_cast<int>(a.x) + 30, static_cast<int>(a.y) + 30,
                                      static_cast<int>(b.x) - 30, static_cast<int>(b.y) - 30);
  EXPECT_LT(glm::length(inside - glm::vec3(1, 0.9f, 0)), 0.05f) << "the board in its own colour";

  // Just left of the board and low on the screen: the world behind half-covered in blue.
  const int x0 = static_cast<int>(a.x) - 60, x1 = static_cast<int>(a.x) - 20;
  const int y0 = after.height - 60, y1 = after.height - 20;
  const glm::vec3 veiled = after.mean(x0, y0, x1, y1);
  const glm::vec3 expected = glm::mix(before.mean(x0, y0, x1, y1), glm::vec3(0, 0, 1), 0.5f);
  EXPECT_LT(glm::length(veiled - expected), 0.06f) << "the veil blends half of its blue in";

  // The yard's panel lies under the veil (drawn before it), and shows through it the same way.
  const glm::vec2 p0 = inImage(after, testing::kPanelTopLeft);
  const glm::vec2 p1 = inImage(after, testing::kPanelTopLeft + testing::kPanelSize);
  const glm::vec3 panel = after.mean(static_cast<int>(p0.x) + 20, static_cast<int>(p0.y) + 4,
                                     static_cast<int>(p1.x) - 20, static_cast<int>(p0.y) + 12);
  const Color magenta = testing::kPanelColor;
  EXPECT_LT(
      glm::length(panel - glm::mix(glm::vec3(magenta.r, magenta.g, magenta.b), glm::vec3(0, 0, 1), 0.5f)),
      0.06f);
}

// A panel's corners are cut round and its edges smoothed over a pixel, and nothing of it leaks
// past its rectangle.
TEST_F(Window, PanelsHaveRoundCornersAndSmoothEdgesWithinTheirRectangle) {
  frames(2);
  const testing::PngImage before = screenshot("before_board");
  addBoard();
  frames(1);
  const testing::PngImage after = screenshot("board");

  const glm::vec2 a = inImage(after, kBoardTopLeft), b = inImage(after, kBoardTopLeft + kBoardSize);
  const int x0 = static_cast<int>(std::lround(a.x)), y0 = static_cast<int>(std::lround(a.y));
  const int x1 = static_cast<int>(std::lround(b.x)), y1 = static_cast<int>(std::lround(b.y));
  const glm::vec3 yellow(1, 0.9f, 0);
  auto isWorld = [&](int x, int y) { return glm::length(after.at(x, y) - before.at(x, y)) < 0.03f; };
  EXPECT_LT(glm::length(after.at((x0 + x1) / 2, (y0 + y1) / 2) - yellow), 0.03f);
  for (auto [x, y] : {std::pair{x0, y0}, {x1 - 1, y0}, {x0, y1 - 1}, {x1 - 1, y1 - 1}})
    EXPECT_TRUE(isWorld(x, y)) << "the corner at " << x << ", " << y << " is cut away";
  for (int x = x0 - 4; x < x1 + 4; x += 7) {
    EXPECT_TRUE(isWorld(x, y0 - 2)) << "above the board at x " << x;
    EXPECT_TRUE(isWorld(x, y1 + 1)) << "below the board at x " << x;
  }
  EXPECT_LT(glm::length(after.at((x0 + x1) / 2, y0) - yellow), 0.1f) << "the top edge's first row";
  // Where the top row meets the round corner, a pixel the edge passes through is partly both.
  const int radius = static_cast<int>(inImage(after, {14, 0}).x);  // the corners' radius
  bool blended = false;
  for (int x = x0; x < x0 + radius; ++x) {
    const glm::vec3 c = after.at(x, y0 + 1), world = before.at(x, y0 + 1);
    const float share = glm::dot(c - world, yellow - world) / glm::dot(yellow - world, yellow - world);
    blended = blended || (share > 0.15f && share < 0.85f);
  }
  EXPECT_TRUE(blended) << "the corner's edge is smoothed";
}

// A ground that fills the view is the clear colour instead of a mesh, and what it would hide
// (below its top) is cut away instead: the picture must be the one the drawn ground gives. The
// ground turned by a hair is drawn as a mesh, for comparison.
TEST_F(Window, AGroundFillingTheViewLooksTheSameAsTheGroundDrawn) {
  GameObject* yardGround = world.find("Ground");
  ASSERT_NE(yardGround, nullptr);
  yardGround->setActive(false);
  MeshRenderer& meadow = testing::addMesh(world, "Meadow", MeshShape::Box, {0, -0.05f, 0}, {400, 0.1f, 400},
                                          {0.52f, 0.79f, 0.35f, 1});
  // A post sunk half into the ground: the ground hides its lower half.
  testing::addMesh(world, "Post", MeshShape::Box, {-3, -1.5f, 1}, {0.6f, 4, 0.6f}, {0.9f, 0.2f, 0.2f, 1});
  frames(2);
  const testing::PngImage asClear = screenshot("ground_clear");
  meadow.gameObject().setLocalEulerAngles({0, 0.05f, 0});
  frames(1);
  const testing::PngImage asMesh = screenshot("ground_mesh");
  ASSERT_EQ(asClear.width, asMesh.width);

  // Grass off to the left, the post's base, the ground just in front of it (where the post's
  // buried half would show if it were not cut away), and the crate's blob shadow.
  const ViewSetup view = cameraSetup(*yard.camera->getComponent<CameraView>(),
                                     static_cast<float>(asClear.width) / static_cast<float>(asClear.height));
  const glm::vec2 size(asClear.width, asClear.height);
  for (glm::vec3 at : {glm::vec3(-6, 0, -4), glm::vec3(-3, 0.05f, 0.65f), glm::vec3(-3, -0.4f, 0.7f),
                       glm::vec3(3.0f, 0.0f, 1.4f)}) {
    const auto p = worldToScreen(view, at, size);
    ASSERT_TRUE(p);
    const int x = static_cast<int>(p->x), y = static_cast<int>(p->y);
    const glm::vec3 a = asClear.mean(x - 3, y - 3, x + 3, y + 3), b = asMesh.mean(x - 3, y - 3, x + 3, y + 3);
    EXPECT_LT(glm::length(a - b), 0.02f) << "at " << at.x << ", " << at.y << ", " << at.z;
  }
}

// Looking out low over a wide meadow, its far part lies in the haze: the near part is the clear
// colour, the hazed part is drawn beyond where the haze starts, and a post sunk into the ground
// shows only above it, near and far, as with the whole ground drawn.
TEST_F(Window, AGroundReachingIntoTheHazeLooksTheSameAsTheGroundDrawn) {
  world.find("Ground")->setActive(false);
  MeshRenderer& meadow = testing::addMesh(world, "Meadow", MeshShape::Box, {0, -0.05f, 0}, {600, 0.1f, 600},
                                          {0.52f, 0.79f, 0.35f, 1});
  testing::addMesh(world, "NearPost", MeshShape::Box, {-2, -1.5f, 2}, {0.6f, 4, 0.6f}, {0.9f, 0.2f, 0.2f, 1});
  testing::addMesh(world, "FarPost", MeshShape::Box, {4, -3, 100}, {3, 8, 3}, {0.9f, 0.2f, 0.2f, 1});
  // Tilted down just enough that the whole view still comes down onto the meadow.
  yard.camera->setPosition({0, 4, -10});
  yard.camera->lookAt({0, 0, 0.42f});
  frames(2);
  const testing::PngImage asClear = screenshot("hazed_clear");
  meadow.gameObject().setLocalEulerAngles({0, 0.05f, 0});
  frames(1);
  const testing::PngImage asMesh = screenshot("hazed_mesh");
  ASSERT_EQ(asClear.width, asMesh.width);

  const ViewSetup view = cameraSetup(*yard.camera->getComponent<CameraView>(),
                                     static_cast<float>(asClear.width) / static_cast<float>(asClear.height));
  const glm::vec2 size(asClear.width, asClear.height);
  auto around = [&](const testing::PngImage& image, glm::vec3 at) {
    const auto p = worldToScreen(view, at, size);
    const bool inside = p && p->x >= 2 && p->y >= 2 && p->x + 2 <= size.x && p->y + 2 <= size.y;
    EXPECT_TRUE(inside) << "at " << at.x << ", " << at.y << ", " << at.z;
    if (!inside) return glm::vec3(-1);
    const int x = static_cast<int>(p->x), y = static_cast<int>(p->y);
    return image.mean(x - 2, y - 2, x + 2, y + 2);
  };
  const glm::vec3 nearGrass(-4, 0, 0), farGrass(-12, 0, 100);
  // Grass near and far (hazed), each post's base, and the ground just in front of each post
  // (where its buried part would show if it were not cut away).
  for (glm::vec3 at : {nearGrass, farGrass, glm::vec3(-2, 0.1f, 1.65f), glm::vec3(-2, -0.3f, 1.6f),
                       glm::vec3(4, 0.5f, 98.3f), glm::vec3(4, -1.0f, 98.2f)}) {
    const glm::vec3 a = around(asClear, at), b = around(asMesh, at);
    EXPECT_LT(glm::length(a - b), 0.02f) << "at " << at.x << ", " << at.y << ", " << at.z;
  }
  // The far grass is hazed, so the haze is drawn at all.
  EXPECT_GT(glm::length(around(asMesh, farGrass) - around(asMesh, nearGrass)), 0.05f);
}

// A see-through mat is one sheet of its colour, blended once by its alpha, whatever it lies on:
// the bare ground (drawn as the clear colour) or a floor its bottom is sunk into. Its colour as an
// opaque mat and the surface under it give what each must show. A mirrored box shows its outside
// as the same box unmirrored does.
TEST_F(Window, SeeThroughMatsBlendOnceAndAMirroredBoxShowsItsOutside) {
  world.find("Ground")->setActive(false);
  testing::addMesh(world, "Meadow", MeshShape::Box, {0, -0.05f, 0}, {400, 0.1f, 400},
                   {0.52f, 0.79f, 0.35f, 1});
  testing::addMesh(world, "Floor", MeshShape::Box, {-3, -0.005f, 0}, {3, 0.03f, 3}, {0.55f, 0.4f, 0.3f, 1});
  const Color matColor{0.95f, 0.95f, 0.9f, 0.5f};
  MeshRenderer& onGround =
      testing::addMesh(world, "MatOnGround", MeshShape::Box, {0, 0.01f, -1}, {1.5f, 0.02f, 1.5f}, matColor);
  MeshRenderer& onFloor =
      testing::addMesh(world, "MatOnFloor", MeshShape::Box, {-3, 0.01f, 0}, {1.5f, 0.02f, 1.5f}, matColor);
  MeshRenderer& mirrored =
      testing::addMesh(world, "Mirrored", MeshShape::Box, {3, 0.5f, -2}, {-1, 1, 1}, {0.2f, 0.3f, 0.9f, 1});
  const ViewSetup view =
      cameraSetup(*yard.camera->getComponent<CameraView>(), static_cast<float>(window->drawableSize().x) /
                                                                static_cast<float>(window->drawableSize().y));
  auto sample = [&](const testing::PngImage& image, glm::vec3 at) {
    const auto p = worldToScreen(view, at, glm::vec2(image.width, image.height));
    EXPECT_TRUE(p);
    const int x = p ? static_cast<int>(p->x) : 0, y = p ? static_cast<int>(p->y) : 0;
    return image.mean(x - 3, y - 3, x + 3, y + 3);
  };
  const glm::vec3 groundMat(0, 0.02f, -1), floorMat(-3, 0.02f, 0), boxSide(3, 0.5f, -2.5f);

  frames(2);
  const testing::PngImage seeThrough = screenshot("mats");
  onGround.color.a = onFloor.color.a = 1;
  mirrored.gameObject().setLocalScale({1, 1, 1});
  frames(1);
  const testing::PngImage opaque = screenshot("mats_opaque");
  onGround.gameObject().setActive(false);
  onFloor.gameObject().setActive(false);
  frames(1);
  const testing::PngImage bare = screenshot("no_mats");

  for (glm::vec3 at : {groundMat, floorMat}) {
    const glm::vec3 expected = glm::mix(sample(bare, at), sample(opaque, at), matColor.a);
    EXPECT_LT(glm::length(sample(seeThrough, at) - expected), 0.03f) << "at " << at.x << ", " << at.z;
  }
  const glm::vec3 mirroredSide = sample(seeThrough, boxSide), plainSide = sample(opaque, boxSide);
  EXPECT_LT(glm::length(mirroredSide - plainSide), 0.02f);
  EXPECT_GT(plainSide.b, plainSide.r + 0.2f);
}

// Frames may share one clearing of the depth buffer: whatever a frame leaves there must never
// hide what the next one draws. A shield in front of the crate comes and goes frame by frame,
// through more frames than one clearing lasts; each time it has gone, the crate shows.
TEST_F(Window, WhatAFrameLeftInTheDepthBufferNeverHidesTheNextFrame) {
  MeshRenderer& shield = testing::addMesh(world, "Shield", MeshShape::Box, {2.1f, 3.4f, -2}, {3, 3, 0.2f},
                                          {0.1f, 0.1f, 0.8f, 1});
  frames(1);
  const ViewSetup view =
      cameraSetup(*yard.camera->getComponent<CameraView>(), static_cast<float>(window->drawableSize().x) /
                                                                static_cast<float>(window->drawableSize().y));
  const auto crate = worldToScreen(view, {3, 0.5f, 1.5f}, glm::vec2(window->drawableSize()));
  ASSERT_TRUE(crate);
  const int x = static_cast<int>(crate->x), y = static_cast<int>(crate->y);
  for (int round = 0; round < 10; ++round) {
    shield.gameObject().setActive(true);
    const glm::vec3 hidden = screenshot("shield").mean(x - 3, y - 3, x + 3, y + 3);
    EXPECT_GT(hidden.b, hidden.r) << "round " << round << ": the shield stands in front of the crate";
    shield.gameObject().setActive(false);
    const glm::vec3 shown = screenshot("crate").mean(x - 3, y - 3, x + 3, y + 3);
    EXPECT_GT(shown.r, shown.b + 0.1f) << "round " << round << ": the crate shows again";
  }
}

TEST_F(Window, EscPausesBehindAnOverlayAndF12SavesAScreenshotInTheWorkingFolder) {
  frames(2);
  const float open = screenshot("running").mean(0, 0, 200, 200).g;
  key(SDL_SCANCODE_ESCAPE);
  frames(1);
  key(SDL_SCANCODE_ESCAPE, false);
  EXPECT_TRUE(window->input().pause().paused());
  EXPECT_EQ(world.timeScale(), 0);
  const glm::vec3 player = yard.player->position();
  key(SDL_SCANCODE_RIGHT);
  frames(10);
  key(SDL_SCANCODE_RIGHT, false);
  EXPECT_EQ(yard.player->position(), player);
  EXPECT_LT(screenshot("paused").mean(0, 0, 200, 200).g, open * 0.7f);  // dimmed behind "Paused"

  const auto folder = std::filesystem::temp_directory_path() / ("tw_f12_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  key(SDL_SCANCODE_F12);
  frames(1);
  std::filesystem::current_path(previous);
  ASSERT_EQ(window->lastCaptureWritten(), std::optional<bool>(true));
  EXPECT_EQ(window->lastCapturePath().parent_path(), folder);
  EXPECT_EQ(window->lastCapturePath().filename().string().rfind("screenshot-", 0), 0u);
  EXPECT_FALSE(testing::PngImage::load(window->lastCapturePath()).empty());
  std::filesystem::remove_all(folder);

  key(SDL_SCANCODE_ESCAPE);
  frames(1);
  EXPECT_EQ(world.timeScale(), 1);
}

TEST_F(Window, TheRewardedVideoCoversTheScreenAndItsSkipButtonEndsIt) {
  testing::VideoViewer viewer(world);
  viewer.ads().settings().skippableAfterSeconds = 0.5;
  viewer.start();
  for (int i = 0; i < 120 && !viewer.ads().isShowingVideo(); ++i) frames(1);
  ASSERT_TRUE(viewer.ads().isShowingVideo());
  frames(40);
  const testing::PngImage image = screenshot("video");
  // Dark all over, the HUD's bright panel included.
  EXPECT_LT(image.mean(0, 0, image.width, image.height).g, 0.25f);
  const glm::vec2 panel = inImage(image, testing::kPanelTopLeft + glm::vec2(10, 10));
  EXPECT_LT(image.at(static_cast<int>(panel.x), static_cast<int>(panel.y)).r, 0.3f);

  const glm::vec2 skip = adVideoLayout(glm::vec2(window->windowSize())).skipButton.center();
  mouseMove(skip);
  mouseButton(true, skip);
  frames(1);
  mouseButton(false, skip);
  for (int i = 0; i < 5 && !viewer.outcome; ++i) frames(1);
  ASSERT_TRUE(viewer.outcome);
  EXPECT_EQ(*viewer.outcome, AdCompletion::Skipped);
  EXPECT_TRUE(yard.events.empty());  // nothing under the video was pressed
}

TEST_F(Window, ClosingTheWindowEndsTheGame) {
  frames(1);
  SDL_Event e{};
  e.type = SDL_QUIT;
  push(e);
  EXPECT_FALSE(window->runFrame(world));
}

}  // namespace
}  // namespace tw
