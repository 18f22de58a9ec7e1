// Scenario commands for the simulated ad networks: `ad ...` sets how they behave,
// `expect ads|banner|ad-request` checks what they have shown and been asked.
#include <string>

#include "app/scenario/runner.h"
#include "platform/ads/ad_platform.h"

namespace scenario {
namespace {

constexpr const char* kAdUsage =
    "ad primary|video init|fill|ready on|off, ad primary|video latency S, ad reward finish|skip|fail";

// Writes `error` only when it returns null, so a caller tests the pointer first.
ads::AdPlatform* platformOf(Runner& r, Outcome& error) {
  ads::AdPlatform* p = ads::AdPlatform::of(r.world());
  if (!p) error = Outcome::error("this world has no ad networks");
  return p;
}

// Runs `act` on the world's ad networks, or fails when the world has none.
Checked withPlatform(std::function<Outcome(ads::AdPlatform&)> act) {
  // The lookup waits until the action runs, because a check sees only the words of the line and
  // has no world yet. A world without networks gives an Error, not a failed expectation.
  return Checked([act = std::move(act)](Runner& r) {
    Outcome err;
    ads::AdPlatform* p = platformOf(r, err);
    return p ? act(*p) : err;
  });
}

// Leaves `out` unset for any other word, so the caller must return before reading it.
bool onOff(const Token& t, bool& out) {
  if (t.text == "on") { out = true; return true; }
  if (t.text == "off") { out = false; return true; }
  return false;
}

// a[0] is the word "reward" itself. The command is registered for 2 or 3 arguments, so the exact
// count is checked here.
Checked adReward(const Args& a) {
  if (a.size() != 2) return Checked::bad("usage: ad reward finish|skip|fail");
  ads::RewardOutcome o;
  if (a[1].text == "finish") o = ads::RewardOutcome::Finish;
  else if (a[1].text == "skip") o = ads::RewardOutcome::Skip;
  else if (a[1].text == "fail") o = ads::RewardOutcome::Fail;
  else return Checked::bad("ad reward takes finish, skip or fail, not \"" + a[1].text + "\"");
  return withPlatform([o](ads::AdPlatform& p) {
    // The settings are taken as a copy, changed in one field and set again, which keeps the other
    // fields as they were. Both networks get the same outcome.
    auto ps = p.primary().settings();
    ps.rewardOutcome = o;
    p.primary().setSettings(ps);
    auto vs = p.video().settings();
    vs.rewardOutcome = o;
    p.video().setSettings(vs);
    return Outcome::ok();
  });
}

// The first word picks the form: "reward" sets both networks at once and has its own check, while
// "primary" and "video" address one network and need exactly three arguments.
Checked adCommand(const Args& a) {
  if (a[0].text == "reward") return adReward(a);
  bool primary = a[0].text == "primary";
  if (!primary && a[0].text != "video")
    return Checked::bad("ad takes primary, video or reward, not \"" + a[0].text + "\"");
  if (a.size() != 3) return Checked::bad("usage: ad primary|video init|fill|ready on|off, ad primary|video latency S");
  // The two networks are different types with the same settings calls.
  auto network = [primary](ads::AdPlatform& p, auto&& f) { return primary ? f(p.primary()) : f(p.video()); };
  const std::string& what = a[1].text;
  if (what == "latency") {
    auto seconds = readNumber(a[2]);
    if (!seconds || *seconds < 0) return Checked::bad("\"" + a[2].text + "\" is not a number of seconds");
    // The inner lambda takes auto& so that it can be called with either network type. Both calls
    // have to return the same type, here Outcome, for the conditional in `network` to compile.
    return withPlatform([network, seconds = *seconds](ads::AdPlatform& p) {
      return network(p, [&](auto& n) {
        ads::NetworkSettings s = n.settings();
        // One number sets both delays: "ad video latency 2" makes initialising and loading take 2
        // each.
        s.initDelay = s.loadLatency = seconds;
        n.setSettings(s);
        return Outcome::ok();
      });
    });
  }
  bool on;
  if (!onOff(a[2], on)) return Checked::bad("\"" + a[2].text + "\" is not on or off");
  // Readiness goes through setReady and leaves the settings alone, unlike init and fill below.
  if (what == "ready") {
    return withPlatform([network, on](ads::AdPlatform& p) {
      return network(p, [&](auto& n) {
        n.setReady(on);
        return Outcome::ok();
      });
    });
  }
  // Checked after on/off, so a line with both words wrong is reported for its last word.
  if (what != "init" && what != "fill")
    return Checked::bad("ad " + a[0].text + " takes init, fill, ready or latency, not \"" + what + "\"");
  // Chooses which field the assignment below writes: "init off" clears initEnabled and "fill off"
  // clears fill, each leaving the other alone.
  bool init = what == "init";
  return withPlatform([network, on, init](ads::AdPlatform& p) {
    return network(p, [&](auto& n) {
      ads::NetworkSettings s = n.settings();
      (init ? s.initEnabled : s.fill) = on;
      n.setSettings(s);
      return Outcome::ok();
    });
  });
}

Checked expectAds(const Args& a) {
  auto kind = ads::parseKind(a[0].text);
  if (!kind) return Checked::bad("unknown ad kind \"" + a[0].text + "\"");
  // The lower bound 0 refuses a negative count while the script is checked, before anything runs.
  auto n = readInt(a[1], 0);
  if (!n) return Checked::bad("\"" + a[1].text + "\" is not a whole number");
  return withPlatform([kind = *kind, name = a[0].text, n = *n](ads::AdPlatform& p) {
    // The count must match exactly: 3 shown when 2 are expected fails as well.
    int got = p.record().shownCount(kind);
    if (got != n) return Outcome::failed("expected " + std::to_string(n) + " " + name + " shown, got " + std::to_string(got));
    return Outcome::ok();
  });
}

// The position is checked when the line is read, so a misspelt one is reported as a malformed line
// and not as a banner that is missing.
Checked expectBanner(const Args& a) {
  const std::string& want = a[0].text;
  if (want != "none" && !ads::parsePosition(want))
    return Checked::bad("\"" + want + "\" is not a banner position or none");
  return withPlatform([want](ads::AdPlatform& p) {
    std::string got;
    int count = 0;
    for (auto& b : p.overlay().banners) {
      if (!(b.size == ads::AdSize::banner())) continue;  // the main banner is the standard one
      // The separator is added from the second banner on, because count++ gives 0 for the first.
      got += (count++ ? ", " : "") + std::string(ads::positionName(b.position));
    }
    if (count == 0) got = "none";
    // With two banners at A and B, `got` becomes "2 banners (A, B)", which does not match a single
    // position, so a duplicate banner fails even if one of the two is where it should be.
    if (count > 1) got = std::to_string(count) + " banners (" + got + ")";
    if (got != want) return Outcome::failed("expected banner " + want + ", got " + got);
    return Outcome::ok();
  });
}

// Words a request for the failure message. A video network is described by its personalised flag
// alone; otherwise keywords come first and then extras, as in: keyword "k", "a"="1".
std::string describe(const ads::RequestRecord& r, bool videoNetwork) {
  if (videoNetwork) return r.personalised ? "personalised (consent \"true\")" : "non-personalised";
  std::string s;
  for (auto& k : r.request.keywords) s += (s.empty() ? "keyword \"" : ", keyword \"") + k + "\"";
  for (auto& [k, v] : r.request.extras) s += (s.empty() ? "\"" : ", \"") + k + "\"=\"" + v + "\"";
  return s.empty() ? "no keyword and no extras" : s;
}

Checked expectAdRequest(const Args& a) {
  auto kind = ads::parseKind(a[0].text);
  if (!kind) return Checked::bad("unknown ad kind \"" + a[0].text + "\"");
  const std::string& want = a[1].text;
  if (want != "keyword" && want != "npa") return Checked::bad("expect ad-request takes keyword or npa");
  return withPlatform([kind = *kind, name = a[0].text, want](ads::AdPlatform& p) {
    // Only the latest request of this kind is judged; earlier ones do not count.
    auto last = p.record().lastRequest(kind);
    if (!last) return Outcome::failed("expected a " + name + " request with " + want + ", got no request");
    // These two kinds are judged by the personalised flag: "keyword" needs it true and "npa" needs
    // it false. The other kinds must agree twice, in their keywords and in nonPersonalised(). A
    // request that has no keyword and is not marked non-personalised therefore meets neither word.
    bool video = kind == ads::AdKind::Video || kind == ads::AdKind::RewardedVideo;
    bool ok;
    if (video) ok = last->personalised == (want == "keyword");
    else if (want == "keyword") ok = !last->request.keywords.empty() && !last->request.nonPersonalised();
    else ok = last->request.keywords.empty() && last->request.nonPersonalised();
    if (!ok)
      return Outcome::failed("expected the last " + name + " request with " + want + ", got " + describe(*last, video));
    return Outcome::ok();
  });
}

}  // namespace

// The two numbers are the least and most arguments a line may have. The checks index their
// arguments on the strength of them, so lowering a minimum means adding a size test to its check.
void registerAdCommands() {
  Runner::add({"ad", 2, 3, kAdUsage, false, adCommand});
  Runner::add({"expect ads", 2, 2, "expect ads KIND N", true, expectAds});
  Runner::add({"expect banner", 1, 1, "expect banner POSITION|none", true, expectBanner});
  Runner::add({"expect ad-request", 2, 2, "expect ad-request KIND keyword|npa", true, expectAdRequest});
}

}  // namespace scenario
