#include "engine/core/log.h"

#include <cstdio>

namespace eng {

void Log::write(std::string_view text) {
  LogLine line{frame_ ? *frame_ : 0, time_ ? *time_ : 0.0, std::string(text)};
  if (echo_) std::fprintf(stderr, "[%llu %.2f] %s\n", (unsigned long long)line.frame, line.time, line.text.c_str());
  if (lines_.size() >= capacity_) {
    size_t drop = capacity_ / 2;
    lines_.erase(lines_.begin(), lines_.begin() + long(drop));
    mark_ = mark_ > drop ? mark_ - drop : 0;
  }
  lines_.push_back(std::move(line));
}

bool Log::containsSinceMark(std::string_view text) const {
  for (size_t i = mark_; i < lines_.size(); ++i)
    if (lines_[i].text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace eng
