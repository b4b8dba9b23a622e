// Choosing the name a bad save file is moved to: never one that would overwrite an earlier file.
#include "engine/store/store_file.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ctime>
#include <string>

#include "store_test_util.h"

namespace tw {
namespace {

using testing::ScratchDir;
using testing::writeBytes;

TEST(StoreFile, theAsideNameCountsUpPastEveryTakenName) {
  ScratchDir dir;
  const auto path = dir / "save.db";
  const std::string base = (dir / "save.db.corrupt-20240102-030405").string();
  EXPECT_EQ(store_file::asideName(path, "20240102-030405").string(), base);

  writeBytes(base, "older");
  EXPECT_EQ(store_file::asideName(path, "20240102-030405").string(), base + "-2");

  // A companion alone takes the name too: moving a log there would overwrite it.
  writeBytes(base + "-2-wal", "older log");
  EXPECT_EQ(store_file::asideName(path, "20240102-030405").string(), base + "-3");
}

TEST(StoreFile, theStampIsTheUtcDateAndTime) {
  const std::string stamp = store_file::utcStamp();
  ASSERT_EQ(stamp.size(), 15u) << stamp;
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    if (i == 8) {
      EXPECT_EQ(stamp[i], '-') << stamp;
    } else {
      EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(stamp[i]))) << stamp;
    }
  }
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  // The year and month of UTC now (a stamp taken across a month's end is too rare to matter).
  char yearMonth[8];
  std::strftime(yearMonth, sizeof yearMonth, "%Y%m", &utc);
  EXPECT_EQ(stamp.substr(0, 6), yearMonth) << stamp;
}

TEST(StoreFile, movingAsideTakesTheCompanionsAlong) {
  ScratchDir dir;
  const auto path = dir / "save.db";
  writeBytes(path, "main");
  writeBytes(testing::withSuffix(path, "-wal"), "log");
  writeBytes(testing::withSuffix(path, "-shm"), "index");
  const auto aside = dir / "save.db.corrupt-x";
  store_file::moveAside(path, aside);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(std::filesystem::exists(testing::withSuffix(path, "-wal")));
  EXPECT_FALSE(std::filesystem::exists(testing::withSuffix(path, "-shm")));
  EXPECT_EQ(testing::readBytes(aside), "main");
  EXPECT_EQ(testing::readBytes(testing::withSuffix(aside, "-wal")), "log");
  EXPECT_EQ(testing::readBytes(testing::withSuffix(aside, "-shm")), "index");
}

}  // namespace
}  // namespace tw
