// The engine log: every line carries its frame and game time, is kept in memory (the
// scenario runner reads it) and is optionally echoed to stderr.
//
// The memory is bounded: a ring of line entries and a ring of text bytes, both made once
// at the first line. The oldest lines go first when either is full, so a game that logs
// every frame allocates nothing for it, ever.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct LogLine {
  uint64_t frame = 0;
  double time = 0;
  std::string_view text;  // in the log's own memory, valid while the line is kept
};

class Log {
 public:
  // The kept lines, oldest first.
  class Lines {
   public:
    size_t size() const;
    bool empty() const { return size() == 0; }
    const LogLine& operator[](size_t i) const;
    struct iterator {
      const Lines* lines;
      size_t i;
      const LogLine& operator*() const { return (*lines)[i]; }
      const LogLine* operator->() const { return &(*lines)[i]; }
      iterator& operator++() { ++i; return *this; }
      bool operator==(const iterator& o) const { return i == o.i; }
    };
    iterator begin() const { return {this, 0}; }
    iterator end() const { return {this, size()}; }

   private:
    friend class Log;
    explicit Lines(const Log& log) : log_(log) {}
    const Log& log_;
  };

  Log() = default;
  Log(const Log&) = delete;  // lines() refers to this log
  Log& operator=(const Log&) = delete;

  void write(std::string_view text);
  void setClock(const uint64_t* frame, const double* time) { frame_ = frame; time_ = time; }
  void setEcho(bool e) { echo_ = e; }
  bool echo() const { return echo_; }
  const Lines& lines() const { return lines_; }
  // Lines written since mark() (all of them before the first mark), as an index into lines().
  size_t markIndex() const;
  void mark() { mark_ = written_; }
  bool containsSinceMark(std::string_view text) const;
  void clear();
  // How many lines and text bytes the log keeps at most; forgets what it holds.
  void setCapacity(size_t lines, size_t textBytes = kDefaultTextBytes);
  size_t capacity() const { return capacity_; }

  static constexpr size_t kDefaultLines = 65536;
  static constexpr size_t kDefaultTextBytes = size_t(2) << 20;

 private:
  const LogLine& at(uint64_t sequence) const { return ring_[size_t(sequence % capacity_)]; }
  void dropOldest() { ++first_; }
  // Makes room for `n` text bytes at the write head; returns where they go.
  size_t reserveText(size_t n);

  std::vector<LogLine> ring_;  // room for capacity_ entries once the first line comes
  std::unique_ptr<char[]> text_;
  size_t capacity_ = kDefaultLines, textBytes_ = kDefaultTextBytes;
  size_t head_ = 0;  // next free text byte
  uint64_t first_ = 0, written_ = 0;  // sequence numbers: the oldest kept line, the next line
  uint64_t mark_ = 0;
  bool echo_ = false;
  const uint64_t* frame_ = nullptr;
  const double* time_ = nullptr;
  Lines lines_{*this};
};

}  // namespace eng
