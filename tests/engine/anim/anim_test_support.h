// Shared set-up of the anim tests: the fixture content folder and scratch files for
// controllers written by a test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/controller_library.h"

namespace tw::testing {

inline constexpr double kFrame = 1.0 / 60;

inline std::filesystem::path fixtureContent() {
  return std::filesystem::path(TW_SOURCE_DIR) / "tests/engine/anim/content";
}

// Points the content root at the fixtures, starts with an empty cache and gives each test its
// own scratch folder for controllers it writes itself.
class AnimContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setAnimationContentRoot(fixtureContent());
    clearControllerCache();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    scratch_ = std::filesystem::path(::testing::TempDir()) / "tw_anim" / name;
    std::filesystem::remove_all(scratch_);
    std::filesystem::create_directories(scratch_);
  }
  void TearDown() override {
    clearControllerCache();
    std::filesystem::remove_all(scratch_);
  }

  // Writes a controller file in the scratch folder and returns its absolute path.
  std::string writeController(const std::string& fileName, const std::string& text) const {
    const auto path = scratch_ / fileName;
    std::ofstream(path) << text;
    return path.string();
  }

  std::filesystem::path scratch_;
};

}  // namespace tw::testing
