// The developer log: one process-wide sink behind a mutex, so the store's checkpoint thread can
// log while the game thread does. Depends on fmt for the one-call write to stderr.
#include "engine/platform/log.h"

#include <fmt/format.h>

#include <cstdio>
#include <mutex>
#include <utility>

namespace tw {
namespace {

std::string_view levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "log";
}

std::string formatLine(LogLevel level, std::string_view message) {
  return fmt::format("{}: {}\n", levelName(level), message);
}

struct SinkSlot {
  std::mutex mutex;
  LogSink sink;
};

SinkSlot& slot() {
  static SinkSlot instance;
  return instance;
}

}  // namespace

void logMessage(LogLevel level, std::string_view message) {
  SinkSlot& s = slot();
  // The sink runs under the lock so that messages from two threads never interleave inside a
  // capture; a sink must therefore not log itself.
  std::lock_guard lock(s.mutex);
  if (s.sink) {
    s.sink(level, message);
    return;
  }
  // One write per line keeps lines whole when another thread writes to stderr too.
  const std::string line = formatLine(level, message);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

LogSink setLogSink(LogSink sink) {
  SinkSlot& s = slot();
  std::lock_guard lock(s.mutex);
  return std::exchange(s.sink, std::move(sink));
}

// The sink is installed in the body, once text_ exists, since another thread may log at once.
LogCapture::LogCapture() {
  previous_ =
      setLogSink([this](LogLevel level, std::string_view message) { text_ += formatLine(level, message); });
}

LogCapture::~LogCapture() { setLogSink(std::move(previous_)); }

}  // namespace tw
