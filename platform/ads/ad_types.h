// Plain data shared by the two simulated ad networks: sizes, positions, requests,
// errors, rewards and the kinds of ad that are counted when shown.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ads {

// Density-independent pixels.
struct AdSize {
  int width = 0, height = 0;
  bool operator==(const AdSize&) const = default;
  static constexpr AdSize banner() { return {320, 50}; }
  static constexpr AdSize fullBanner() { return {468, 60}; }
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

std::string_view positionName(AdPosition p);  // "top", "bottom", "top-left", ...
std::optional<AdPosition> parsePosition(std::string_view name);

enum class Orientation { Portrait, Landscape };

// What is shown (and counted) when shown. A banner of any size but the standard one
// counts as a second banner.
enum class AdKind { Banner, Banner2, Interstitial, Video, Rewarded, RewardedVideo, RewardedInterstitial, AppOpen, Count };
inline constexpr int kAdKindCount = int(AdKind::Count);

std::string_view kindName(AdKind k);  // "banner", "banner-2", "interstitial", ...
std::optional<AdKind> parseKind(std::string_view name);

struct AdRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;
  bool nonPersonalised() const {
    auto it = extras.find("npa");
    return it != extras.end() && it->second == "1";
  }
};

enum class ChildDirectedTreatment { Unspecified, ChildDirected, NotChildDirected };

struct RequestConfiguration {
  ChildDirectedTreatment childDirected = ChildDirectedTreatment::Unspecified;
  std::vector<std::string> testDeviceIds;
};

// The marker that stands for "any simulator or emulator" in the test device list.
inline constexpr const char* kSimulatorDeviceId = "SIMULATOR";

struct AdError {
  int code = 0;
  std::string message;
  std::string toString() const { return "Code: " + std::to_string(code) + ", Message: " + message; }
};

namespace errors {
inline AdError noFill() { return {3, "No fill."}; }
inline AdError notReady() { return {1, "The ad is not ready to be shown."}; }
inline AdError notInitialised() { return {0, "The network is not initialised."}; }
inline AdError presentationFailed() { return {2, "The ad could not be presented."}; }
}  // namespace errors

struct Reward {
  std::string type;
  double amount = 0;
};

struct InitializationStatus {
  bool ready = true;
};

// How a rewarded show ends.
enum class RewardOutcome { Finish, Skip, Fail };

// Result of a show of the video network.
enum class ShowResult { Failed, Skipped, Finished };

}  // namespace ads
