#include "platform/engine/log.h"

#include <algorithm>
#include <iostream>

namespace platform {

void LogSink::Write(std::string_view line) {
  lines_.emplace_back(line);
  if (lines_.size() > kKeptLines) lines_.pop_front();
  if (echo_) std::cerr << line << '\n';
  if (file_.is_open()) file_ << line << '\n' << std::flush;
}

void LogSink::Error(std::string_view line) {
  std::string text = "error: ";
  text += line;
  Write(text);
}

void LogSink::Alert(std::string_view line) {
  std::string text = "error: ";
  text += line;
  if (!echo_) std::cerr << text << std::endl;
  Write(text);
}

bool LogSink::Contains(std::string_view line) const {
  return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

std::size_t LogSink::Count(std::string_view line) const {
  return static_cast<std::size_t>(std::count(lines_.begin(), lines_.end(), line));
}

bool LogSink::SetFile(const std::string& path) {
  file_.close();
  if (path.empty()) return true;
  file_.open(path, std::ios::app);
  return file_.is_open();
}

}  // namespace platform
