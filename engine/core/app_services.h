// What the game may ask of the application: quit, open a link, its identifier, the
// screen sleep time-out and the global audio listener pause.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace eng {

class Log;

class AppServices {
 public:
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Opens a link with the desktop's opener (an argument vector, never a shell). In
  // headless mode links are only recorded. Only what openableUrl accepts is opened (or
  // recorded); anything else is refused with a line in the log. Returns whether it was.
  bool openUrl(const std::string& url);
  // An http or https address of at most kMaxUrlLength bytes with a host and no spaces
  // or control bytes: nothing the opener could take for an option, a file or a program.
  // Otherwise false with `why` set.
  static bool openableUrl(const std::string& url, std::string* why);
  static constexpr size_t kMaxUrlLength = 2048;
  void setLog(Log* log) { log_ = log; }
  const std::vector<std::string>& openedUrls() const { return urls_; }
  void setHeadless(bool h) { headless_ = h; }
  bool headless() const { return headless_; }

  const std::string& applicationId() const { return appId_; }
  void setApplicationId(std::string id) { appId_ = std::move(id); }

  static constexpr int kNeverSleep = -1;
  int sleepTimeout() const { return sleepTimeout_; }
  void setSleepTimeout(int t) { sleepTimeout_ = t; }

  // The global listener pause: every audio source is silent while it is set.
  bool audioPaused() const { return audioPaused_; }
  void setAudioPaused(bool p) { audioPaused_ = p; }

  int qualityLevel() const { return quality_; }
  void setQualityLevel(int q) { quality_ = q; }

 private:
  bool quitRequested_ = false;
  bool headless_ = true;
  bool audioPaused_ = false;
  int sleepTimeout_ = -2;  // system setting
  int quality_ = 4;
  std::string appId_ = "com.haulroad.truckcargo";
  std::vector<std::string> urls_;
  std::vector<pid_t> openers_;  // spawned openers not yet reaped
  Log* log_ = nullptr;
};

}  // namespace eng
