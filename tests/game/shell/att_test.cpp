// Tracking consent: the explanation screen's button and its stored answer, the request object
// across scene changes, and what a request does without (the shipped case) and with a platform
// tracking prompt.
#include "game/shell/att.h"

#include <gtest/gtest.h>

#include "engine/device/device_services.h"
#include "engine/device/scripted_tracking_prompt.h"
#include "engine/store/pref_store.h"
#include "engine/world/world.h"

namespace tw {
namespace {

// Exercises the consent screen and the request object on a bare world with an in-memory store.
// start builds the world, the request object and the screen, and calling it again on the same
// store acts as a restart. A request shows the screen first, the screen's button stores the answer
// and raises the platform prompt, and without an installed prompt requests have no effect. A
// prompt has to be installed after start, because it belongs to the current world.
constexpr double kFrame = 1.0 / 60;

class ConsentTest : public ::testing::Test {
 protected:
  void start(PrefStore& store) {
    world = std::make_unique<World>();
    world->setPrefs(&store);
    att = &world->createObject("ATT").addComponent<ATT>();
    // The explanation screen with its button a level down, as the content lays it out.
    GameObject& screen = world->createObject("Consent");
    view = &screen.addComponent<ATTConsentView>();
    GameObject& frame = world->createObject("Frame", &screen);
    button = &world->createObject("Next", &frame).addComponent<UiButton>();
    // One frame lets the screen find its button in the child object, since nothing here assigns
    // nextButton.
    world->step(kFrame);
  }

  ScriptedTrackingPrompt& installPrompt() {
    auto prompt = std::make_unique<ScriptedTrackingPrompt>(TrackingStatus::Authorized, 0.5);
    // The reference is taken before ownership moves to the device services. It stays valid only
    // while they keep this prompt.
    ScriptedTrackingPrompt& ref = *prompt;
    DeviceServices::of(*world).setTrackingPrompt(std::move(prompt));
    return ref;
  }

  void run(double seconds) {
    // Adding 0.5 rounds to the nearest frame count, so a quotient just below a whole number does
    // not lose a frame.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) world->step(kFrame);
  }

  // Declared before the world, so it is destroyed after it: the world keeps a plain pointer to the
  // store.
  std::unique_ptr<PrefStore> store = PrefStore::openInMemory();
  std::unique_ptr<World> world;
  ATT* att = nullptr;
  ATTConsentView* view = nullptr;
  UiButton* button = nullptr;
};

TEST_F(ConsentTest, PressingTheButtonOnceStoresTheAnswerAndHidesTheScreenForGood) {
  start(*store);
  EXPECT_EQ(view->nextButton.get(), button);
  EXPECT_FALSE(view->IsDidAcceptConsentView());
  ASSERT_TRUE(button->press());
  EXPECT_EQ(store->getInt("ATT_consentView"), 1);
  EXPECT_FALSE(view->gameObject().activeSelf());
  EXPECT_TRUE(view->IsDidAcceptConsentView());

  start(*store);  // a restart
  EXPECT_TRUE(view->IsDidAcceptConsentView());
}

TEST_F(ConsentTest, TheButtonWorksWithoutTheRequestObject) {
  start(*store);
  world->destroy(att->gameObject());
  world->step(kFrame);
  ASSERT_EQ(ATT::instance, nullptr);
  // The handler is called directly while ATT::instance is null, so storing the answer and hiding
  // the screen must not depend on it.
  view->onConsentViewDidAcceptEvent();
  EXPECT_EQ(store->getInt("ATT_consentView"), 1);
  EXPECT_FALSE(view->gameObject().activeSelf());
}

TEST_F(ConsentTest, TheRequestObjectSurvivesSceneChanges) {
  start(*store);
  // The new scene creates only "Level", so an "ATT" found afterwards must be the one carried over,
  // while "Consent" went with the old scene.
  world->setSceneLoader([](World& w, int) { w.createObject("Level"); });
  world->loadSceneNow(1);
  EXPECT_EQ(ATT::instance, att);
  EXPECT_NE(world->find("ATT"), nullptr);
  EXPECT_EQ(world->find("Consent"), nullptr);
}

TEST(ConsentContent, TheRequestObjectMustBeARootObject) {
  World world;
  auto root = std::make_unique<GameObject>(world, "Systems");
  auto& nested = root->buildChild(std::make_unique<GameObject>(world, "ATT")).addComponent<ATT>();
  auto& top = root->addComponent<ATT>();
  std::vector<std::string> problems;
  top.checkContent(problems);
  EXPECT_TRUE(problems.empty());
  // The list was still empty after the root object's check, so the single problem comes from the
  // nested one.
  nested.checkContent(problems);
  EXPECT_EQ(problems.size(), 1u);
}

TEST_F(ConsentTest, WithoutAPlatformPromptEveryRequestDoesNothing) {
  start(*store);
  // The screen starts hidden, so a request that wrongly showed it would be noticed.
  view->gameObject().setActive(false);
  EXPECT_FALSE(att->CanRequestAuthorization());
  att->RequestPermissionPopup(view);
  att->RequestPermissionPopup(nullptr);
  att->RequestAuthorizationTracking();
  run(2);
  EXPECT_FALSE(view->gameObject().activeSelf()) << "nothing visible happens";
  EXPECT_EQ(store->getInt("ATT_consentView"), 0);
}

TEST_F(ConsentTest, WithAPromptTheScreenComesFirstAndItsButtonRaisesThePrompt) {
  start(*store);
  ScriptedTrackingPrompt& prompt = installPrompt();
  view->gameObject().setActive(false);
  EXPECT_TRUE(att->CanRequestAuthorization());

  att->RequestPermissionPopup(view);
  EXPECT_TRUE(view->gameObject().activeSelf());
  EXPECT_EQ(prompt.requests(), 0) << "the player reads the screen first";

  // The prompt is raised within the press itself, with no frame in between.
  button->press();
  EXPECT_EQ(prompt.promptsShown(), 1);
  // The scripted answer takes 0.5 s, so one second is enough for the status to change.
  run(1);
  EXPECT_EQ(prompt.status(), TrackingStatus::Authorized);
  EXPECT_FALSE(att->CanRequestAuthorization());
  att->RequestPermissionPopup(view);
  att->RequestAuthorizationTracking();
  EXPECT_EQ(prompt.requests(), 1) << "an answered prompt is not asked again";
  EXPECT_FALSE(view->gameObject().activeSelf());
}

TEST_F(ConsentTest, WithAPromptAnAcceptedScreenIsSkipped) {
  // The answer is saved before start, as from an earlier session, so the request goes straight to
  // the prompt.
  store->setInt("ATT_consentView", 1);
  start(*store);
  ScriptedTrackingPrompt& prompt = installPrompt();
  view->gameObject().setActive(false);
  att->RequestPermissionPopup(view);
  EXPECT_FALSE(view->gameObject().activeSelf());
  EXPECT_EQ(prompt.promptsShown(), 1);
}

}  // namespace
}  // namespace tw
