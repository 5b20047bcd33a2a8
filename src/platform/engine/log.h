#pragma once
// The log: a sink of plain lines. Game diagnostics are single lines ("Awake Called"); tests
// and scripts read them back. Lines are also echoed to stderr unless quiet, and appended to
// up to two files (--log and the run's own log), there with the local time in front.
#include <cstddef>
#include <deque>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class LogSink {
 public:
  explicit LogSink(bool echo_to_stderr = false) : echo_(echo_to_stderr) {}

  void Write(std::string_view line);
  // Platform errors: written with an "error: " prefix so they stand out.
  void Error(std::string_view line);
  // An error the player must see even without echo (the saved game is at stake): also on stderr.
  void Alert(std::string_view line);

  const std::deque<std::string>& Lines() const { return lines_; }
  bool Contains(std::string_view line) const;
  std::size_t Count(std::string_view line) const;
  void Clear() { lines_.clear(); }

  void SetEcho(bool echo) { echo_ = echo; }
  // Also append every line to this file (empty path: stop). False when it cannot be opened.
  bool SetFile(const std::string& path);
  // The run's own log file (run_log.h), beside the one of SetFile. False when it cannot be opened.
  bool SetRunFile(const std::string& path);

  // "2026-12-25 13:04:05.123": how file lines start.
  static std::string TimeStamp();

 private:
  // The newest lines kept in memory; older ones only reach stderr or the file.
  static constexpr std::size_t kKeptLines = 20000;
  std::deque<std::string> lines_;
  bool echo_;
  std::ofstream file_;
  std::ofstream run_file_;
};

}  // namespace platform
