// The HUD: play flow, counters, day counter, ratings prompt, money text.
#include "game/shell/ui_manager.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

#include "engine/device/device_services.h"
#include "engine/platform/clock.h"
#include "engine/store/pref_store.h"
#include "engine/world/world.h"
#include "game/shell/carrying_player.h"
#include "game/shell/sound_haptic_manager.h"

namespace tw {

namespace {

// One band of FormatNumber: amounts from `from` on are shown in `unit`s with `decimals` digits.
struct NumberBand {
  std::int64_t from;
  std::int64_t unit;
  int decimals;
  char suffix;
};

constexpr NumberBand kBands[] = {
    {1'000'000'000, 1'000'000'000, 2, 'B'},
    {100'000'000, 1'000'000, 0, 'M'},
    {10'000'000, 1'000'000, 1, 'M'},
    {1'000'000, 1'000'000, 2, 'M'},
    {100'000, 1'000, 0, 'K'},
    {10'000, 1'000, 1, 'K'},
    {1'000, 1'000, 2, 'K'},
};

// The text of value / 10^decimals without trailing zeros (and without a bare point).
std::string fixedPointText(std::int64_t value, int decimals) {
  std::int64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  std::string text = std::to_string(value / scale);
  std::string fraction = std::to_string(value % scale + scale).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

// What the review service reported, kept outside the sequence's frame so a late answer has a
// place to land.
struct ReviewStep {
  bool done = false;
  bool ok = false;
  ReviewInfo info;
};

}  // namespace

std::string UiManager::FormatNumber(int n) {
  // Subtracting half a shown digit and then rounding, as the money texts were first made,
  // comes down to truncating to the shown digits: 1 999 is 1.99K, never 2K.
  for (const NumberBand& band : kBands) {
    if (n < band.from) continue;
    std::int64_t step = band.unit;
    for (int i = 0; i < band.decimals; ++i) step /= 10;
    return fixedPointText(n / step, band.decimals) + band.suffix;
  }
  return std::to_string(n);
}

// Held inside the window of stored times, so that the day arithmetic on any two of them cannot
// overflow whatever the clock was set to.
std::int64_t UiManager::CurrentTime(const World& world) {
  return std::clamp<std::int64_t>(world.clock().nowWholeSeconds(), 0, kLatestUtcSeconds);
}

void UiManager::Awake() { claimInstance(); }

void UiManager::OnDestroy() { releaseInstance(); }

void UiManager::Start() {
  // The scene's one carrying player, whichever level it belongs to. Looked up in this world rather
  // than through a class-wide pointer, so that no level has to register its player for the HUD.
  playerController = world().findObjectOfType<CarryingPlayer>();
  computeDays();
  dayPrice();
}

void UiManager::computeDays() {
  PrefStore& prefs = world().prefs();
  // A start outside the window (an edited save) reads as its nearest end; 0 is "never started".
  std::int64_t start = prefs.getIntIn(kStartUtcKey, 0, kLatestUtcSeconds, 0);
  if (start == 0) {
    start = CurrentTime();
    prefs.setInt(kStartUtcKey, start);
  }
  // Integer division truncates toward zero: a clock set up to a day before the first start
  // still reads day 1, as it always has.
  days = static_cast<int>((CurrentTime() - start) / kSecondsPerDay + 1);
  if (levelNumber) levelNumber->setText("DAY " + std::to_string(days));
}

void UiManager::dayPrice() {
  PrefStore& prefs = world().prefs();
  const std::string key = std::string(kPriceTodayKey) + std::to_string(days);
  // A negative price is drawn again, as before; only what an int cannot hold is cut.
  priceToday = static_cast<int>(prefs.getIntIn(key, 0, INT_MAX, 0));
  if (priceToday > 0) return;
  // The first day never gets the lowest price.
  priceToday = days <= 1 ? world().random().fromTo(2, 5) : world().random().fromTo(1, 5);
  prefs.setInt(key, priceToday);
}

void UiManager::TapToStart() {
  tapToStart = true;
  if (startPanel) startPanel->setActive(false);
  if (uiPlayerUpgrade) uiPlayerUpgrade->setActive(true);
  startSequence(RatingsPrompt());
  if (SoundHapticManager::instance) SoundHapticManager::instance->PlayBG();
}

void UiManager::OnJoystickMoveStart() {
  if (playerController) playerController->OnMoveStart();
}

void UiManager::OnJoystickMoveEnd() {
  if (playerController) playerController->OnMoveEnd();
}

void UiManager::SetJoystickVisible(bool enable) {
  if (joystick) joystick->activated = enable;
}

void UiManager::FixedUpdate() {
  if (!playerController) return;
  const CarryingPlayer& player = *playerController;
  if (totalCash) totalCash->setText(std::to_string(player.cashAmount));
  if (!totalObj) return;
  if (std::optional<std::string> counter = player.hudCounterText()) totalObj->setText(*counter);
}

Task UiManager::RatingsPrompt() {
  co_await wait(kRatingsDelay);
  if (world().prefs().getInt(kRateKey) != 0) co_return;
  // The service is looked up again after every wait: the platform may replace it.
  ReviewService* review = DeviceServices::of(world()).review();
  if (!review) co_return;
  review->createClient();
  co_await wait(kReviewClientDelay);

  auto request = std::make_shared<ReviewStep>();
  review = DeviceServices::of(world()).review();
  if (!review) co_return;
  review->requestReviewFlow([request](const ReviewResult& result, const ReviewInfo& info) {
    request->done = true;
    request->ok = result.ok();
    request->info = info;
  });
  while (!request->done) co_await nextFrame();
  if (!request->ok) co_return;

  auto launch = std::make_shared<ReviewStep>();
  review = DeviceServices::of(world()).review();
  if (!review) co_return;
  review->launchReviewFlow(request->info, [launch](const ReviewResult& result) {
    launch->done = true;
    launch->ok = result.ok();
  });
  while (!launch->done) co_await nextFrame();
  if (!launch->ok) co_return;
  world().prefs().setInt(kRateKey, 1);
}

}  // namespace tw
