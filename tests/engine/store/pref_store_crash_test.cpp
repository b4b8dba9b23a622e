// Killing the process: a child commits frames of mutually consistent values and reports each
// committed frame; SIGKILL at a random moment must leave a file that opens as it is, holds exactly
// one frame's values, and has lost no frame the child had seen committed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include "engine/store/pref_store.h"
#include "store_test_util.h"

namespace tw {
namespace {

using testing::ScratchDir;

// One frame's writes; every value can be checked against the frame number.
void writeFrame(PrefStore& store, std::int64_t frame) {
  store.setInt("frame", frame);
  store.setInt("TotalCash", frame * 3);
  store.setString("label", "frame " + std::to_string(frame));
  store.setInt("negative", -frame);
  store.setString("padding", std::string(static_cast<std::size_t>(100 + frame % 700), 'p'));
  if (frame % 2 == 0) {
    store.deleteKey("odd");
  } else {
    store.setInt("odd", frame);
  }
}

void expectOneFrame(const PrefStore& store, std::int64_t frame) {
  if (frame == 0) {
    EXPECT_TRUE(store.all().empty());
    return;
  }
  EXPECT_EQ(store.getInt("TotalCash", -1), frame * 3);
  EXPECT_EQ(store.getString("label"), "frame " + std::to_string(frame));
  EXPECT_EQ(store.getInt("negative", 1), -frame);
  EXPECT_EQ(store.getString("padding").size(), static_cast<std::size_t>(100 + frame % 700));
  EXPECT_EQ(store.hasKey("odd"), frame % 2 == 1);
  if (frame % 2 == 1) {
    EXPECT_EQ(store.getInt("odd"), frame);
  }
}

// The child: commit frames until killed, reporting each committed frame number. Back to back
// (gap 0) nearly every moment is inside a commit; with a gap the log stays small enough for the
// background checkpoint to come round quickly.
[[noreturn]] void runFrames(const std::filesystem::path& path, int reportFd, std::chrono::microseconds gap) {
  try {
    auto store = PrefStore::open(path);
    for (std::int64_t frame = store->getInt("frame") + 1;; ++frame) {
      writeFrame(*store, frame);
      if (!store->commit()) _exit(3);
      // 8 bytes are below PIPE_BUF, so each report arrives whole or not at all.
      if (write(reportFd, &frame, sizeof frame) != sizeof frame) _exit(4);
      if (gap.count() > 0) std::this_thread::sleep_for(gap);
    }
  } catch (...) {
    _exit(2);
  }
}

struct Child {
  pid_t pid = -1;
  int reports = -1;
};

Child startChild(const std::filesystem::path& path,
                 std::chrono::microseconds gap = std::chrono::microseconds(0)) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    close(fds[0]);
    runFrames(path, fds[1], gap);
  }
  close(fds[1]);
  return {pid, fds[0]};
}

// Kills the child and returns the last frame it reported (0 if none).
std::int64_t killAndCollect(const Child& child) {
  kill(child.pid, SIGKILL);
  int status = 0;
  waitpid(child.pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the child ended by itself, status " << status;
  std::int64_t last = 0;
  std::int64_t frame = 0;
  while (read(child.reports, &frame, sizeof frame) == sizeof frame) last = frame;
  close(child.reports);
  return last;
}

std::int64_t readOneReport(const Child& child) {
  std::int64_t frame = 0;
  return read(child.reports, &frame, sizeof frame) == sizeof frame ? frame : -1;
}

TEST(PrefStoreCrash, aKilledWriterLeavesOneWholeFrameAndLosesNoCommittedOne) {
  ScratchDir dir;
  const auto path = dir / "save.db";
  std::mt19937 moments(20240607);
  constexpr int kTrials = 40;
  std::int64_t previous = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    // Every fourth child gets a file of its own and is killed within its first milliseconds,
    // often while it is still creating the file. A few others live past the first background
    // checkpoint (due about a second after opening) and are killed around it. The rest go on
    // with the shared file, each from whatever the previous kill left, killed within 20 ms.
    const bool early = trial % 4 == 0;
    const bool aroundCheckpoint = trial % 10 == 5;
    const auto file = early ? dir / ("fresh-" + std::to_string(trial) + ".db") : path;
    const Child child =
        startChild(file, aroundCheckpoint ? std::chrono::microseconds(500) : std::chrono::microseconds(0));
    if (early) {
      std::this_thread::sleep_for(std::chrono::microseconds(moments() % 3000));
    } else {
      ASSERT_GT(readOneReport(child), 0) << "the child never committed";
      const auto delay = aroundCheckpoint ? 997000 + moments() % 12000 : moments() % 20000;
      std::this_thread::sleep_for(std::chrono::microseconds(delay));
    }
    const std::int64_t reported = killAndCollect(child);
    const std::int64_t before = early ? 0 : previous;

    auto store = PrefStore::open(file);
    ASSERT_TRUE(store->setAsideMessage().empty()) << store->setAsideMessage();
    const std::int64_t frame = store->getInt("frame");
    EXPECT_GE(frame, reported);
    EXPECT_GE(frame, before);
    // At most the one frame committed between the child's last report and the kill.
    EXPECT_LE(frame, std::max(reported, before) + 1);
    expectOneFrame(*store, frame);
    if (!early) previous = frame;
  }
  EXPECT_GT(previous, kTrials) << "too few frames were written to test anything";
}

TEST(PrefStoreCrash, writesOfAFrameThatNeverCommittedAreGoneAfterAKill) {
  ScratchDir dir;
  const auto path = dir / "save.db";
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(fds[0]);
    try {
      auto store = PrefStore::open(path);
      store->setInt("committed", 1);
      store->commit();
      store->setInt("committed", 2);
      store->setInt("uncommitted", 1);
      const char ready = 'r';
      if (write(fds[1], &ready, 1) != 1) _exit(4);
      pause();
    } catch (...) {
    }
    _exit(2);
  }
  close(fds[1]);
  char ready = 0;
  ASSERT_EQ(read(fds[0], &ready, 1), 1);
  close(fds[0]);
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);

  auto store = PrefStore::open(path);
  EXPECT_EQ(store->getInt("committed"), 1);
  EXPECT_FALSE(store->hasKey("uncommitted"));
}

}  // namespace
}  // namespace tw
