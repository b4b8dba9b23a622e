// The saved slot stack: a stored count read into range (and what is shown and logged), one more
// and one fewer at the edges of the slots, for stacks that refuse or count beyond their slots.
#include "game/kit/slot_stack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/log.h"
#include "engine/store/pref_store.h"
#include "engine/world/world.h"

namespace tw {
namespace {

// Runs a SlotStack over four hidden slot objects and checks the three things it keeps in line: the
// caller's count, the number stored under the key, and which slots are shown. The stack object
// itself is built anew for nearly every call, so everything that lasts between calls lives in that
// count and the store. A load comes first, since it brings the count into range before a push or
// pop relies on it. The overflow mode then decides whether a full stack refuses or goes on
// counting.
constexpr const char* kKey = "Farm_Box1_count";
constexpr int kSlots = 4;

class SlotStackTest : public ::testing::Test {
 protected:
  SlotStackTest() {
    for (int i = 0; i < kSlots; ++i) world.createObject("Slot" + std::to_string(i), &holder).setActive(false);
  }

  SlotStack stack(SlotStack::Overflow overflow) {
    return SlotStack(world.prefs(), kKey, &holder, kSlots, count, overflow);
  }

  // One digit for each slot, bottom slot first: "1100" is a count of two.
  std::string shown() const {
    std::string out;
    for (std::size_t i = 0; i < holder.childCount(); ++i) out += holder.child(i)->activeSelf() ? '1' : '0';
    return out;
  }
  // The fallback of -99 is a value no test stores, so a missing key cannot pass for a stored 0.
  std::int64_t stored() { return world.prefs().getInt(kKey, -99); }

