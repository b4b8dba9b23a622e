// Developer log: warnings and notes for whoever runs the game, never shown to the player.
// Writes one line per message to stderr by default ("warning: <message>"); tests install a sink
// to read what was written. Safe to call from any thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tw {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

void logMessage(LogLevel level, std::string_view message);
inline void logInfo(std::string_view message) { logMessage(LogLevel::Info, message); }
inline void logWarning(std::string_view message) { logMessage(LogLevel::Warning, message); }
inline void logError(std::string_view message) { logMessage(LogLevel::Error, message); }

// Replaces the sink; returns the previous one so a test can put it back. An empty sink restores
// the default (stderr). Sinks are called one at a time, under a lock: a sink must not log.
LogSink setLogSink(LogSink sink);

// Installs a sink for the lifetime of the object and collects every message as the default sink
// would print it ("warning: <message>\n"), and puts the previous sink back when it goes.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::string& text() const { return text_; }
  bool contains(std::string_view needle) const { return text_.find(needle) != std::string::npos; }

 private:
  LogSink previous_;
  std::string text_;
};

}  // namespace tw
