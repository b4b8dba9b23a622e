// The registry of component classes by name: one class per name, registering it again is harmless.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/reflect/reflect.h"

namespace tw::testing {
namespace {

namespace farm {
class RegistryTwin : public Component {
  TW_COMPONENT(RegistryTwin)
};
}  // namespace farm

namespace shop {
// Another class that happens to take the same name.
class RegistryTwin : public Component {
  TW_COMPONENT(RegistryTwin)
};
}  // namespace shop

class RegistryOnce : public Component {
  TW_COMPONENT(RegistryOnce)
};

TEST(TypeRegistry, registeringTheSameClassAgainIsHarmless) {
  registerComponent<RegistryOnce>();
  const std::size_t count = TypeRegistry::global().names().size();
  // Registration functions run again and again (every test's set-up, every command).
  EXPECT_NO_THROW(registerComponent<RegistryOnce>());
  EXPECT_NO_THROW(registerComponent<RegistryOnce>());
  EXPECT_EQ(TypeRegistry::global().names().size(), count);
  EXPECT_EQ(TypeRegistry::global().find("RegistryOnce"), &typeInfoOf<RegistryOnce>());
}

TEST(TypeRegistry, aSecondClassUnderANameTakenFailsAtRegistration) {
  registerComponent<farm::RegistryTwin>();
  try {
    registerComponent<shop::RegistryTwin>();
    FAIL() << "expected std::logic_error";
  } catch (const std::logic_error& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("\"RegistryTwin\""), std::string::npos) << message;
    EXPECT_NE(message.find("farm::RegistryTwin"), std::string::npos) << message;
    EXPECT_NE(message.find("shop::RegistryTwin"), std::string::npos) << message;
  }
  // The first class keeps the name, and registering it again is still fine.
  EXPECT_EQ(TypeRegistry::global().find("RegistryTwin"), &typeInfoOf<farm::RegistryTwin>());
  EXPECT_NO_THROW(registerComponent<farm::RegistryTwin>());
  EXPECT_THROW(registerComponent<shop::RegistryTwin>(), std::logic_error);
}

TEST(TypeRegistry, aDescriptionKnowsItsCppClass) {
  EXPECT_EQ(*typeInfoOf<RegistryOnce>().cppType, typeid(RegistryOnce));
  EXPECT_NE(*typeInfoOf<farm::RegistryTwin>().cppType, *typeInfoOf<shop::RegistryTwin>().cppType);
}

}  // namespace
}  // namespace tw::testing
