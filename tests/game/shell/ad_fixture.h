// A small world for the rewarded-offer wrapper: the simulated advertising service, a UTC clock,
// the music the wrapper pauses and resumes, and the HUD's consent view. Shared by the wrapper's
// own tests and by the tests of the levels' panels that ask it for offers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/device/device_services.h"
#include "engine/device/simulated_ad_service.h"
#include "engine/platform/clock.h"
#include "engine/world/world.h"
#include "game/shell/ad_manager.h"
#include "game/shell/att.h"
#include "game/shell/sound_haptic_manager.h"
#include "game/shell/ui_manager.h"

namespace tw::ad_testing {

inline constexpr double kFrame = 1.0 / 60;
inline constexpr double kNow = 1'700'000'000;
inline constexpr double kDay = 86400;
inline constexpr const char* kPlacement = "Rewarded_Android";

class AdTest : public ::testing::Test {
 protected:
  AdTest() : clock(kNow) {
    world.setClock(&clock);
    world.ensureService<AudioService>().library().add(
        AudioClip("music", 1000, 1, std::vector<std::int16_t>(60000, 1000)));
  }

  SimulatedAdService& service() { return *DeviceServices::of(world).as<SimulatedAdService>(); }

  // The wrapper as content sets it up; `before` may change the service first.
  AdManager& makeAds() {
    auto object = std::make_unique<GameObject>(world, "Ads");
    AdManager& ads = object->addComponent<AdManager>();
    ads.androidGameId = "android-game";
    ads.rewardVideoAdId_android = kPlacement;
    ads.iOSGameId = "ios-game";
    ads.rewardVideoAdId_iOS = "Rewarded_iOS";
    world.adopt(std::move(object));
    return ads;
  }

  SoundHapticManager& makeSound() {
    GameObject& object = world.createObject("Sound");
    auto& music = object.addComponent<AudioSource>();
    music.clip = "music";
    music.loop = true;
    SoundHapticManager& sound = object.addComponent<SoundHapticManager>();
    sound.bgAS = &music;
    return sound;
  }

  // The HUD with its consent view (hidden, as content leaves it) and the consent object.
  ATTConsentView& makeConsent() {
    GameObject& hud = world.createObject("Hud");
    UiManager& ui = hud.addComponent<UiManager>();
    GameObject& view = world.createObject("Consent", &hud);
    view.setActive(false);
    ui.attConsentView = &view.addComponent<ATTConsentView>();
    world.createObject("ATT").addComponent<ATT>();
    return *ui.attConsentView;
  }

  void run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5); i < n; ++i) world.step(kFrame);
  }

  // The ready wrapper, the music playing as after the tap.
  AdManager& readyAds() {
    AdManager& ads = makeAds();
    sound = &makeSound();
    run(1);
    EXPECT_TRUE(ads.isInitialized);
    sound->PlayBG();
    return ads;
  }

  bool musicPlaying() const { return sound->bgAS->isPlaying(); }

  ManualUtcClock clock;
  World world;
  SoundHapticManager* sound = nullptr;
};

}  // namespace tw::ad_testing
