// The developer log: what the default sink prints, how captures nest, and whole lines from threads.
#include "engine/platform/log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace tw {
namespace {

TEST(Log, theDefaultSinkPrintsOneLabelledLinePerMessageToStderr) {
  ::testing::internal::CaptureStderr();
  logWarning("sound Pop is missing");
  logError("disk full");
  logInfo("loaded");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "warning: sound Pop is missing\nerror: disk full\ninfo: loaded\n");
}

TEST(Log, aCaptureCollectsTextAndPutsThePreviousSinkBack) {
  LogCapture outer;
  logWarning("first");
  {
    LogCapture inner;
    logError("second");
    // Only the innermost capture receives a message, so "second" never reaches the outer one;
    // leaving this scope puts the outer sink back.
    EXPECT_EQ(inner.text(), "error: second\n");
  }
  logInfo("third");
  EXPECT_EQ(outer.text(), "warning: first\ninfo: third\n");
  EXPECT_TRUE(outer.contains("third"));
  EXPECT_FALSE(outer.contains("second"));
}

TEST(Log, anEmptySinkRestoresTheDefault) {
  // This sink swallows everything, so stderr would stay empty if the empty sink below failed to
  // replace it. The earlier sink is kept and put back at the end.
  LogSink previous = setLogSink([](LogLevel, std::string_view) {});
  setLogSink({});
  ::testing::internal::CaptureStderr();
  logWarning("back on stderr");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "warning: back on stderr\n");
  setLogSink(std::move(previous));
}

TEST(Log, messagesFromSeveralThreadsArriveWhole) {
  LogCapture capture;
  constexpr int kThreads = 4;
  constexpr int kMessages = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // `t` is captured by value because the loop changes it while the thread runs.
    threads.emplace_back([t] {
      for (int i = 0; i < kMessages; ++i) logWarning("thread " + std::to_string(t) + " says hi");
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::size_t lines = 0;
  std::size_t start = 0;
  const std::string& text = capture.text();
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    // Stopping here matters: npos + 1 wraps to 0 and the loop would start over for ever.
    ASSERT_NE(end, std::string::npos);
    const std::string line = text.substr(start, end - start);
    ASSERT_EQ(line.rfind("warning: thread ", 0), 0u) << line;
    // Thread numbers 0 to 3 have one digit, so whole lines share one length, and a line mixed from
    // two messages fails. More than ten threads would break this check.
    ASSERT_EQ(line.size(), std::string("warning: thread 0 says hi").size()) << line;
    ++lines;
    start = end + 1;
  }
  EXPECT_EQ(lines, std::size_t{kThreads * kMessages});
}

}  // namespace
}  // namespace tw
