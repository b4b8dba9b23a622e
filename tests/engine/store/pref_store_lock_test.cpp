// One game per save: a store holds its file for the whole session, a second process on the same
// file is refused and changes nothing, and the lock dies with its process, even under SIGKILL.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "engine/store/pref_store.h"
#include "store_test_util.h"

namespace tw {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

// A child process that opens the store, writes TotalCash = 1 and commits, says so, and then
// (when told to go on) writes TotalCash = 2 and closes the store cleanly.
class Holder {
 public:
  explicit Holder(const fs::path& path) {
    int toParent[2];
    int toChild[2];
    if (pipe(toParent) != 0 || pipe(toChild) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      close(toParent[0]);
      close(toChild[1]);
      int code = 2;
      try {
        auto store = PrefStore::open(path);
        store->setInt("TotalCash", 1);
        if (!store->commit()) _exit(3);
        char signal = 'r';
        if (write(toParent[1], &signal, 1) != 1) _exit(4);
        if (read(toChild[0], &signal, 1) != 1) _exit(5);
        store->setInt("TotalCash", 2);
        code = store->commit() ? 0 : 3;
      } catch (...) {
      }
      _exit(code);
    }
    close(toParent[1]);
    close(toChild[0]);
    fromChild_ = toParent[0];
    toChild_ = toChild[1];
    char signal = 0;
    ready_ = read(fromChild_, &signal, 1) == 1;
  }
  ~Holder() {
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(fromChild_);
    close(toChild_);
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;

  bool ready() const { return ready_; }
  // Lets the child finish; its exit status.
  int finish() {
    const char go = 'g';
    if (write(toChild_, &go, 1) != 1) return -1;
    return wait();
  }
  int kill9() {
    kill(pid_, SIGKILL);
    return wait();
  }

 private:
  int wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    waited_ = true;
    return status;
  }
  pid_t pid_ = -1;
  int fromChild_ = -1;
  int toChild_ = -1;
  bool ready_ = false;
  bool waited_ = false;
};

// The message a refused open throws, or "" when it opened.
std::string refusal(const fs::path& path) {
  try {
    PrefStore::open(path);
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  return {};
}

TEST(PrefStoreLock, aSecondProcessIsRefusedNamingTheFileAndTheFirstKeepsEveryValue) {
  ScratchDir dir;
  const fs::path path = dir / "save.db";
  Holder first(path);
  ASSERT_TRUE(first.ready());

  const std::string message = refusal(path);
  EXPECT_NE(message.find(path.string()), std::string::npos) << message;
  EXPECT_NE(message.find("another game"), std::string::npos) << message;

  const int status = first.finish();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(testing::filesStartingWith(dir.path(), "save.db.corrupt-").empty());
  auto store = PrefStore::open(path);
  EXPECT_EQ(store->getInt("TotalCash"), 2);
}

TEST(PrefStoreLock, aSecondStoreOnTheSameFileInOneProcessIsRefusedAndTheFirstGoesOn) {
  ScratchDir dir;
  const fs::path path = dir / "save.db";
  auto store = PrefStore::open(path);
  store->setInt("TotalCash", 1);
  ASSERT_TRUE(store->commit());

  EXPECT_NE(refusal(path).find(path.string()), std::string::npos);

  store->setInt("TotalCash", 2);
  EXPECT_TRUE(store->commit());
  store.reset();
  EXPECT_EQ(PrefStore::open(path)->getInt("TotalCash"), 2);
}

TEST(PrefStoreLock, aKilledGameLeavesNoLockBehind) {
  ScratchDir dir;
  const fs::path path = dir / "save.db";
  Holder first(path);
  ASSERT_TRUE(first.ready());
  const int status = first.kill9();
  ASSERT_TRUE(WIFSIGNALED(status)) << status;

  EXPECT_EQ(refusal(path), "");
  EXPECT_EQ(PrefStore::open(path)->getInt("TotalCash"), 1);
}

}  // namespace
}  // namespace tw
