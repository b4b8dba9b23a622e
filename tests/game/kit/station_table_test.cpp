// The station table: reactions found by the volume's name, only for the character class they
// were written for, and the rule for a trigger name registered twice.
#include "game/kit/station_table.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/reflect/reflect.h"
#include "engine/world/world.h"

namespace tw {

// Stands in for a game character and records each reaction that runs on it, so a test can compare
// the whole sequence at once. Handlers go into the table under a trigger name and a module name;
// enter, stay and exit then look up the volume's name and run the matching handler if the
// character's class fits. The module name plays no part in that lookup and only settles what
// happens when a trigger name is registered twice.
class Walker : public Component {
  TW_COMPONENT(Walker)
 public:
  std::vector<std::string> seen;
};
// A descendant of Walker, to show that a handler written for the base class also accepts it.
class Runner : public Walker {
  TW_COMPONENT(Runner)
};
// Unrelated to Walker and without a seen list, so a handler run on it would be working on the
// wrong class.
class Stranger : public Component {
  TW_COMPONENT(Stranger)
};

namespace {

// Handlers that write down which reaction ran, on which volume.
StationTable::Handlers<Walker> noting(const std::string& tag) {
  // Builds one handler for each event. The inner lambda copies the tag because the table keeps the
  // handler after this function has returned; the event word is a string literal, so keeping its
  // pointer is enough.
  auto note = [tag](const char* what) {
    return [tag, what](Walker& w, GameObject& volume) {
      w.seen.push_back(tag + " " + what + " " + volume.name());
    };
  };
  return {.enter = note("enter"), .stay = note("stay"), .exit = note("exit")};
}

class StationTableTest : public ::testing::Test {
 protected:
  World world;
  StationTable table;
  GameObject& money = world.createObject("MoneyTrigger");
  GameObject& bin = world.createObject("BinTrigger");
  // Never registered, so it stands for a volume the table knows nothing about.
  GameObject& unknown = world.createObject("SitTrigger");
  Walker& walker = world.createObject("Walker").addComponent<Walker>();
};

TEST_F(StationTableTest, eachEventRunsTheReactionOfTheVolumesNameAndNoOther) {
  table.add("MoneyTrigger", "shell", noting("money"));
  table.add("BinTrigger", "shell", noting("bin"));
  table.enter(walker, money);
  table.stay(walker, money);
  table.exit(walker, bin);
  // A name without a row is passed over in silence, with no error and no entry in the list.
  table.enter(walker, unknown);
  table.exit(walker, unknown);
  EXPECT_EQ(walker.seen, (std::vector<std::string>{"money enter MoneyTrigger", "money stay MoneyTrigger",
                                                   "bin exit BinTrigger"}));
  EXPECT_TRUE(table.has("BinTrigger"));
  EXPECT_FALSE(table.has("SitTrigger"));
}

TEST_F(StationTableTest, aReactionLeftOutDoesNothing) {
  // The class is spelled out because a braced list gives the compiler nothing to deduce it from,
  // unlike the typed result of noting.
  table.add<Walker>("MoneyTrigger", "shell",
                    {.exit = [](Walker& w, GameObject&) { w.seen.push_back("exit only"); }});
  table.enter(walker, money);
  table.stay(walker, money);
  table.exit(walker, money);
  EXPECT_EQ(walker.seen, std::vector<std::string>{"exit only"});
}

TEST_F(StationTableTest, aReactionRunsForItsCharacterClassAndItsDescendantsOnly) {
  table.add("MoneyTrigger", "shell", noting("money"));
  Runner& runner = world.createObject("Runner").addComponent<Runner>();
  Stranger& stranger = world.createObject("Stranger").addComponent<Stranger>();
  table.enter(runner, money);
  // The name matches but the class does not, so the table has to check the class before it calls
  // the handler.
  table.enter(stranger, money);
  EXPECT_EQ(runner.seen, std::vector<std::string>{"money enter MoneyTrigger"});
  EXPECT_TRUE(walker.seen.empty());
}

TEST_F(StationTableTest, registeringAgainForTheSameModuleReplacesTheRow) {
  table.add("MoneyTrigger", "shell", noting("first"));
  // Same trigger and same module, so this counts as a fresh registration and not as a clash.
  table.add("MoneyTrigger", "shell", noting("again"));
  table.enter(walker, money);
  EXPECT_EQ(walker.seen, std::vector<std::string>{"again enter MoneyTrigger"}) << "one row, not two";
}

TEST_F(StationTableTest, aTriggerNameTakenByAnotherModuleFailsLoudlyAndKeepsTheFirstRow) {
  table.add("MoneyTrigger", "shell", noting("shell"));
  try {
    table.add("MoneyTrigger", "lumber", noting("lumber"));
    FAIL() << "a second module's row under a taken name was accepted";
  } catch (const std::logic_error& e) {
    const std::string what = e.what();
    // The message has to name the trigger and both modules, so whoever adds the second row can see
    // whom it collides with.
    EXPECT_NE(what.find("MoneyTrigger"), std::string::npos) << what;
    EXPECT_NE(what.find("lumber"), std::string::npos) << what;
    EXPECT_NE(what.find("shell"), std::string::npos) << what;
  }
  // The refused call must leave the table as it was, with the first module's handler still
  // answering.
  table.enter(walker, money);
  EXPECT_EQ(walker.seen, std::vector<std::string>{"shell enter MoneyTrigger"});
}

}  // namespace
}  // namespace tw
