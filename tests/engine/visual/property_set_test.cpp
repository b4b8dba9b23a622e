// Property sets: typed values by name, and their content form.
#include "engine/visual/property_set.h"

#include <gtest/gtest.h>

namespace tw::testing {
namespace {

// Checks that a property set keeps each value under a name together with its kind, that a getter
// of another kind answers with nothing, and that a new value under a used name replaces the old
// one, kind included. The later tests take a set through JSON: propertySetToJson writes it, and
// readPropertySet fills another set while adding a line to the problems list for each entry it
// refuses.
TEST(PropertySet, eachValueReadsBackAsItsOwnKindAndAsNoOther) {
  PropertySet set;
  set.setColor("c", {1, 0, 0, 1});
  set.setVec4("v", {1, 2, 3, 4});
  set.setFloat("f", 0.5f);
  set.setInt("i", 7);
  set.setTexture("t", "ripples");
  EXPECT_EQ(set.getColor("c"), (Color{1, 0, 0, 1}));
  EXPECT_EQ(set.getVec4("v"), glm::vec4(1, 2, 3, 4));
  EXPECT_EQ(set.getFloat("f"), 0.5f);
  EXPECT_EQ(set.getInt("i"), 7);
  EXPECT_EQ(set.getTexture("t"), "ripples");
  for (const char* name : {"c", "v", "f", "i", "t"}) {
    // Each has_value() adds 0 or 1, so the sum counts the getters that answer. For "i" it is
    // 0+0+0+1+0; a getFloat that converted whole numbers would make it 2.
    const int matches = set.getColor(name).has_value() + set.getVec4(name).has_value() +
                        set.getFloat(name).has_value() + set.getInt(name).has_value() +
                        set.getTexture(name).has_value();
    EXPECT_EQ(matches, 1) << name;
  }
  EXPECT_EQ(set.kindOf("t"), PropertyKind::Texture);
  EXPECT_FALSE(set.has("missing"));
  EXPECT_EQ(set.getFloat("missing"), std::nullopt);
}

TEST(PropertySet, theRingsArcIsAWholeNumberAndARealSetInItsPlaceReplacesIt) {
  PropertySet ring;
  ring.setInt("_Arc1", 180);
  EXPECT_EQ(ring.getInt("_Arc1"), 180);
  EXPECT_EQ(ring.getFloat("_Arc1"), std::nullopt);
  ring.setFloat("_Arc1", 180.0f);  // a mistake in the caller: now the shader sees no int
  EXPECT_EQ(ring.kindOf("_Arc1"), PropertyKind::Float);
  EXPECT_EQ(ring.getInt("_Arc1"), std::nullopt);
  // Still one entry: the float took over the name instead of standing beside the int.
  EXPECT_EQ(ring.size(), 1u);
  EXPECT_TRUE(ring.remove("_Arc1"));
  EXPECT_FALSE(ring.remove("_Arc1"));
  EXPECT_TRUE(ring.empty());
}

TEST(PropertySet, theContentFormReadsBackWhatWasWritten) {
  PropertySet set;
  set.setColor("_WaterColor", {0, 0.5f, 1, 1});
  set.setVec4("_MoveDirection", {1, 0, -1, 0});
  set.setFloat("_WaterDepth", 0.25f);
  set.setInt("_Arc1", 360);
  set.setTexture("_DistTex", "ripples");
  std::vector<std::string> problems;
  PropertySet back;
  readPropertySet(propertySetToJson(set), back, problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(back, set);
}

TEST(PropertySet, badEntriesAreReportedByNameAndTheGoodOnesKept) {
  // One good entry among eight bad ones, each wrong in its own way. 3000000000 is whole but above
  // 2147483647, the largest 32-bit int, so it fails on range and not on kind.
  const Json j = Json::parse(R"({
    "_Ok": { "int": 1 },
    "_Fraction": { "int": 1.5 },
    "_Big": { "int": 3000000000 },
    "_Short": { "vec4": [1, 2, 3] },
    "_Kind": { "double": 1 },
    "_Two": { "int": 1, "float": 1 },
    "_Bare": 0.5,
    "_Colour": { "color": "red" },
    "_Tex": { "texture": 5 }
  })");
  PropertySet set;
  std::vector<std::string> problems;
  readPropertySet(j, set, problems);
  EXPECT_EQ(set.size(), 1u);
  EXPECT_EQ(set.getInt("_Ok"), 1);
  ASSERT_EQ(problems.size(), 8u);
  // Searches for part of a line, so the checks below depend neither on the order of the problems
  // nor on the text around the quoted part.
  const auto has = [&](const std::string& part) {
    for (const auto& p : problems)
      if (p.find(part) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("_Fraction: expected a whole number"));
  EXPECT_TRUE(has("_Big: number out of range"));
  EXPECT_TRUE(has("_Short: expected a list of 4 numbers"));
  EXPECT_TRUE(has("_Kind: unknown kind \"double\""));
  EXPECT_TRUE(has("_Two: expected one { \"kind\": value }"));
  EXPECT_TRUE(has("_Bare: expected one { \"kind\": value }"));
  EXPECT_TRUE(has("_Colour: expected a colour"));
  EXPECT_TRUE(has("_Tex: expected a texture name"));
}

}  // namespace
}  // namespace tw::testing
