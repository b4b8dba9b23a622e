// Input fields: what each content type keeps of typed text, the strict number reading, and who
// is told of which change.
#include "engine/ui/ui_input_field.h"

#include <gtest/gtest.h>

#include <optional>

#include "ui_test_components.h"

namespace tw::testing {
namespace {

using Log = std::vector<std::string>;
using Type = UiContentType;

// Checks text entry in two layers. The free functions are driven by tables: the filter keeps
// unfinished input such as "-." so that typing can go on, while the number readers return nullopt
// for what is not a number. The fixture then hooks a binding and a callback to both events of a
// real field and reads from the shared call log who was told what, and in which order. Text from
// the player goes through setTextFromUser, which filters and notifies; text from code goes through
// setText, which does neither.
struct FilterCase {
  const char* name;
  Type type;
  // Counted in characters; 0 means no limit.
  int limit;
  // UTF-8 bytes, deliberately invalid in some rows.
  std::string typed;
  std::string kept;
};
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

struct TypedText : ::testing::TestWithParam<FilterCase> {};

TEST_P(TypedText, keepsWhatTheContentTypeAccepts) {
  const FilterCase& c = GetParam();
  // Unwanted characters are dropped first and the limit counts what is left: "abc123" with limit 2
  // gives "12", and "-12.345" with limit 4 gives "-12.", as the minus and the point count too. A
  // minus is kept while nothing has been kept before it, so "x-3" gives "-3" but "1-2" gives "12".
  // A multi-byte character counts as one.
  EXPECT_EQ(filterTypedText(c.typed, c.type, c.limit), c.kept);
}

// Some literals are split in two because a hex escape takes in every hex digit that follows:
// written in one piece, "\xff" and "b" would become a single escape.
INSTANTIATE_TEST_SUITE_P(
    InputFields, TypedText,
    ::testing::Values(
        FilterCase{"standardKeepsPrintableText", Type::Standard, 0, "Hello, World! 42", "Hello, World! 42"},
        FilterCase{"standardDropsControlCharacters", Type::Standard, 0, "a\nb\tc\r\x7f", "abc"},
        FilterCase{"standardKeepsMultiByteCharacters", Type::Standard, 0, "h\xc3\xa9llo \xe2\x82\xac",
                   "h\xc3\xa9llo \xe2\x82\xac"},
        FilterCase{"theLimitCountsCharactersNotBytes", Type::Standard, 3, "h\xc3\xa9llo", "h\xc3\xa9l"},
        FilterCase{"theLimitNeverCutsACharacterInHalf", Type::Standard, 2,
                   "\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac", "\xe2\x82\xac\xe2\x82\xac"},
        FilterCase{"invalidBytesAreDropped", Type::Standard, 0,
                   "a\xff"
                   "b\x80"
                   "c",
                   "abc"},
        FilterCase{"aTruncatedSequenceIsDropped", Type::Standard, 0, "ab\xe2\x82", "ab"},
        FilterCase{"overlongAndSurrogateFormsAreDropped", Type::Standard, 0,
                   "\xc0\xaf"
                   "x\xed\xa0\x80",
                   "x"},
        FilterCase{"integerKeepsDigitsAndALeadingMinus", Type::IntegerNumber, 0, "-12a3", "-123"},
        FilterCase{"integerDropsAMinusAfterTheStart", Type::IntegerNumber, 0, "1-2", "12"},
        FilterCase{"integerKeepsOneMinus", Type::IntegerNumber, 0, "--5", "-5"},
        FilterCase{"integerDropsThePoint", Type::IntegerNumber, 0, "1.5", "15"},
        FilterCase{"integerDropsSpacesAndPlus", Type::IntegerNumber, 0, " +42 ", "42"},
        FilterCase{"integerTakesOnlyAsciiDigits", Type::IntegerNumber, 0,
                   "\xd9\xa1\xd9\xa2"
                   "7",
                   "7"},
        FilterCase{"aMinusAfterDroppedTextStillLeads", Type::IntegerNumber, 0, "x-3", "-3"},
        FilterCase{"integerLimitCountsKeptCharacters", Type::IntegerNumber, 2, "abc123", "12"},
        FilterCase{"decimalKeepsOnePoint", Type::DecimalNumber, 0, "3.14.15", "3.1415"},
        FilterCase{"decimalKeepsALeadingMinus", Type::DecimalNumber, 0, "-0.5", "-0.5"},
        FilterCase{"decimalDropsTheComma", Type::DecimalNumber, 0, "1,5", "15"},
        FilterCase{"decimalDropsAnExponent", Type::DecimalNumber, 0, "1e5", "15"},
        FilterCase{"aStartedNumberIsKeptWhileTyping", Type::DecimalNumber, 0, "-.", "-."},
        FilterCase{"decimalLimit", Type::DecimalNumber, 4, "-12.345", "-12."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NumberText, wholeNumbersAreReadStrictlyAndWithinRange) {
  // The smallest int is written as -2147483647 - 1 because the literal 2147483648 does not fit an
  // int, and the minus sign is applied to it separately. As a text, 2147483648 is one above the
  // largest int and must give nullopt, not wrap around.
  const std::pair<const char*, std::optional<int>> cases[] = {{"42", 42},
                                                              {"-7", -7},
                                                              {"007", 7},
                                                              {"", std::nullopt},
                                                              {"-", std::nullopt},
                                                              {"2147483647", 2147483647},
                                                              {"-2147483648", -2147483647 - 1},
                                                              {"2147483648", std::nullopt},
                                                              {"1.5", std::nullopt},
                                                              {" 1", std::nullopt},
                                                              {"+1", std::nullopt},
                                                              {"1-", std::nullopt}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(parseWholeNumber(text), expected) << text;
}

TEST(NumberText, realsAreReadInTheFixedCultureOnly) {
  // Digits on one side of the point are enough, so "-.5" and "5." are read, but a lone point is
  // not. Exponents, inf and nan, which strtod would accept, are refused.
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"0.00001", 0.00001},  {"-.5", -0.5},           {"5.", 5.0},
      {"12", 12.0},          {".", std::nullopt},     {"-", std::nullopt},
      {"", std::nullopt},    {"1e5", std::nullopt},   {"inf", std::nullopt},
      {"nan", std::nullopt}, {"1.2.3", std::nullopt}, {"1,5", std::nullopt},
      {" 1", std::nullopt}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(parseRealNumber(text), expected) << text;
  // A 1 with 400 zeros consists of digits only, but lies above the largest double, about 1.8e308;
  // the result must be nullopt and not infinity.
  EXPECT_EQ(parseRealNumber("1" + std::string(400, '0')), std::nullopt);
}

struct FieldFixture : ::testing::Test {
  void SetUp() override {
    registerUiTestComponents();
    callLog().clear();
    board.addComponent<Switchboard>();
    field.contentType = Type::DecimalNumber;
    // Bound without an argument, because the field passes its current text to TakeText. Ping,
    // bound below, takes none and so shows a listener that ignores the text.
    field.onValueChanged = {bind(&board, "Switchboard", "TakeText")};
    field.onEndEdit = {bind(&board, "Switchboard", "Ping")};
    // The words changed and ended set the callbacks' entries apart from those of the bindings in
    // the same log.
    field.valueChangedCallbacks.push_back([](const std::string& t) { callLog().push_back("changed " + t); });
    field.endEditCallbacks.push_back([](const std::string& t) { callLog().push_back("ended " + t); });
  }
  World world;
  GameObject& board = world.createObject("Board");
  GameObject& fieldObject = world.createObject("Amount");
  UiInputField& field = fieldObject.addComponent<UiInputField>();
};

TEST_F(FieldFixture, aUserEditIsFilteredThenNotifiedOnceWithTheKeptText) {
  EXPECT_TRUE(field.setTextFromUser("1a.5"));
  EXPECT_EQ(field.text, "1.5");
  // The binding is told before the callback, and both get the filtered text, without the a.
  EXPECT_EQ(callLog(), (Log{"Board.TakeText 1.5", "changed 1.5"}));
  EXPECT_EQ(field.realValue(), 1.5);
}

TEST_F(FieldFixture, anEditThatFiltersBackToTheSameTextNotifiesNoOne) {
  field.setTextFromUser("1.5");
  callLog().clear();
  // The x is dropped, which leaves the text the field already has. The result says whether the
  // text changed, so it is false here although the field can be edited.
  EXPECT_FALSE(field.setTextFromUser("1.5x"));
  EXPECT_TRUE(callLog().empty());
}

TEST_F(FieldFixture, textSetByCodeIsTakenAsGivenAndNotifiesNoOne) {
  field.setText("0.00012 BTC");
  EXPECT_EQ(field.text, "0.00012 BTC");
  // The text is read as a whole, so the letters at its end give nullopt and not 0.00012.
  EXPECT_EQ(field.realValue(), std::nullopt);
  EXPECT_TRUE(callLog().empty());
}

TEST_F(FieldFixture, endEditTellsItsListenersTheCurrentText) {
  field.setText("7");
  EXPECT_TRUE(field.endEdit());
  // The listeners are told although the player typed nothing and the text came from code.
  EXPECT_EQ(callLog(), (Log{"Board.Ping", "ended 7"}));
}

TEST_F(FieldFixture, aFieldThatCannotBeEditedIgnoresThePlayer) {
  const std::pair<const char*, void (*)(FieldFixture&)> blocks[] = {
      {"not interactable", [](FieldFixture& f) { f.field.interactable = false; }},
      {"hidden", [](FieldFixture& f) { f.fieldObject.setActive(false); }},
      {"disabled", [](FieldFixture& f) { f.field.setEnabled(false); }}};
  for (const auto& [name, block] : blocks) {
    // All three blocks are undone at the start of each round, since the field is shared; a block
    // left over from the round before would mask the one under test.
    field.interactable = true;
    fieldObject.setActive(true);
    field.setEnabled(true);
    // Set by code, so it adds nothing to the log, which has to stay empty through all the rounds.
    field.setText("1");
    block(*this);
    EXPECT_FALSE(field.setTextFromUser("2")) << name;
    EXPECT_FALSE(field.endEdit()) << name;
    EXPECT_EQ(field.text, "1") << name;
    EXPECT_TRUE(callLog().empty()) << name;
  }
}

TEST_F(FieldFixture, aListenerThatFillsTheFieldByCodeIsNotNotifiedOfItsOwnText) {
  // The bank panel's rule: an entry above the balance is replaced by the balance.
  field.valueChangedCallbacks.push_back([this](const std::string& t) {
    // The typed 12 is above 5, so it is overwritten. A text that is not a number counts as 0 and
    // is left alone. Because setText notifies no one, this listener does not set itself off again.
    if (parseRealNumber(t).value_or(0) > 5) field.setText("5.00000");
  });
  EXPECT_TRUE(field.setTextFromUser("12"));
  EXPECT_EQ(field.text, "5.00000");
  // Both entries show 12 because their listeners were added before this one and ran before it
  // replaced the text.
  EXPECT_EQ(callLog(), (Log{"Board.TakeText 12", "changed 12"}));
}

TEST_F(FieldFixture, aListenerThatEditsAsThePlayerKeepsItsTextButNotifiesNoOneAgain) {
  int calls = 0;
  field.valueChangedCallbacks.push_back([this, &calls](const std::string&) {
    ++calls;
    // Without a guard against nested notifications, the change from 1 to 9 would call this
    // listener a second time. There 9 would equal the current text and end the chain, leaving
    // calls at 2.
    field.setTextFromUser("9");
  });
  EXPECT_TRUE(field.setTextFromUser("1"));
  EXPECT_EQ(field.text, "9");
  EXPECT_EQ(calls, 1);
  // The listeners heard "1", the text the player typed.
  EXPECT_EQ(callLog(), (Log{"Board.TakeText 1", "changed 1"}));
}

TEST_F(FieldFixture, checkContentReportsBindingsAndAnArgumentAFieldDoesNotPass) {
  // SetUp already put one good binding in each list, so the ones added here are item 1 in both.
  field.onValueChanged.push_back(bind(&board, "Switchboard", "TakeText", "fixed"));
  field.onEndEdit.push_back(bind(&board, "Switchboard", "Nope"));
  field.characterLimit = -1;
  std::vector<std::string> problems;
  field.checkContent(problems);
  // One pass collects all three problems: the bindings of each list first, then the field's own
  // setting. The argument is reported because the field's text is passed in its place.
  EXPECT_EQ(problems,
            (Log{"onValueChanged item 1: an input field passes its text to Switchboard.TakeText; the "
                 "argument \"fixed\" is not used",
                 "onEndEdit item 1: Switchboard has no method \"Nope\"",
                 "characterLimit must be 0 (no limit) or more"}));
}

}  // namespace
}  // namespace tw::testing
