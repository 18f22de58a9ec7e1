#include "engine/core/app_services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>

extern char** environ;

namespace eng {

void AppServices::openUrl(const std::string& url) {
  urls_.push_back(url);
  if (headless_) return;
  // The opener gets the link as one argument; no shell ever sees it.
  char prog[] = "xdg-open";
  std::string arg = url;
  char* argv[] = {prog, arg.data(), nullptr};
  // Openers started earlier are reaped here once they have finished, so none is left a
  // zombie and the frame never waits for one.
  std::erase_if(openers_, [](pid_t p) { int status; return waitpid(p, &status, WNOHANG) != 0; });
  pid_t pid;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    std::fprintf(stderr, "could not start xdg-open for %s\n", url.c_str());
    return;
  }
  openers_.push_back(pid);
}

}  // namespace eng
