/*
 * Keeps recent log lines in memory and passes each new one to stderr and the open files as
 * configured. Error and Alert add their prefix and then go through Write, so their lines are
 * stored and searched with the prefix included.
 */
#include "platform/engine/log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>

namespace platform {

void LogSink::Write(std::string_view line) {
  lines_.emplace_back(line);
  // Each call adds one line, so dropping one is enough to hold the limit; Contains and Count no
  // longer see dropped lines.
  if (lines_.size() > kKeptLines) lines_.pop_front();
  if (echo_) std::cerr << line << '\n';
  if (!file_.is_open() && !run_file_.is_open()) return;
  // Taken once, so both files show the same time for a line.
  const std::string stamp = TimeStamp();
  for (std::ofstream* file : {&file_, &run_file_})
    if (file->is_open()) *file << stamp << ' ' << line << '\n' << std::flush;
}

std::string LogSink::TimeStamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[40];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  // The milliseconds go where strftime stopped, padded to three digits: 7 becomes ".007".
  std::snprintf(text + n, sizeof text - n, ".%03d", static_cast<int>(millis));
  return text;
}

void LogSink::Error(std::string_view line) {
  std::string text = "error: ";
  text += line;
  Write(text);
}

void LogSink::Alert(std::string_view line) {
  std::string text = "error: ";
  text += line;
  // Printed here only when echo is off, because Write prints it otherwise and it would appear
  // twice.
  if (!echo_) std::cerr << text << std::endl;
  Write(text);
}

// Matches whole lines only, not parts of them.
bool LogSink::Contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

std::size_t LogSink::Count(std::string_view line) const {
  return static_cast<std::size_t>(std::count(lines_.begin(), lines_.end(), line));
}

// The old file is closed first, so after a failed open no file is written through this slot.
// Append mode keeps what the file already holds.
bool LogSink::SetFile(const std::string& path) {
  file_.close();
  if (path.empty()) return true;
  file_.open(path, std::ios::app);
  return file_.is_open();
}

}  // namespace platform

namespace platform {

bool LogSink::SetRunFile(const std::string& path) {
  run_file_.close();
  if (path.empty()) return true;
  run_file_.open(path, std::ios::app);
  return run_file_.is_open();
}

}  // namespace platform
