// The gamepad through the real window, with virtual pads that exist only inside SDL: a pad's
// rumble as the device's vibrator, its left stick and buttons as the player's input, and pads
// plugged in and pulled out while the game runs. Skipped only when no window can be opened.
#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/device/device_services.h"
#include "engine/device/recording_vibrator.h"
#include "engine/input/input_state.h"
#include "engine/render/game_window.h"
#include "engine/render/internal/sdl_vibrator.h"
#include "test_scenes.h"
#include "test_window.h"

namespace tw {
namespace {

constexpr double kFrame = 1.0 / 60;

// A gamepad plugged into SDL by the test. It keeps every rumble SDL sends it (a stop is a rumble
// of strength 0); its stick and buttons are set by the test and reach the game through SDL's
// events like a real pad's.
class VirtualPad {
 public:
  struct Rumble {
    Uint16 low;
    Uint16 high;
    Uint32 ticks;
  };

  explicit VirtualPad(bool hasMotor = true) : hasMotor_(hasMotor) {}
  ~VirtualPad() { unplug(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // False with SDL's reason in SDL_GetError().
  bool plugIn() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    desc.userdata = this;
    if (hasMotor_) desc.Rumble = &VirtualPad::onRumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return false;
    id_ = SDL_JoystickGetDeviceInstanceID(index);
    return true;
  }

  void unplug() {
    if (id_ < 0) return;
    // Device indices move as pads come and go; the instance id stays.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
    id_ = -1;
  }

  SDL_JoystickID id() const { return id_; }
  int deviceIndex() const {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id_) return i;
    return -1;
  }

  // Only once the window has opened the pad: SDL sets a virtual pad's state through an open
  // handle, and this borrows the window's.
  void setAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id_);
    ASSERT_NE(joystick, nullptr) << "the window has not opened the pad";
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick, axis, value), 0) << SDL_GetError();
  }
  void setButton(SDL_GameControllerButton button, bool down) {
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id_);
    ASSERT_NE(joystick, nullptr) << "the window has not opened the pad";
    ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0), 0) << SDL_GetError();
  }

  const std::vector<Rumble>& rumbles() const { return rumbles_; }
  int starts() const {
    int n = 0;
    for (const Rumble& r : rumbles_) n += r.low != 0 || r.high != 0;
    return n;
  }
  bool rumbling() const { return !rumbles_.empty() && (rumbles_.back().low || rumbles_.back().high); }

 private:
  static int SDLCALL onRumble(void* self, Uint16 low, Uint16 high) {
    static_cast<VirtualPad*>(self)->rumbles_.push_back({low, high, SDL_GetTicks()});
    return 0;
  }

  bool hasMotor_;
  SDL_JoystickID id_ = -1;
  std::vector<Rumble> rumbles_;
};

bool padIsOpen(SDL_JoystickID id) { return SDL_GameControllerFromInstanceID(id) != nullptr; }

class Gamepad : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    window = testing::openTestWindow(why);
    if (!window) GTEST_SKIP() << "no window can be opened: " << why;
    window->setFixedFrameTime(kFrame);
    testing::buildYard(world, yard);
    frames(1);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(window->runFrame(world));
  }

  // Plugs the pad in and runs the frame that sees it.
  void plugIn(VirtualPad& pad) {
    ASSERT_TRUE(pad.plugIn()) << SDL_GetError();
    frames(1);
  }

  // SDL drops a pad's stick and buttons while no window of the program has the keyboard focus
  // (the player is in another program), and a window of the offscreen driver never gets it.
  void takePadInputWithoutFocus() {
    if (!SDL_GetKeyboardFocus()) SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  }

  Vibrator& vibrator() { return *DeviceServices::of(world).vibrator(); }
  RecordingVibrator* headlessVibrator() { return DeviceServices::of(world).as<RecordingVibrator>(); }

  std::unique_ptr<GameWindow> window;
  World world;
  testing::Yard yard;
};

TEST(SdlVibratorLength, IsTheAskedLengthUpToFiveSecondsAndNothingForNone) {
  const struct {
    int asked;
    Uint32 rumble;
  } cases[] = {{INT_MIN, 0}, {-20, 0},     {0, 0},       {1, 1},         {20, 20},
               {4999, 4999}, {5000, 5000}, {5001, 5000}, {INT_MAX, 5000}};
  for (const auto& c : cases) EXPECT_EQ(SdlVibrator::rumbleLength(c.asked), c.rumble) << "asked " << c.asked;
}

