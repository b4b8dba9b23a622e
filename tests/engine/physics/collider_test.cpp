// Collider shapes in world space (transform, scale rules, directions), their registration by
// name and what the content checker says about bad values.
#include "engine/physics/collider.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/register_physics.h"
#include "engine/world/world.h"

namespace tw::testing {
namespace {

// The comparison is absolute, so the tolerance does not grow with the coordinates; the table stays
// within a few units of the origin, where float rounding is well below it.
constexpr float kEps = 1e-5f;

void expectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, kEps) << what;
  EXPECT_NEAR(actual.y, expected.y, kEps) << what;
  EXPECT_NEAR(actual.z, expected.z, kEps) << what;
}

// An object under a parent, both with their own transform.
struct Placement {
  // The defaults leave both transforms at identity, so a case names only what it changes.
  // Designated initializers have to follow the order of these fields.
  glm::vec3 parentPosition{0.0f};
  glm::vec3 parentEuler{0.0f};
  glm::vec3 parentScale{1.0f};
  glm::vec3 position{0.0f};
  glm::vec3 euler{0.0f};
  glm::vec3 scale{1.0f};
};

struct ShapeCase {
  const char* name;
  Placement placement;
  std::function<void(GameObject&)> addCollider;
  Shape expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name of a failing case instead
// of the raw bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

// C has to be spelled out at the call, because it cannot be deduced from a lambda that still has
// to become a std::function.
template <class C>
std::function<void(GameObject&)> with(std::function<void(C&)> set) {
  // set is captured by copy, since the table keeps the returned function long after the argument
  // is gone.
  return [set](GameObject& o) { set(o.addComponent<C>()); };
}

// The axes are written out rather than computed from angles, so an expected box does not depend on
// rotation code. Each half extent belongs to the axis of the same index.
Box boxShape(glm::vec3 center, glm::vec3 x, glm::vec3 y, glm::vec3 z, glm::vec3 half) {
  Box b;
  b.center = center;
  b.axes[0] = x;
  b.axes[1] = y;
  b.axes[2] = z;
  b.halfExtents = half;
  return b;
}

// Capsule height is the full length with both caps, and the expected ends are those of the inner
// segment. Scale (2, 3, 1) on an upright capsule of radius 0.5 and height 2 gives radius 0.5 *
// max(2, 1) = 1 and height 6, so the ends lie 6 / 2 - 1 = 2 from the centre. That distance stops
// at 0: height 0.6 with radius 0.5 would give -0.2, and both ends fall on the centre.
const ShapeCase kShapeCases[] = {
    {"a box follows position, rotation and per-axis scale, offset included",
     {.position = {5, 0, 0}, .euler = {0, 90, 0}, .scale = {2, 1, 1}},
     with<BoxCollider>([](BoxCollider& c) {
       // Size times scale is (2, 2, 3), halved to (1, 1, 1.5). The 1.5 stays with local Z, which
       // the turn points along world X.
       c.size = {1, 2, 3};
       c.center = {1, 1, 0};
     }),
     // The offset is scaled then turned: (1,1,0) -> (2,1,0) -> (0,1,-2).
     boxShape({5, 1, -2}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {1, 1, 1.5f})},
    {"a box under a scaled, turned parent takes the lossy scale",
     {.parentPosition = {0, 1, 0},
      .parentEuler = {0, 0, 90},
      .parentScale = {2, 2, 2},
      .position = {1, 0, 0},
      .scale = {1, 0.5f, 3}},
     with<BoxCollider>([](BoxCollider&) {}),
     boxShape({0, 3, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {1, 0.5f, 3})},
    {"a mirrored box keeps its size",
     {.scale = {-2, 1, 1}},
     with<BoxCollider>([](BoxCollider&) {}),
     boxShape({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0.5f, 0.5f})},
    {"a sphere's radius takes the largest axis scale, sign ignored",
     {.position = {0, 0, 2}, .scale = {1, -3, 2}},
     with<SphereCollider>([](SphereCollider& c) {
       // The offset keeps the sign of the scale, 1 * -3 = -3 in Y, while the radius ignores it:
       // 0.5 * 3 = 1.5.
       c.center = {0, 1, 0};
     }),
     Sphere{{0, -3, 2}, 1.5f}},
    {"a sphere under a scaled parent",
     {.parentScale = {2, 2, 2}, .position = {1, 0, 0}},
     with<SphereCollider>([](SphereCollider&) {}),
     Sphere{{2, 0, 0}, 1.0f}},
    {"an upright capsule: radius from X and Z, height from Y",
     {.scale = {2, 3, 1}},
     with<CapsuleCollider>([](CapsuleCollider&) {}),
     Capsule{{0, -2, 0}, {0, 2, 0}, 1.0f}},
    {"a capsule along X: radius from Y and Z, height from X",
     {.scale = {1, 0.5f, 0.25f}},
     with<CapsuleCollider>([](CapsuleCollider& c) { c.direction = 0; }),
     Capsule{{-0.75f, 0, 0}, {0.75f, 0, 0}, 0.25f}},
    {"a capsule along Z turned about X points down",
     {.position = {0, 5, 0}, .euler = {90, 0, 0}},
     with<CapsuleCollider>([](CapsuleCollider& c) {
       c.direction = 2;
       // With radius 0.5 the ends lie 3 / 2 - 0.5 = 1 from the centre at y = 5, hence 6 and 4.
       c.height = 3;
     }),
     Capsule{{0, 6, 0}, {0, 4, 0}, 0.5f}},
    {"a capsule shorter than its width is a sphere",
     {},
     with<CapsuleCollider>([](CapsuleCollider& c) { c.height = 0.6f; }),
     Capsule{{0, 0, 0}, {0, 0, 0}, 0.5f}},
    {"a capsule with a bad direction stands upright",
     {},
     with<CapsuleCollider>([](CapsuleCollider& c) { c.direction = 7; }),
     Capsule{{0, -0.5f, 0}, {0, 0.5f, 0}, 0.5f}},
};

class ColliderShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ColliderShape, matchesTheObjectsWorldTransform) {
  const ShapeCase& c = GetParam();
  World world;
  GameObject& parent = world.createObject("Parent");
  parent.setLocalPosition(c.placement.parentPosition);
  parent.setLocalEulerAngles(c.placement.parentEuler);
  parent.setLocalScale(c.placement.parentScale);
  GameObject& object = world.createObject("Object", &parent);
  object.setLocalPosition(c.placement.position);
  object.setLocalEulerAngles(c.placement.euler);
  object.setLocalScale(c.placement.scale);
  c.addCollider(object);
  // Looking up the base class finds whichever collider the case added, so one test body serves all
  // three shapes.
  const Collider& collider = *object.getComponent<Collider>();
  const Shape shape = collider.worldShape();

