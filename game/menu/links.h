// The outside addresses the menu opens; filled in by the scene set-up from the settings.
#pragma once

#include <string>

struct MenuLinks {
  std::string privacyPolicy;  // full address of the privacy-policy page
  std::string appStore;       // store address without a trailing slash, e.g. "https://store.example"
  std::string developerName;  // the developer page's id
};
