// The SDL window, its GL context and ImGui, and the frame loop that ties them to a world.
#include "engine/render/game_window.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <chrono>
#include <ctime>
#include <map>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/device/device_services.h"
#include "engine/device/recording_vibrator.h"
#include "engine/platform/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/font_files.h"
#include "engine/render/frame_pacer.h"
#include "engine/render/internal/gl.h"
#include "engine/render/internal/hud_renderer.h"
#include "engine/render/internal/scene_renderer.h"
#include "engine/render/internal/scene_target.h"
#include "engine/render/internal/sdl_vibrator.h"
#include "engine/render/label_placement.h"
#include "engine/render/render_scale.h"
#include "engine/render/screenshot.h"
#include "engine/ui/ui_service.h"
#include "engine/world/world.h"

namespace tw {

namespace {

double secondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

DesktopKey keyOf(SDL_Scancode code) {
  switch (code) {
    case SDL_SCANCODE_ESCAPE:
      return DesktopKey::Escape;
    case SDL_SCANCODE_F12:
      return DesktopKey::F12;
    case SDL_SCANCODE_UP:
    case SDL_SCANCODE_W:
      return DesktopKey::Up;
    case SDL_SCANCODE_DOWN:
    case SDL_SCANCODE_S:
      return DesktopKey::Down;
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_A:
      return DesktopKey::Left;
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_D:
      return DesktopKey::Right;
    case SDL_SCANCODE_SPACE:
      return DesktopKey::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return DesktopKey::Enter;
    default:
      return DesktopKey::Other;
  }
}

// Mesa's rasterizers that run on the CPU.
bool isSoftwareRenderer(std::string_view renderer) {
  for (std::string_view name : {"llvmpipe", "softpipe", "swrast"})
    if (renderer.find(name) != std::string_view::npos) return true;
  return false;
}

float axisValue(Sint16 v) { return std::max(-1.0f, static_cast<float>(v) / 32767.0f); }

}  // namespace

struct GameWindow::Impl {
  WindowSettings settings;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool sdlStarted = false;
  bool imguiStarted = false;
  bool imguiSdl = false;
  bool imguiGl = false;
  std::unique_ptr<gl::SceneRenderer> scene = std::make_unique<gl::SceneRenderer>();
  std::unique_ptr<gl::SceneTarget> target = std::make_unique<gl::SceneTarget>();
  float renderScale = 1;
  gl::HudRenderer hud;
  FrameGatherer gatherer;
  DrawList list;
  FramePacer pacer{60};
  bool softwarePacing = true;
  double lastFrameStart = -1;
  bool pointerWentDown = false;  // within this frame's events, for ImGui's click
  std::map<SDL_JoystickID, SDL_GameController*> pads;
  SDL_JoystickID stickPad = -1;

  ~Impl() {
    for (auto& [id, pad] : pads) SDL_GameControllerClose(pad);
    if (context) SDL_GL_MakeCurrent(window, context);
    if (imguiGl) {
      hud.releaseGl();
      ImGui_ImplOpenGL3_Shutdown();
    }
    if (imguiSdl) ImGui_ImplSDL2_Shutdown();
    if (imguiStarted) ImGui::DestroyContext();
    // The renderer's GL objects must go while their context is still current.
    scene.reset();
    target.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (sdlStarted) SDL_Quit();
  }

