/*
 * Each method holds the one mutex for its whole body and getters return copies, so a reader never
 * keeps a reference into data the network thread may change. Counters are indexed by the kind's
 * number, so AdKind::Count is not a valid argument.
 */
#include "platform/ads/ad_record.h"

namespace ads {

void AdRecord::shown(AdKind k) {
  std::lock_guard lk(m_);
  ++shown_[size_t(k)];
}

int AdRecord::shownCount(AdKind k) const {
  std::lock_guard lk(m_);
  return shown_[size_t(k)];
}

void AdRecord::requested(AdKind k, RequestRecord r) {
  std::lock_guard lk(m_);
  ++requests_[size_t(k)];
  last_[size_t(k)] = std::move(r);
}

std::optional<RequestRecord> AdRecord::lastRequest(AdKind k) const {
  std::lock_guard lk(m_);
  return last_[size_t(k)];
}

int AdRecord::requestCount(AdKind k) const {
  std::lock_guard lk(m_);
  return requests_[size_t(k)];
}

void AdRecord::metaData(MetaDataRecord m) {
  std::lock_guard lk(m_);
  meta_.push_back(std::move(m));
}

std::vector<MetaDataRecord> AdRecord::metaData() const {
  std::lock_guard lk(m_);
  return meta_;
}

// The first number is 1, which leaves 0 as the default of an overlay that was never numbered.
uint64_t AdRecord::nextShowSequence() {
  std::lock_guard lk(m_);
  return ++showSeq_;
}

}  // namespace ads