TEST_F(Gamepad, APadPluggedInWhileTheGameRunsRumblesForTheGamesVibrationsAndStopsAfterTheirLength) {
  ASSERT_NE(headlessVibrator(), nullptr);
  VirtualPad pad;
  ASSERT_NO_FATAL_FAILURE(plugIn(pad));
  EXPECT_EQ(headlessVibrator(), nullptr);
  EXPECT_TRUE(vibrator().hasVibrator());

  // No length is no vibration: SDL would take a rumble of length 0 as one that never ends.
  vibrator().vibrate(0);
  vibrator().vibrate(-20);
  EXPECT_TRUE(pad.rumbles().empty());

  vibrator().vibrate(20);
  ASSERT_EQ(pad.rumbles().size(), 1u);
  EXPECT_GT(pad.rumbles()[0].low, 0);
  EXPECT_GT(pad.rumbles()[0].high, 0);

  // SDL ends the rumble by itself once its length is over, on its own clock: frames run until it
  // does, with a deadline far beyond any length the vibrator may ask for.
  const Uint32 started = pad.rumbles()[0].ticks;
  while (pad.rumbling() && SDL_GetTicks() - started < 2 * SdlVibrator::kMaxMilliseconds) frames(1);
  ASSERT_FALSE(pad.rumbling()) << "the rumble never stopped";
  EXPECT_GE(pad.rumbles().back().ticks - started, 20u);
  EXPECT_EQ(pad.starts(), 1);
}

TEST_F(Gamepad, PullingThePadOutPutsTheHeadlessVibratorBackAndReleasesThePad) {
  VirtualPad pad;
  ASSERT_NO_FATAL_FAILURE(plugIn(pad));
  const SDL_JoystickID id = pad.id();
  ASSERT_TRUE(padIsOpen(id));
  pad.unplug();

  // Gone before any frame has seen it go: no motor, and a vibration goes nowhere.
  EXPECT_FALSE(vibrator().hasVibrator());
  vibrator().vibrate(20);

  frames(1);
  EXPECT_FALSE(padIsOpen(id));
  RecordingVibrator* headless = headlessVibrator();
  ASSERT_NE(headless, nullptr);
  EXPECT_TRUE(headless->hasVibrator());
  vibrator().vibrate(20);
  EXPECT_EQ(headless->count(), 1u);
  EXPECT_TRUE(pad.rumbles().empty());
}

TEST_F(Gamepad, TheLeftStickSteersAndPullingThePadOutWhileItIsHeldLetsGo) {
  takePadInputWithoutFocus();
  VirtualPad pad;
  ASSERT_NO_FATAL_FAILURE(plugIn(pad));
  const struct {
    Sint16 x, y;
    glm::vec2 steering;  // x right, y up
  } cases[] = {
      {32767, 0, {1, 0}},
      {0, 32767, {0, -1}},  // pushed towards the player: down on the pad is down on the screen
      {-32768, 0, {-1, 0}},
      {0, 0, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "stick at " << c.x << ", " << c.y);
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTX, c.x);
    pad.setAxis(SDL_CONTROLLER_AXIS_LEFTY, c.y);
    frames(1);
    EXPECT_NEAR(window->input().steering().x, c.steering.x, 1e-3f);
    EXPECT_NEAR(window->input().steering().y, c.steering.y, 1e-3f);
    EXPECT_NEAR(yard.stick->direction().x, c.steering.x, 1e-3f);
    EXPECT_NEAR(yard.stick->direction().y, c.steering.y, 1e-3f);
  }

  pad.setAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  frames(30);
  const float walked = yard.player->position().x;
  EXPECT_GT(walked, 1.0f);  // half a second at up to 5 m/s
  pad.unplug();
  frames(1);
  EXPECT_EQ(window->input().steering(), glm::vec2(0.0f));
  frames(10);
  EXPECT_NEAR(yard.player->position().x, walked, 0.1f);
}

TEST_F(Gamepad, AAndBTapStartPausesAndOtherButtonsDoNothing) {
  takePadInputWithoutFocus();
  VirtualPad pad;
  ASSERT_NO_FATAL_FAILURE(plugIn(pad));
  const struct {
    SDL_GameControllerButton button;
    int taps;
    bool pauses;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_A, 1, false},    {SDL_CONTROLLER_BUTTON_B, 1, false},
      {SDL_CONTROLLER_BUTTON_X, 0, false},    {SDL_CONTROLLER_BUTTON_DPAD_UP, 0, false},
      {SDL_CONTROLLER_BUTTON_START, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "button " << SDL_GameControllerGetStringForButton(c.button));
    pad.setButton(c.button, true);
    frames(1);
    EXPECT_EQ(world.ensureService<InputState>().tapsThisFrame(), c.taps);
    EXPECT_EQ(window->input().pause().paused(), c.pauses);
    // Held down is still one press.
    frames(1);
    EXPECT_EQ(world.ensureService<InputState>().tapsThisFrame(), 0);
    pad.setButton(c.button, false);
    frames(1);
    EXPECT_EQ(window->input().pause().paused(), c.pauses);
    if (window->input().pause().paused()) window->input().pause().toggle(world);
  }
}