  void installVibrator(World& world) {
    DeviceServices& device = DeviceServices::of(world);
    if (pads.empty()) {
      // Back to the headless default: a vibrator that only records.
      if (dynamic_cast<SdlVibrator*>(device.vibrator()))
        device.setVibrator(std::make_unique<RecordingVibrator>());
      return;
    }
    // The pad plugged in first (instance ids only grow) among those with a motor: a pad without
    // one would make the game believe there is nothing to vibrate while another pad could. With
    // none that rumbles, the first pad stands in and answers that it has no motor.
    SDL_JoystickID id = pads.begin()->first;
    for (const auto& [padId, pad] : pads) {
      if (SDL_GameControllerHasRumble(pad)) {
        id = padId;
        break;
      }
    }
    auto* current = dynamic_cast<SdlVibrator*>(device.vibrator());
    if (!current || current->pad() != id) device.setVibrator(std::make_unique<SdlVibrator>(id));
  }
};

GameWindow::GameWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GameWindow::~GameWindow() = default;

std::unique_ptr<GameWindow> GameWindow::open(const WindowSettings& settings, std::string& error) {
  auto impl = std::make_unique<Impl>();
  impl->settings = settings;
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    error =
        std::string("cannot open a window: ") + SDL_GetError() +
        (driver ? std::string(" (SDL_VIDEODRIVER=") + driver + ")" : std::string(" (is there a display?)"));
    return nullptr;
  }
  impl->sdlStarted = true;
  // Without a display SDL quietly falls back to drawing off screen: a game nobody can see that
  // never ends. That driver is for those who ask for it by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
    error = "cannot open a window: no display found (only SDL's " + driver +
            " driver started; set SDL_VIDEODRIVER=offscreen to draw without a display)";
    return nullptr;
  }
  std::string warnings;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    warnings += std::string("no gamepad support: ") + SDL_GetError() + "\n";

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  // Nothing draws with a stencil; without one the depth clear is a plain fill, not a masked
  // rewrite of every pixel that keeps the stencil bits.
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  impl->window =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                       settings.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!impl->window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    error = std::string("cannot get an OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(impl->window, impl->context);
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!version) {
    error = "the OpenGL context does not answer (glGetString failed)";
    return nullptr;
  }

  // With vsync on a 60 Hz screen the swap itself keeps the pace; otherwise the window sleeps.
  const bool vsync = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!settings.vsync) SDL_GL_SetSwapInterval(0);
  SDL_DisplayMode mode{};
  const bool sixty =
      SDL_GetWindowDisplayMode(impl->window, &mode) == 0 && mode.refresh_rate > 0 && mode.refresh_rate <= 61;
  impl->softwarePacing = settings.pace && (settings.lowPower || !vsync || !sixty);
  impl->pacer = FramePacer(settings.lowPower ? 30 : 60);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  impl->imguiStarted = true;
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing written next to the player's working folder
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  std::string fontWarning;
  impl->hud.loadFonts(settings.contentRoot, fontWarning);
  if (!fontWarning.empty()) warnings += fontWarning + "\n";
  impl->imguiSdl = ImGui_ImplSDL2_InitForOpenGL(impl->window, impl->context);
  impl->imguiGl = ImGui_ImplOpenGL3_Init("#version 330 core");
  if (!impl->imguiSdl || !impl->imguiGl) {
    error = "cannot start the overlay's drawing (Dear ImGui's SDL/OpenGL back ends)";
    return nullptr;
  }
  impl->hud.initGl();

  const auto labelFont = findFontFile(settings.contentRoot, FontWeight::Bold);
  std::string sceneProblem;
  if (!impl->scene->init(labelFont ? labelFont->string() : std::string(), sceneProblem)) {
    error = "cannot set up drawing: " + sceneProblem;
    return nullptr;
  }
  if (!sceneProblem.empty()) warnings += "labels in the world are not drawn: " + sceneProblem + "\n";
  impl->scene->setDepthSlices(isSoftwareRenderer(renderer ? renderer : ""));
  impl->renderScale = chooseRenderScale(settings.renderScale, isSoftwareRenderer(renderer ? renderer : ""));
  if (!labelFont) warnings += "labels in the world are not drawn: no DejaVu font found\n";

  const float renderScale = impl->renderScale;
  std::unique_ptr<GameWindow> w(new GameWindow(std::move(impl)));
  w->renderScale_ = renderScale;
  w->videoDriver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  w->glRenderer_ = std::string(renderer ? renderer : "?") + ", OpenGL " + version;
  w->warnings_ = warnings;
  if (!warnings.empty()) logWarning("render: " + warnings.substr(0, warnings.size() - 1));
  return w;
}

glm::ivec2 GameWindow::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(impl_->window, &w, &h);
  return {w, h};
}

glm::ivec2 GameWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return {w, h};
}

int GameWindow::framesPerSecond() const { return impl_->settings.lowPower ? 30 : 60; }

std::uint32_t GameWindow::windowId() const { return SDL_GetWindowID(impl_->window); }

void GameWindow::captureNextFrame(std::filesystem::path file) { capture_ = std::move(file); }