  // Stops here on a wrong kind of shape, because the std::get calls below would throw.
  ASSERT_EQ(shape.index(), c.expected.index());
  if (const Box* b = std::get_if<Box>(&shape)) {
    const Box& e = std::get<Box>(c.expected);
    expectNear(b->center, e.center, "center");
    for (int i = 0; i < 3; ++i) expectNear(b->axes[i], e.axes[i], "axis");
    expectNear(b->halfExtents, e.halfExtents, "half extents");
    // The centre is where the object's own transform puts the offset.
    expectNear(b->center, object.transformPoint(collider.center), "center by the object");
  } else if (const Sphere* s = std::get_if<Sphere>(&shape)) {
    const Sphere& e = std::get<Sphere>(c.expected);
    expectNear(s->center, e.center, "center");
    EXPECT_NEAR(s->radius, e.radius, kEps);
  } else {
    const Capsule& got = std::get<Capsule>(shape);
    const Capsule& e = std::get<Capsule>(c.expected);
    // Either end may come first.
    const bool sameOrder = glm::length(got.a - e.a) < glm::length(got.a - e.b);
    // For a segment of no length both distances are equal and sameOrder is false, which does no
    // harm because the expected ends coincide.
    expectNear(got.a, sameOrder ? e.a : e.b, "end a");
    expectNear(got.b, sameOrder ? e.b : e.a, "end b");
    EXPECT_NEAR(got.radius, e.radius, kEps);
  }
}

INSTANTIATE_TEST_SUITE_P(Transforms, ColliderShape, ::testing::ValuesIn(kShapeCases),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names and needs them unique, so two cases must not differ in
                           // punctuation alone.
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// --- Registration and content checks ------------------------------------------------------

struct NoObjects : RefResolver {
  GameObject* resolveObject(std::string_view) const override { return nullptr; }
};

TEST(ColliderRegistry, theThreeShapesAreNamedWithTheirFields) {
  // Both registry tests register for themselves, so either can run alone; in one process that
  // means registering twice.
  registerPhysicsComponents();
  const std::pair<const char*, std::vector<const char*>> expected[] = {
      {"BoxCollider", {"isTrigger", "center", "size"}},
      {"SphereCollider", {"isTrigger", "center", "radius"}},
      {"CapsuleCollider", {"isTrigger", "center", "radius", "height", "direction"}},
  };
  for (const auto& [type, fields] : expected) {
    const TypeInfo* info = TypeRegistry::global().find(type);
    ASSERT_NE(info, nullptr) << type;
    ASSERT_TRUE(info->create) << type;
    for (const char* f : fields) EXPECT_NE(info->field(f), nullptr) << type << "." << f;
  }
  EXPECT_EQ(TypeRegistry::global().find("Collider"), nullptr);  // abstract, not for content
}

TEST(ColliderRegistry, contentValuesReachTheCollider) {
  registerPhysicsComponents();
  const TypeInfo& info = *TypeRegistry::global().find("CapsuleCollider");
  std::unique_ptr<Component> made = info.create();
  NoObjects none;
  info.field("isTrigger")->set(*made, Json(true), none);
  info.field("center")->set(*made, Json::parse("[0, 1, 0]"), none);
  info.field("direction")->set(*made, Json(2), none);
  const auto& capsule = dynamic_cast<CapsuleCollider&>(*made);
  EXPECT_TRUE(capsule.isTrigger);
  EXPECT_EQ(capsule.center, glm::vec3(0, 1, 0));
  EXPECT_EQ(capsule.direction, 2);
  // Not set above, so it still has its default.
  EXPECT_FLOAT_EQ(capsule.height, 2.0f);
}

struct CheckCase {
  const char* name;
  std::function<void(GameObject&)> addCollider;
  std::vector<std::string> problems;
};

TEST(ColliderContentCheck, reportsValuesNoShapeCanHave) {
  const CheckCase cases[] = {
      {"defaults are fine", with<BoxCollider>([](BoxCollider&) {}), {}},
      {"negative box size",
       with<BoxCollider>([](BoxCollider& c) { c.size.y = -1; }),
       {"size has a negative component"}},
      {"negative sphere radius",
       with<SphereCollider>([](SphereCollider& c) { c.radius = -0.1f; }),
       {"radius is negative"}},
      {"capsule with a bad axis and height",
       with<CapsuleCollider>([](CapsuleCollider& c) {
         c.direction = 3;
         c.height = -2;
       }),
       {"height is negative", "direction must be 0 (X), 1 (Y) or 2 (Z), not 3"}},
  };
  for (const CheckCase& c : cases) {
    World world;
    GameObject& o = world.createObject("O");
    c.addCollider(o);
    std::vector<std::string> problems;
    o.getComponent<Collider>()->checkContent(problems);
    // Compares text, count and order: the last case needs the height message before the one about
    // direction.
    EXPECT_EQ(problems, c.problems) << c.name;
  }
}

}  // namespace
}  // namespace tw::testing