// Two pads plugged in one after the other, one of them maybe pulled out again: which one rumbles.
struct TwoPadsCase {
  const char* name;
  bool firstHasMotor;
  bool secondHasMotor;
  int unplugged;  // 0 the first, 1 the second, -1 neither
  int rumbles;    // 0 the first, 1 the second, -1 neither
};

void PrintTo(const TwoPadsCase& c, std::ostream* out) { *out << c.name; }

class TwoPads : public Gamepad, public ::testing::WithParamInterface<TwoPadsCase> {};

TEST_P(TwoPads, TheVibratorRumblesTheFirstPadWithAMotorThatIsStillPluggedIn) {
  const TwoPadsCase& c = GetParam();
  VirtualPad pads[2] = {VirtualPad(c.firstHasMotor), VirtualPad(c.secondHasMotor)};
  ASSERT_NO_FATAL_FAILURE(plugIn(pads[0]));
  ASSERT_NO_FATAL_FAILURE(plugIn(pads[1]));
  if (c.unplugged >= 0) {
    pads[c.unplugged].unplug();
    frames(1);
  }
  EXPECT_EQ(headlessVibrator(), nullptr);  // a pad is still there
  EXPECT_EQ(vibrator().hasVibrator(), c.rumbles >= 0);
  vibrator().vibrate(20);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(pads[i].starts(), i == c.rumbles ? 1 : 0) << "pad " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Gamepad, TwoPads,
    ::testing::Values(TwoPadsCase{"BothStayTheFirstRumbles", true, true, -1, 0},
                      TwoPadsCase{"PullingTheOtherOneKeepsTheFirst", true, true, 1, 0},
                      TwoPadsCase{"PullingTheFirstHandsOverToTheSecond", true, true, 0, 1},
                      TwoPadsCase{"AFirstPadWithoutAMotorLeavesItToTheSecond", false, true, -1, 1},
                      TwoPadsCase{"AMotorlessPadLeftAloneHasNoVibrator", false, true, 1, -1}),
    [](const ::testing::TestParamInfo<TwoPadsCase>& info) { return std::string(info.param.name); });

TEST_F(Gamepad, PadsPluggedAndPulledWithinOneFrameAreOpenExactlyWhileTheyArePluggedIn) {
  VirtualPad first, second, third;
  ASSERT_NO_FATAL_FAILURE(plugIn(first));
  // Between two frames: device indices shift under the events that are still queued.
  ASSERT_TRUE(second.plugIn()) << SDL_GetError();
  const SDL_JoystickID firstId = first.id();
  first.unplug();
  ASSERT_TRUE(third.plugIn()) << SDL_GetError();
  frames(1);
  EXPECT_FALSE(padIsOpen(firstId));
  EXPECT_TRUE(padIsOpen(second.id()));
  EXPECT_TRUE(padIsOpen(third.id()));
  vibrator().vibrate(20);
  EXPECT_EQ(second.starts(), 1);
  EXPECT_EQ(third.starts(), 0);

  const SDL_JoystickID ids[] = {second.id(), third.id()};
  second.unplug();
  third.unplug();
  frames(1);
  for (SDL_JoystickID id : ids) EXPECT_FALSE(padIsOpen(id)) << "pad " << id;
  EXPECT_NE(headlessVibrator(), nullptr);
}

TEST_F(Gamepad, APadAnnouncedTwiceIsStillReleasedWhenPulledOut) {
  VirtualPad pad;
  ASSERT_NO_FATAL_FAILURE(plugIn(pad));
  SDL_Event again{};
  again.type = SDL_CONTROLLERDEVICEADDED;
  again.cdevice.which = pad.deviceIndex();
  ASSERT_EQ(SDL_PushEvent(&again), 1) << SDL_GetError();
  frames(1);
  const SDL_JoystickID id = pad.id();
  pad.unplug();
  frames(1);
  EXPECT_FALSE(padIsOpen(id));
}

TEST_F(Gamepad, AnotherWorldRunByTheWindowRumblesTheConnectedPadToo) {
  VirtualPad pad;
  ASSERT_NO_FATAL_FAILURE(plugIn(pad));
  World next;
  ASSERT_TRUE(window->runFrame(next));
  ASSERT_EQ(DeviceServices::of(next).as<RecordingVibrator>(), nullptr);
  DeviceServices::of(next).vibrator()->vibrate(20);
  EXPECT_EQ(pad.starts(), 1);
}

}  // namespace
}  // namespace tw