bool GameWindow::runFrame(World& world) {
  Impl& m = *impl_;
  const double frameStart = secondsNow();
  const double realDelta = m.lastFrameStart < 0 ? 1.0 / 60 : frameStart - m.lastFrameStart;
  m.lastFrameStart = frameStart;
  // Every frame, not once per world: a world made where a gone one was would look the same by
  // its address, and the check costs a lookup.
  m.installVibrator(world);

  bool quit = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    switch (e.type) {
      case SDL_QUIT:
        quit = true;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          input_.cancelPointer();
          input_.releaseKeys();
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) {
          input_.pointerDown(world, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
          m.pointerWentDown = true;
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT)
          input_.pointerUp(world, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        break;
      case SDL_MOUSEMOTION:
        input_.pointerMove(world, {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        break;
      case SDL_KEYDOWN: {
        const DesktopKey key = keyOf(e.key.keysym.scancode);
        // While a text field has the keyboard the keys are its own, Esc included (it leaves
        // the field); F12 still takes a screenshot.
        if (input_.typing() && key != DesktopKey::F12) break;
        input_.keyDown(world, key, e.key.repeat != 0);
        break;
      }
      case SDL_KEYUP:
        input_.keyUp(keyOf(e.key.keysym.scancode));
        break;
      case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
          // Opening an open pad again hands out the same pad with one more reference; keeping
          // only one would leave the pad open for good once it is pulled out.
          const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
          if (!m.pads.try_emplace(id, pad).second) SDL_GameControllerClose(pad);
          m.installVibrator(world);
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = m.pads.find(e.cdevice.which); it != m.pads.end()) {
          SDL_GameControllerClose(it->second);
          m.pads.erase(it);
          if (m.stickPad == e.cdevice.which) input_.gamepadStick({0, 0});
          m.installVibrator(world);
        }
        break;
      case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
          if (auto it = m.pads.find(e.caxis.which); it != m.pads.end()) {
            m.stickPad = e.caxis.which;
            input_.gamepadStick(
                {axisValue(SDL_GameControllerGetAxis(it->second, SDL_CONTROLLER_AXIS_LEFTX)),
                 axisValue(SDL_GameControllerGetAxis(it->second, SDL_CONTROLLER_AXIS_LEFTY))});
          }
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START) {
          input_.keyDown(world, DesktopKey::Escape, false);
        } else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A ||
                   e.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
          input_.gamepadButton(world);
        }
        break;
      default:
        break;
    }
  }
  if (quit) return false;

  const glm::ivec2 window = windowSize();
  const glm::ivec2 drawable = drawableSize();
  world.ensureService<UiService>().setScreenSize(glm::vec2(window));
  input_.beginFrame(world);
  world.step(fixedFrameTime_ > 0 ? fixedFrameTime_ : realDelta);
  input_.endFrame(world);
  m.gatherer.gather(world, glm::vec2(drawable), world.deltaTime(), m.list);

  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // The pointer as the game saw it, also for events posted by tests and touches turned into
  // mouse events, which the back end's polling of the mouse state would miss.
  ImGuiIO& io = ImGui::GetIO();
  io.MousePos = ImVec2(input_.pointerPosition().x, input_.pointerPosition().y);
  io.MouseDown[0] = input_.pointerHeld() || m.pointerWentDown;
  m.pointerWentDown = false;
  ImGui::NewFrame();
  // A full-screen panel's see-through background is drawn into the world's colours instead of
  // over them (screen_veil.h).
  const std::vector<GameObject*> elements = uiElementsInDrawOrder(world);
  const std::optional<FoundVeil> veil = findScreenVeil(elements);
  m.list.veil = veil ? veil->veil : ScreenVeil{};
  const glm::ivec2 sceneSize = m.renderScale < 1 ? scaledSize(drawable, m.renderScale) : drawable;
  m.list.overlayCovers =
      overlayCovers(elements, glm::vec2(window),
                    window.y > 0 ? static_cast<float>(sceneSize.y) / static_cast<float>(window.y) : 1.0f);
  m.hud.build(world, input_, glm::vec2(window), elements, veil);
  ImGui::Render();
  input_.setTyping(io.WantTextInput);

  // The world smaller and scaled up where that was chosen; the overlay at the window's own size.
  const bool scaled = sceneSize != drawable && m.target->bind(sceneSize);
  m.scene->draw(m.list, scaled ? sceneSize.x : drawable.x, scaled ? sceneSize.y : drawable.y);
  if (scaled) m.target->present(drawable);
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());

  std::optional<std::filesystem::path> file = std::move(capture_);
  capture_.reset();
  if (input_.takeScreenshotRequest() && !file) {
    std::error_code ec;
    file = screenshotPath(std::filesystem::current_path(ec), std::time(nullptr));
  }
  if (file) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(drawable.x) *
                                     static_cast<std::size_t>(drawable.y) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, drawable.x, drawable.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    flipRows(pixels, drawable.x, drawable.y);
    // The back buffer's alpha is whatever blending left there; a screenshot is opaque.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    lastCapture_ = writePng(*file, drawable.x, drawable.y, pixels);
    lastCapturePath_ = *file;
    if (*lastCapture_)
      logInfo("screenshot: " + file->string());
    else
      logWarning("screenshot: cannot write " + file->string());
  }

  SDL_GL_SwapWindow(m.window);
  const double frameEnd = secondsNow();
  stats_.add(frameEnd - frameStart);
  if (m.softwarePacing) {
    const double wait = m.pacer.delayAfterFrame(frameEnd);
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
  }
  return true;
}

}  // namespace tw
