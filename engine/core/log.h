// The engine log: every line carries its frame and game time, is kept in memory (the
// scenario runner reads it) and is optionally echoed to stderr.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct LogLine {
  uint64_t frame;
  double time;
  std::string text;
};

class Log {
 public:
  void write(std::string_view text);
  void setClock(const uint64_t* frame, const double* time) { frame_ = frame; time_ = time; }
  void setEcho(bool e) { echo_ = e; }
  bool echo() const { return echo_; }
  const std::vector<LogLine>& lines() const { return lines_; }
  // Lines written since mark() (all of them before the first mark).
  size_t markIndex() const { return mark_; }
  void mark() { mark_ = lines_.size(); }
  bool containsSinceMark(std::string_view text) const;
  void clear() { lines_.clear(); mark_ = 0; }
  // Keeps memory bounded in long runs: the oldest lines go first.
  void setCapacity(size_t n) { capacity_ = n; }

 private:
  std::vector<LogLine> lines_;
  size_t mark_ = 0;
  size_t capacity_ = 200000;
  bool echo_ = false;
  const uint64_t* frame_ = nullptr;
  const double* time_ = nullptr;
};

}  // namespace eng
