// What the networks have done in this run, for tests and the scenario runner: ads shown
// per kind, and what the last request of each kind carried. Thread-safe: the primary
// network writes from its own thread.
#pragma once

#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_types.h"

namespace ads {

struct RequestRecord {
  bool personalised = false;  // a keyword and no "npa" extra
  AdRequest request;          // as sent (empty for the video network)
};

struct MetaDataRecord {
  std::string category, key, value;
};

class AdRecord {
 public:
  void shown(AdKind k);
  int shownCount(AdKind k) const;
  void requested(AdKind k, RequestRecord r);
  std::optional<RequestRecord> lastRequest(AdKind k) const;
  int requestCount(AdKind k) const;
  void metaData(MetaDataRecord m);
  std::vector<MetaDataRecord> metaData() const;
  // A run-wide order of shows, so the newest full-screen ad of either network is on top.
  uint64_t nextShowSequence();

 private:
  mutable std::mutex m_;
  std::array<int, kAdKindCount> shown_{};
  std::array<int, kAdKindCount> requests_{};
  std::array<std::optional<RequestRecord>, kAdKindCount> last_{};
  std::vector<MetaDataRecord> meta_;
  uint64_t showSeq_ = 0;
};

}  // namespace ads
