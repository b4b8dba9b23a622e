// The desktop game's window: an SDL2 window with an OpenGL 3.3 core context that runs a world
// frame by frame, draws it (the scene, the overlay with Dear ImGui) and feeds the player's mouse,
// keys and gamepad into the game's models.
//
// One frame (runFrame): the window's events go to DesktopInput, the world steps by the real time
// since the last frame, the scene and the overlay are drawn and shown, and the frame is paced to
// 60 frames a second (30 in low-power mode; vsync where the screen allows). F12 writes
// screenshot-<time>.png into the working folder. One window at a time per process.
// Nothing of SDL, GL or ImGui shows here: they stay inside engine/render.
#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/desktop_input.h"
#include "engine/render/frame_stats.h"

namespace tw {

class World;

struct WindowSettings {
  int width = 1280;
  int height = 720;
  std::string title = "thumbworks";
  bool lowPower = false;  // 30 frames a second
  bool vsync = true;
  // Wait between frames to keep the rate; off for tests and measurements that run flat out.
  bool pace = true;
  // The share of the window's resolution the world is drawn at (render_scale.h): 0 chooses
  // (smaller on a software rasterizer), else 0.25 to 1. The overlay is always drawn whole.
  float renderScale = 0;
  // Where content/fonts may hold the TrueType fonts; the system's DejaVu otherwise.
  std::filesystem::path contentRoot;
};

class GameWindow {
 public:
  // Null when there is no display to open a window on (or no GL 3.3); `error` says why in one
  // line the player can act on.
  static std::unique_ptr<GameWindow> open(const WindowSettings& settings, std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Runs one frame of `world`. False once the player has closed the window (the frame is then
  // not run).
  bool runFrame(World& world);

  // Tests and measurements: each frame steps the world by `seconds` instead of the real time
  // since the last frame (0 goes back to real time).
  void setFixedFrameTime(double seconds) { fixedFrameTime_ = seconds; }
  // Writes the next frame drawn to `file` as a PNG; lastCaptureWritten() tells how it went.
  void captureNextFrame(std::filesystem::path file);
  std::optional<bool> lastCaptureWritten() const { return lastCapture_; }
  // The path of the last screenshot written (F12 or asked for).
  const std::filesystem::path& lastCapturePath() const { return lastCapturePath_; }

  glm::ivec2 windowSize() const;
  // The scale the world is drawn at, as chosen when the window opened.
  float renderScale() const { return renderScale_; }
  glm::ivec2 drawableSize() const;
  // SDL's id of the window, for tests that post events to it.
  std::uint32_t windowId() const;
  const std::string& videoDriver() const { return videoDriver_; }
  const std::string& glRenderer() const { return glRenderer_; }
  // Problems that do not stop the game (no fonts, no gamepad support), one line each.
  const std::string& warnings() const { return warnings_; }

  // The frame rate the window keeps to: 60, or 30 in low-power mode.
  int framesPerSecond() const;

  DesktopInput& input() { return input_; }
  const FrameStats& stats() const { return stats_; }

 private:
  struct Impl;
  explicit GameWindow(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
  DesktopInput input_;
  FrameStats stats_;
  double fixedFrameTime_ = 0;
  std::optional<std::filesystem::path> capture_;
  std::optional<bool> lastCapture_;
  std::filesystem::path lastCapturePath_;
  std::string videoDriver_;
  std::string glRenderer_;
  std::string warnings_;
  float renderScale_ = 1;
};

}  // namespace tw
