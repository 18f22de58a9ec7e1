/*
 * Turns positions and kinds into names and back through two tables indexed by enum value, so each
 * table has to keep the order of its enum. Parsing is an exact, case-sensitive search that gives
 * nullopt for a name not in the table.
 */
#include "platform/ads/ad_types.h"

#include <array>

#include "engine/core/check.h"

namespace ads {
namespace {

constexpr std::array<std::string_view, 7> kPositionNames = {"top",         "bottom",       "top-left", "top-right",
                                                            "bottom-left", "bottom-right", "center"};
// A kind added to the enum without a name here still compiles and gets an empty name.
constexpr std::array<std::string_view, kAdKindCount> kKindNames = {
    "banner", "banner-2", "interstitial", "video", "rewarded", "rewarded-video", "rewarded-interstitial", "app-open"};

}  // namespace

std::string_view positionName(AdPosition p) { return kPositionNames[size_t(p)]; }

std::optional<AdPosition> parsePosition(std::string_view name) {
  for (size_t i = 0; i < kPositionNames.size(); ++i)
    if (kPositionNames[i] == name) return AdPosition(i);
  return std::nullopt;
}

std::string_view kindName(AdKind k) {
  HR_CHECK_OR_RETURN(size_t(k) < kKindNames.size(), "an ad kind past the table (AdKind::Count?)", "unknown");
  return kKindNames[size_t(k)];
}

std::optional<AdKind> parseKind(std::string_view name) {
  for (size_t i = 0; i < kKindNames.size(); ++i)
    if (kKindNames[i] == name) return AdKind(i);
  return std::nullopt;
}

}  // namespace ads
