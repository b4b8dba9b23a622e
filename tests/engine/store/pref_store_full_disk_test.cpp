// A disk that fills during a run: a child process whose files may not grow past a limit (writes
// beyond it fail with EFBIG, SIGXFSZ ignored) plays frames until the log has no room left, then
// closes the session. What it could store must reach the file; what it could not must be said.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/platform/log.h"
#include "engine/store/pref_store.h"
#include "store_test_util.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

constexpr rlim_t kFileLimit = 64 * 1024;

struct Ending {
  std::int64_t lastFrame = -1;  // the last TotalCash written, committed or not
  bool failedOnTheWay = false;  // some frame's commit failed: the log filled up
  bool flushed = false;
  bool errorLogged = false;
};

// In the child: frames of TotalCash and a few KiB that change each frame, until a commit fails
// and two frames more; then, with `lastValueBytes` > 0, one value larger than any file may be.
[[noreturn]] void playUntilFull(const fs::path& path, std::size_t lastValueBytes, int reportFd) {
  Ending ending;
  try {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{kFileLimit, kFileLimit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    LogCapture log;
    auto store = PrefStore::open(path);
    int framesAfterFailure = -1;
    for (std::int64_t frame = 1; frame < 10000 && framesAfterFailure < 2; ++frame) {
      store->setInt("TotalCash", frame);
      store->setString("padding", std::string(3000, static_cast<char>('a' + frame % 26)));
      ending.lastFrame = frame;
      if (framesAfterFailure >= 0) {
        ++framesAfterFailure;
      } else if (!store->commit()) {
        ending.failedOnTheWay = true;
        framesAfterFailure = 0;
      }
    }
    if (lastValueBytes > 0) store->setString("huge", std::string(lastValueBytes, 'h'));
    ending.flushed = store->flush();
    ending.errorLogged = log.contains("could not be written to " + path.string());
  } catch (...) {
    _exit(3);
  }
  if (write(reportFd, &ending, sizeof ending) != sizeof ending) _exit(4);
  _exit(0);
}

Ending runChild(const fs::path& path, std::size_t lastValueBytes) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    close(fds[0]);
    playUntilFull(path, lastValueBytes, fds[1]);
  }
  close(fds[1]);
  Ending ending;
  const bool reported = read(fds[0], &ending, sizeof ending) == sizeof ending;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(reported && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  return ending;
}

TEST(PrefStoreFullDisk, theClosingFlushMakesRoomAndStoresTheFramesWhoseCommitsFailed) {
  ScratchDir dir;
  const fs::path path = dir / "save.db";
  const Ending ending = runChild(path, 0);
  ASSERT_TRUE(ending.failedOnTheWay) << "the log never filled up: nothing was tested";
  EXPECT_TRUE(ending.flushed);
  EXPECT_FALSE(ending.errorLogged);

  auto store = PrefStore::open(path);
  EXPECT_TRUE(store->setAsideMessage().empty()) << store->setAsideMessage();
  EXPECT_EQ(store->getInt("TotalCash"), ending.lastFrame);
}

TEST(PrefStoreFullDisk, writesThatFitNowhereAreReportedAndTheFileKeepsItsLastCommit) {
  ScratchDir dir;
  const fs::path path = dir / "save.db";
  const Ending ending = runChild(path, 2 * kFileLimit);
  ASSERT_TRUE(ending.failedOnTheWay) << "the log never filled up: nothing was tested";
  EXPECT_FALSE(ending.flushed);
  EXPECT_TRUE(ending.errorLogged);

  auto store = PrefStore::open(path);
  EXPECT_TRUE(store->setAsideMessage().empty()) << store->setAsideMessage();
  EXPECT_FALSE(store->hasKey("huge"));
  // One transaction for all pending writes: the frames that were pending with it are gone too,
  // and the file holds a commit from before the disk filled, whole.
  EXPECT_LT(store->getInt("TotalCash"), ending.lastFrame);
  EXPECT_GT(store->getInt("TotalCash"), 0);
}

}  // namespace
}  // namespace tw
