#include "engine/core/app_services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <string_view>

#include "engine/core/log.h"

extern char** environ;

namespace eng {
namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if ((s[i] | 0x20) != prefix[i]) return false;  // prefix is lowercase letters and ":/"
  return true;
}

}  // namespace

bool AppServices::openableUrl(const std::string& url, std::string* why) {
  if (url.size() > kMaxUrlLength) {
    *why = "longer than " + std::to_string(kMaxUrlLength) + " bytes";
    return false;
  }
  size_t rest = 0;
  if (startsWithNoCase(url, "https://")) rest = 8;
  else if (startsWithNoCase(url, "http://")) rest = 7;
  else {
    *why = "not an http or https address";
    return false;
  }
  if (rest >= url.size() || url[rest] == '/') {
    *why = "no host";
    return false;
  }
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) {
      *why = "holds a space or a control byte";
      return false;
    }
  return true;
}

bool AppServices::openUrl(const std::string& url) {
  std::string why;
  if (!openableUrl(url, &why)) {
    // Cut short: the refused text may be anything, of any length.
    std::string shown = url.substr(0, 80);
    for (char& c : shown)
      if ((unsigned char)c < 0x20 || c == 0x7F) c = '?';
    const std::string line = "openUrl: refused \"" + shown + (url.size() > 80 ? "...": "") + "\": " + why;
    if (log_) log_->write(line);
    else std::fprintf(stderr, "%s\n", line.c_str());
    return false;
  }
  urls_.push_back(url);
  if (headless_) return true;
  // The opener gets the link as one argument; no shell ever sees it, and as it starts
  // with a scheme it cannot be read as an option.
  char prog[] = "xdg-open";
  std::string arg = url;
  char* argv[] = {prog, arg.data(), nullptr};
  // Openers started earlier are reaped here once they have finished, so none is left a
  // zombie and the frame never waits for one.
  std::erase_if(openers_, [](pid_t p) { int status; return waitpid(p, &status, WNOHANG) != 0; });
  pid_t pid;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    std::fprintf(stderr, "could not start xdg-open for %s\n", url.c_str());
    return false;
  }
  openers_.push_back(pid);
  return true;
}

}  // namespace eng
