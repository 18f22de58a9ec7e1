#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace eng {

size_t Log::Lines::size() const { return size_t(log_.written_ - log_.first_); }

const LogLine& Log::Lines::operator[](size_t i) const { return log_.at(log_.first_ + i); }

size_t Log::reserveText(size_t n) {
  // Text bytes are laid out in the order of the lines, wrapping round at the end, so the
  // oldest line starts at or after the head: the lines in the way are always the oldest.
  auto offset = [&](uint64_t s) { return size_t(at(s).text.data() - text_.get()); };
  if (head_ + n > textBytes_) {
    while (first_ < written_ && offset(first_) >= head_) dropOldest();  // the tail's lines
    head_ = 0;
  }
  while (n > 0 && first_ < written_ && offset(first_) >= head_ && offset(first_) < head_ + n) dropOldest();
  size_t at = head_;
  head_ += n;
  return at;
}

void Log::write(std::string_view text) {
  if (!text_) {
    // Reserved, not filled: pages the log has not reached yet cost no memory.
    ring_.reserve(capacity_);
    text_ = std::make_unique_for_overwrite<char[]>(textBytes_);
  }
  text = text.substr(0, textBytes_ / 4);  // one line never takes the whole log
  if (written_ - first_ >= capacity_) dropOldest();
  size_t offset = reserveText(text.size());
  std::memcpy(text_.get() + offset, text.data(), text.size());
  size_t slot = size_t(written_ % capacity_);
  if (slot == ring_.size()) ring_.emplace_back();
  LogLine& line = ring_[slot];
  line.frame = frame_ ? *frame_ : 0;
  line.time = time_ ? *time_ : 0.0;
  line.text = std::string_view(text_.get() + offset, text.size());
  ++written_;
  if (echo_)
    std::fprintf(stderr, "[%llu %.2f] %.*s\n", (unsigned long long)line.frame, line.time, int(line.text.size()),
                 line.text.data());
}

size_t Log::markIndex() const { return size_t(std::max(mark_, first_) - first_); }

bool Log::containsSinceMark(std::string_view text) const {
  for (uint64_t s = std::max(mark_, first_); s < written_; ++s)
    if (at(s).text.find(text) != std::string_view::npos) return true;
  return false;
}

void Log::clear() {
  first_ = written_ = mark_ = 0;
  head_ = 0;
}

void Log::setCapacity(size_t lines, size_t textBytes) {
  clear();
  ring_.clear();
  text_.reset();
  capacity_ = std::max<size_t>(lines, 1);
  textBytes_ = std::max<size_t>(textBytes, 64);
}

}  // namespace eng
