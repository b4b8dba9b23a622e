// The screen overlay (HUD) of the game scene and the owner of the play flow: the start panel
// and its tap, the cash counter and the level's own counter (the egg farm's chickens), the day
// counter and the price of the day, the one-time ratings prompt, and the panels and joystick that
// other objects open and switch.
//
// Also home of two helpers used all over the game: FormatNumber (short money text) and
// CurrentTime (whole UTC seconds from the world's clock). Depends on engine/ui, engine/input,
// engine/device (the review service) and, at run time, on the scene's carrying player
// (game/shell/carrying_player.h, whichever level it is of) and the sound manager.
#pragma once

#include <cstdint>
#include <string>

#include "engine/input/virtual_joystick.h"
#include "engine/reflect/reflect.h"
#include "engine/ui/ui_text.h"
#include "game/kit/single_instance.h"
#include "game/shell/att.h"

namespace tw {

class CarryingPlayer;

class UiManager : public Component, public SingleInstance<UiManager> {
  TW_COMPONENT(UiManager)

  // Keys of the preference store owned by the HUD.
  static constexpr std::string_view kStartUtcKey = "StartUTC";
  static constexpr std::string_view kPriceTodayKey = "PriceToday_";
  static constexpr std::string_view kRateKey = "rate";
  static constexpr std::int64_t kSecondsPerDay = 86400;
  static constexpr double kRatingsDelay = 10;
  static constexpr double kReviewClientDelay = 1;

  Ref<GameObject> startPanel;
  Ref<UiText> levelNumber;
  Ref<UiText> totalCash;
  Ref<UiText> totalObj;
  bool tapToStart = false;
  int itemIndex = 0;
  Ref<GameObject> uiPlayerUpgrade;
  Ref<GameObject> uiRevivalManager;
  Ref<GameObject> uiUpgradeManager;
  Ref<ATTConsentView> attConsentView;
  Ref<VirtualJoystick> joystick;
  Ref<GameObject> moveToPlayPanel;
  int priceToday = 0;
  // The scene's carrying player, found at Start.
  Ref<CarryingPlayer> playerController;
  int days = 0;

  // The start panel's full-screen button.
  void TapToStart();
  void OnJoystickMoveStart();
  void OnJoystickMoveEnd();
  // The joystick's drag events need a receiver; nothing is done with them.
  void OnDragStart() {}
  void OnDragEnd() {}
  // Switches the joystick's activated flag: while off it moves nothing.
  void SetJoystickVisible(bool enable);
  // Draws the price of the day once per day and keeps it under "PriceToday_<days>".
  void dayPrice();

  // Money text: plain below 1000, else three significant digits, truncated, with K, M or B.
  static std::string FormatNumber(int n);
  // Whole seconds since 1970-01-01 00:00:00 UTC by the world's clock, the fraction dropped.
  static std::int64_t CurrentTime(const World& world);
  std::int64_t CurrentTime() const { return CurrentTime(world()); }

  // Attempted once per start of the scene, 10 s after the tap, until a launch has succeeded.
  Task RatingsPrompt();

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  template <class R>
  static void describe(R& r) {
    r.field("startPanel", &UiManager::startPanel)
        .field("levelNumber", &UiManager::levelNumber)
        .field("totalCash", &UiManager::totalCash)
        .field("totalObj", &UiManager::totalObj)
        .field("tapToStart", &UiManager::tapToStart)
        .field("itemIndex", &UiManager::itemIndex)
        .field("uiPlayerUpgrade", &UiManager::uiPlayerUpgrade)
        .field("uiRevivalManager", &UiManager::uiRevivalManager)
        .field("uiUpgradeManager", &UiManager::uiUpgradeManager)
        .field("attConsentView", &UiManager::attConsentView)
        .field("joystick", &UiManager::joystick)
        .field("moveToPlayPanel", &UiManager::moveToPlayPanel)
        .field("priceToday", &UiManager::priceToday)
        .field("days", &UiManager::days)
        .method("TapToStart", &UiManager::TapToStart)
        .method("OnJoystickMoveStart", &UiManager::OnJoystickMoveStart)
        .method("OnJoystickMoveEnd", &UiManager::OnJoystickMoveEnd)
        .method("OnDragStart", &UiManager::OnDragStart)
        .method("OnDragEnd", &UiManager::OnDragEnd)
        .method("SetJoystickVisible", &UiManager::SetJoystickVisible)
        .method("dayPrice", &UiManager::dayPrice);
  }

 private:
  void computeDays();
};

}  // namespace tw
