// Links go to the desktop's opener, which also opens files and takes options: only web
// addresses may reach it.
#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace {

// Puts each string through openUrl and checks that the return value, the openedUrls list and the
// refusal in the log all agree.
TEST(OpenUrl, OnlyWebAddressesAreOpenedTheRestIsRefusedInTheLog) {
  const struct { std::string url; bool ok; } cases[] = {
      {"https://haulroad.example/privacy-policy", true},
      {"http://haulroad.example/store/apps/details?id=com.haulroad.truckcargo", true},
      {"HTTPS://Haulroad.example/", true},
      {"-h", false},
      {"--help https://x.example", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=x", false},
      {"/usr/bin/xterm", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"https://x.example/a b", false},
      {"https://x.example/\n--help", false},
      {"", false},
      {"https://x.example/" + std::string(eng::AppServices::kMaxUrlLength, 'a'), false},
      {"https://x.example/" + std::string(eng::AppServices::kMaxUrlLength - 18, 'a'), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url.substr(0, 60));
    // A new World for each row keeps openedUrls and the log from carrying over, so the count can
    // only be 0 or 1.
    eng::World w;
    w.app().setHeadless(true);
    EXPECT_EQ(w.app().openUrl(c.url), c.ok);
    EXPECT_EQ(w.app().openedUrls().size(), c.ok ? 1u : 0u);
    EXPECT_EQ(w.log().containsSinceMark("openUrl: refused"), !c.ok);
  }
}

}  // namespace
