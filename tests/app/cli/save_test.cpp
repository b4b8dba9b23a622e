// `thumbworks sim --save`: what the binary does when the save cannot be had or cannot be written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include "run_command.h"

namespace tw::testing {
namespace {

// Another game on the same save, as the store sees it: the file locked by another process (this
// test), so the binary started below meets the lock.
TEST(SimSave, aSaveAnotherGameHoldsIsRefusedNamingItAndLeftAsItWas) {
  const auto dir = freshDir("held");
  const auto save = dir / "save.db";
  ASSERT_EQ(runThumbworks("sim --level demo --seconds 1 --save " + quote(save.string())).exitCode, 0);
  const int fd = ::open(save.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  const auto before = std::filesystem::file_size(save);

  CommandResult r = runThumbworks("sim --level demo --seconds 1 --save " + quote(save.string()));
  ::close(fd);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find(save.string()), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;
  EXPECT_EQ(std::filesystem::file_size(save), before);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tw::testing
