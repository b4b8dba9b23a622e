// The simulated review service: a client, a flow request, a launch; each answered later on
// unscaled time, with success or the error it was told to give.
#include <gtest/gtest.h>

#include <optional>

#include "ad_recorder.h"
#include "engine/device/simulated_review_service.h"
#include "engine/reflect/reflect.h"

namespace tw::testing {
namespace {

// Runs the simulated review service through requests, launches, errors and owner-guarded
// callbacks. The request and launch helpers make a call, check that it was not answered at once,
// step the world for a second and return the answer with its arrival time. Info from a request is
// what a launch needs, and a client must be created before either can succeed. Tests act through
// the ReviewService interface and read counters and settings from the concrete simulated service.
class Review : public ::testing::Test {
 protected:
  struct Answer {
    ReviewResult result;
    ReviewInfo info;
    double at;
  };

  // Asks for a flow and runs until it is answered.
  Answer request() {
    std::optional<Answer> answer;
    // The callback writes to a local by reference, so it has to run before this method returns.
    // The one-second run below covers the 0.5 s delay.
    service().requestReviewFlow([&](const ReviewResult& r, const ReviewInfo& i) {
      answer = Answer{r, i, world.time().unscaledTime};
    });
    EXPECT_FALSE(answer) << "answered inside the call";
    runFor(world, 1.0);
    EXPECT_TRUE(answer);
    // An ASSERT cannot be used in a method that returns a value, so an unanswered request yields a
    // default Answer rather than a read from an empty optional.
    return answer.value_or(Answer{});
  }
  // Works as request does, but a launch reports only a result, so the info in the returned Answer
  // stays default.
  Answer launch(const ReviewInfo& info) {
    std::optional<Answer> answer;
    service().launchReviewFlow(info, [&](const ReviewResult& r) {
      answer = Answer{r, {}, world.time().unscaledTime};
    });
    EXPECT_FALSE(answer) << "answered inside the call";
    runFor(world, 1.0);
    EXPECT_TRUE(answer);
    return answer.value_or(Answer{});
  }
  ReviewService& service() { return *device.review(); }