  World world;
  GameObject& holder = world.createObject("Slots");
  // Never a valid count, so a load that fails to write it is noticed even when the right answer is
  // 0.
  int count = -1;
};

struct StoredCase {
  std::optional<std::int64_t> stored;  // none: the key is missing
  SlotStack::Overflow overflow;
  int count;
  const char* shown;
  const char* logged;  // part of the log line, or "" for none
};
void PrintTo(const StoredCase& c, std::ostream* os) {
  *os << "stored " << (c.stored ? std::to_string(*c.stored) : "nothing")
      << (c.overflow == SlotStack::Overflow::Counted ? ", counted beyond the slots" : "");
}

class SlotStackLoad : public SlotStackTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(SlotStackLoad, aStoredCountIsReadIntoRangeShownAndAnyChangeLogged) {
  const StoredCase c = GetParam();
  if (c.stored) world.prefs().setInt(kKey, *c.stored);
  // A slot the content left shown is hidden when the count does not reach it.
  holder.child(3)->setActive(true);
  // Starts after the setup, so the captured text holds only what the load itself writes.
  LogCapture log;
  stack(c.overflow).load();
  EXPECT_EQ(count, c.count);
  EXPECT_EQ(shown(), c.shown);
  if (*c.logged) {
    // Reading the optional here relies on the table: a case that expects a log line also has a
    // stored number.
    EXPECT_TRUE(log.contains(std::string("warning: ") + kKey + " holds " + std::to_string(*c.stored)))
        << log.text();
    EXPECT_TRUE(log.contains(c.logged)) << log.text();
    EXPECT_TRUE(log.contains("read as " + std::to_string(c.count))) << log.text();
  } else {
    EXPECT_EQ(log.text(), "") << "a count in range is not worth a line";
  }
}

constexpr auto kRefused = SlotStack::Overflow::Refused;
constexpr auto kCounted = SlotStack::Overflow::Counted;

// With four slots a stored 9 becomes 4 when the stack refuses and stays 9 when it counts on. The
// value 1 << 40 does not fit the 32-bit count; cut to its low 32 bits it would read as 0, so it
// has to be limited to INT32_MAX before it is narrowed.
INSTANTIATE_TEST_SUITE_P(
    StoredCounts, SlotStackLoad,
    ::testing::Values(StoredCase{std::nullopt, kRefused, 0, "0000", ""},
                      StoredCase{-3, kRefused, 0, "0000", "negative"}, StoredCase{0, kRefused, 0, "0000", ""},
                      StoredCase{2, kRefused, 2, "1100", ""}, StoredCase{4, kRefused, 4, "1111", ""},
                      StoredCase{9, kRefused, 4, "1111", "more than its 4 slots"},
                      StoredCase{std::int64_t{1} << 40, kRefused, 4, "1111", "more than its 4 slots"},
                      // A pile counts what it cannot draw: only a negative count is wrong there.
                      StoredCase{-3, kCounted, 0, "0000", "negative"}, StoredCase{4, kCounted, 4, "1111", ""},
                      StoredCase{9, kCounted, 9, "1111", ""},
                      StoredCase{std::int64_t{1} << 40, kCounted, INT32_MAX, "1111",
                                 "more than a count can be"}));

TEST_F(SlotStackTest, aStackThatRefusesWhenFullChangesNothingAndStoresNothing) {
  stack(kRefused).load();
  for (int i = 0; i < kSlots; ++i) ASSERT_TRUE(stack(kRefused).push());
  world.prefs().setInt(kKey, 77);  // a store that is not written again shows here
  EXPECT_FALSE(stack(kRefused).push());
  EXPECT_EQ(count, kSlots);
  EXPECT_EQ(stored(), 77);
  EXPECT_EQ(stack(kRefused).top(), holder.child(3));
}

TEST_F(SlotStackTest, eachChangeShowsOrHidesTheTopSlotAndIsStoredAtOnce) {
  stack(kRefused).load();
  GameObject* handed = nullptr;
  stack(kRefused).push([&](GameObject& s) {
    // Only notes the slot and does not show it, which is why slot 0 stays hidden for the rest of
    // this test.
    handed = &s;
    EXPECT_EQ(count, 0) << "the slot is handed over before the count moves";
  });
  EXPECT_EQ(handed, holder.child(0));
  EXPECT_EQ(shown(), "0000") << "the caller's show decides how the slot is shown";
  stack(kRefused).push();
  // Without a callback the stack shows the slot itself: slot 1, the second from the bottom.
  EXPECT_EQ(shown(), "0100");
  EXPECT_EQ(stored(), 2);
  EXPECT_EQ(stack(kRefused).top(), holder.child(1));
  EXPECT_TRUE(stack(kRefused).pop());
  // The pop hides slot 1 again, while the count of 1 still includes slot 0, which was never shown.
  EXPECT_EQ(shown(), "0000");
  EXPECT_EQ(stored(), 1);
  EXPECT_TRUE(stack(kRefused).pop());
  EXPECT_FALSE(stack(kRefused).pop()) << "an empty stack stays empty";
  EXPECT_EQ(count, 0);
  EXPECT_EQ(stored(), 0);
  EXPECT_EQ(stack(kRefused).top(), nullptr);
}

TEST_F(SlotStackTest, aCountBeyondTheSlotsKeepsThemAllShownUntilItIsBackWithinThem) {
  stack(kCounted).load();
  for (int i = 0; i < kSlots + 2; ++i) ASSERT_TRUE(stack(kCounted).push());
  EXPECT_EQ(count, 6);
  EXPECT_EQ(stored(), 6);
  EXPECT_EQ(stack(kCounted).top(), holder.child(3));
  stack(kCounted).pop();
  // From 6 through 5 to 4: the count has only come back to the number of slots, so none is hidden
  // yet. The next pop, to 3, hides slot 3.
  stack(kCounted).pop();
  EXPECT_EQ(shown(), "1111");
  stack(kCounted).pop();
  EXPECT_EQ(shown(), "1110");
  EXPECT_EQ(stack(kCounted).top(), holder.child(2));
}

TEST_F(SlotStackTest, aStackWithoutSlotsNeverHandsOutOne) {
  SlotStack none(world.prefs(), kKey, nullptr, 0, count, kCounted);
  none.load();
  // A counting stack accepts the push even with no slots, but has no object to pass to the
  // callback and must not call it.
  EXPECT_TRUE(none.push([](GameObject&) { ADD_FAILURE() << "no slot to show"; }));
  EXPECT_EQ(count, 1);
  EXPECT_EQ(none.top(), nullptr);
  // Leaves the overflow mode to its default, which refuses: with no slots the stack is full from
  // the start.
  EXPECT_FALSE(SlotStack(world.prefs(), kKey, nullptr, 0, count).push());
}

}  // namespace
}  // namespace tw