  World world;
  // Members are initialised in declaration order: world must precede device, and device must
  // precede review.
  DeviceServices& device = DeviceServices::of(world);
  SimulatedReviewService& review = *device.as<SimulatedReviewService>();
};

TEST_F(Review, aClientRequestsThenLaunchesAFlowEachAnsweredAfterItsDelayWhilePaused) {
  world.setTimeScale(0);
  service().createClient();
  const double askedAt = world.time().unscaledTime;
  const Answer flow = request();
  EXPECT_TRUE(flow.result.ok());
  EXPECT_TRUE(flow.info.valid());
  // Measured on unscaled time. With the time scale at 0 a delay on game time would never run out.
  // One frame of slack is allowed because answers arrive on frame boundaries.
  EXPECT_NEAR(flow.at - askedAt, 0.5, kFrame);

  const double launchedAt = world.time().unscaledTime;
  const Answer done = launch(flow.info);
  EXPECT_TRUE(done.result.ok()) << done.result.message;
  EXPECT_NEAR(done.at - launchedAt, 0.5, kFrame);

  EXPECT_EQ(review.clientsCreated(), 1);
  EXPECT_EQ(review.requests(), 1);
  EXPECT_EQ(review.launches(), 1);
  EXPECT_EQ(review.successfulLaunches(), 1);
  EXPECT_EQ(world.time().time, 0) << "the game clock never moved";
}

// A way to make the service fail, with the error expected at each of the two stages.
struct ErrorCase {
  const char* name;
  std::function<void(SimulatedReviewService&)> configure;
  bool makeClient;
  ReviewError requestError;  // None: the request succeeds and the launch is tried
  ReviewError launchError;
};

// GoogleTest finds this by argument lookup and prints the case name in failure messages, in place
// of the object's raw bytes.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class ReviewErrors : public Review, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ReviewErrors, anErrorIsAnsweredLaterAndNoLaunchSucceeds) {
  const ErrorCase& c = GetParam();
  c.configure(review);
  if (c.makeClient) service().createClient();
  const Answer flow = request();
  EXPECT_EQ(flow.result.error, c.requestError);
  if (c.requestError != ReviewError::None) {
    EXPECT_FALSE(flow.result.ok());
    EXPECT_FALSE(flow.result.message.empty());
    EXPECT_FALSE(flow.info.valid());
  }
  // The launch is made in every case, also with the invalid info of a failed request. A refused
  // request therefore leads to InvalidInfo here, while a missing client is reported as NoClient
  // both times.
  const Answer done = launch(flow.info);
  EXPECT_EQ(done.result.error, c.launchError);
  EXPECT_FALSE(done.result.ok());
  EXPECT_EQ(review.successfulLaunches(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReviewErrors,
    ::testing::Values(ErrorCase{"a request without a client", [](SimulatedReviewService&) {}, false,
                                ReviewError::NoClient, ReviewError::NoClient},
                      ErrorCase{"a request the store refuses",
                                [](SimulatedReviewService& s) {
                                  s.settings().requestError = ReviewError::StoreUnavailable;
                                },
                                true, ReviewError::StoreUnavailable, ReviewError::InvalidInfo},
                      ErrorCase{
                          "a launch that fails",
                          [](SimulatedReviewService& s) { s.settings().launchError = ReviewError::Internal; },
                          true, ReviewError::None, ReviewError::Internal}));

TEST_F(Review, aReviewInfoServesOneLaunchOnly) {
  service().createClient();
  const Answer flow = request();
  ASSERT_TRUE(flow.result.ok());
  EXPECT_TRUE(launch(flow.info).result.ok());
  // The first launch used the info up, so presenting it again is refused just like the made-up one
  // below.
  EXPECT_EQ(launch(flow.info).result.error, ReviewError::InvalidInfo);
  EXPECT_EQ(launch(ReviewInfo{12345}).result.error, ReviewError::InvalidInfo);
  EXPECT_EQ(review.successfulLaunches(), 1);
  // Refused launches count too: one success and two refusals make three.
  EXPECT_EQ(review.launches(), 3);
}

// Stands for the HUD that runs the ratings prompt.
class PromptOwner : public Component {
  TW_COMPONENT(PromptOwner)
  int answers = 0;
};

TEST_F(Review, aGuardedCallbackIsDroppedWhenItsOwnerIsDestroyedFirst) {
  service().createClient();
  GameObject& hud = world.createObject("UiManager");
  auto& owner = hud.addComponent<PromptOwner>();
  int ownerAnswers = 0;
  int outsideAnswers = 0;
  service().requestReviewFlow(
      guarded(&owner, [&](const ReviewResult&, const ReviewInfo&) { ++ownerAnswers; }));
  // Same request with no owner. If both callbacks stayed silent, the service would be at fault; 0
  // against 1 shows that the guard dropped the first.
  service().requestReviewFlow(
      guarded(nullptr, [&](const ReviewResult&, const ReviewInfo&) { ++outsideAnswers; }));
  world.destroy(hud);
  runFor(world, 1.0);
  EXPECT_EQ(ownerAnswers, 0);
  EXPECT_EQ(outsideAnswers, 1) << "a null owner guards nothing";
  // A dropped callback must not leave its request waiting in the service.
  EXPECT_FALSE(review.hasPending());
}

TEST_F(Review, aGuardedCallbackRunsWhileItsOwnerLives) {
  service().createClient();
  GameObject& hud = world.createObject("UiManager");
  auto& owner = hud.addComponent<PromptOwner>();
  service().requestReviewFlow(guarded(&owner, [&owner](const ReviewResult& r, const ReviewInfo&) {
    if (r.ok()) ++owner.answers;
  }));
  runFor(world, 1.0);
  EXPECT_EQ(owner.answers, 1);
}

}  // namespace
}  // namespace tw::testing
