// Scenario commands for the simulated ad networks: `ad ...` sets how they behave,
// `expect ads|banner|ad-request` checks what they have shown and been asked.
#include <string>

#include "app/scenario/extensions.h"
#include "app/scenario/runner.h"
#include "platform/ads/ad_platform.h"

namespace scenario {
namespace {

ads::AdPlatform* platformOf(Runner& r, Outcome& error) {
  ads::AdPlatform* p = ads::AdPlatform::of(r.world());
  if (!p) error = Outcome::error("this world has no ad networks");
  return p;
}

bool onOff(const Token& t, bool& out) {
  if (t.text == "on") { out = true; return true; }
  if (t.text == "off") { out = false; return true; }
  return false;
}

Outcome adCommand(Runner& r, const Args& a) {
  Outcome err;
  ads::AdPlatform* p = platformOf(r, err);
  if (!p) return err;
  if (a[0].text == "reward") {
    if (a.size() != 2) return Outcome::error("usage: ad reward finish|skip|fail");
    ads::RewardOutcome o;
    if (a[1].text == "finish") o = ads::RewardOutcome::Finish;
    else if (a[1].text == "skip") o = ads::RewardOutcome::Skip;
    else if (a[1].text == "fail") o = ads::RewardOutcome::Fail;
    else return Outcome::error("ad reward takes finish, skip or fail, not \"" + a[1].text + "\"");
    auto ps = p->primary().settings();
    ps.rewardOutcome = o;
    p->primary().setSettings(ps);
    auto vs = p->video().settings();
    vs.rewardOutcome = o;
    p->video().setSettings(vs);
    return Outcome::ok();
  }
  bool primary = a[0].text == "primary";
  if (!primary && a[0].text != "video")
    return Outcome::error("ad takes primary, video or reward, not \"" + a[0].text + "\"");
  if (a.size() != 3) return Outcome::error("usage: ad primary|video init|fill|ready on|off, ad primary|video latency S");
  ads::NetworkSettings s = primary ? p->primary().settings() : p->video().settings();
  const std::string& what = a[1].text;
  if (what == "latency") {
    double seconds;
    if (!Runner::parseNumber(a[2], seconds) || seconds < 0)
      return Outcome::error("\"" + a[2].text + "\" is not a number of seconds");
    s.initDelay = s.loadLatency = seconds;
  } else {
    bool on;
    if (!onOff(a[2], on)) return Outcome::error("\"" + a[2].text + "\" is not on or off");
    if (what == "init") s.initEnabled = on;
    else if (what == "fill") s.fill = on;
    else if (what == "ready") {
      if (primary) p->primary().setReady(on);
      else p->video().setReady(on);
      return Outcome::ok();
    } else {
      return Outcome::error("ad " + a[0].text + " takes init, fill, ready or latency, not \"" + what + "\"");
    }
  }
  if (primary) p->primary().setSettings(s);
  else p->video().setSettings(s);
  return Outcome::ok();
}

Outcome expectAds(Runner& r, const Args& a) {
  Outcome err;
  ads::AdPlatform* p = platformOf(r, err);
  if (!p) return err;
  auto kind = ads::parseKind(a[0].text);
  if (!kind) return Outcome::error("unknown ad kind \"" + a[0].text + "\"");
  int n;
  double d;
  if (!Runner::parseNumber(a[1], d) || d < 0 || d != double(n = int(d)))
    return Outcome::error("\"" + a[1].text + "\" is not a whole number");
  int got = p->record().shownCount(*kind);
  if (got != n)
    return Outcome::failed("expected " + std::to_string(n) + " " + a[0].text + " shown, got " + std::to_string(got));
  return Outcome::ok();
}

Outcome expectBanner(Runner& r, const Args& a) {
  Outcome err;
  ads::AdPlatform* p = platformOf(r, err);
  if (!p) return err;
  const std::string& want = a[0].text;
  if (want != "none" && !ads::parsePosition(want))
    return Outcome::error("\"" + want + "\" is not a banner position or none");
  std::string got;
  int count = 0;
  for (auto& b : p->overlay().banners) {
    if (!(b.size == ads::AdSize::banner())) continue;  // the main banner is the standard one
    got += (count++ ? ", " : "") + std::string(ads::positionName(b.position));
  }
  if (count == 0) got = "none";
  if (count > 1) got = std::to_string(count) + " banners (" + got + ")";
  if (got != want) return Outcome::failed("expected banner " + want + ", got " + got);
  return Outcome::ok();
}

std::string describe(const ads::RequestRecord& r, bool videoNetwork) {
  if (videoNetwork) return r.personalised ? "personalised (consent \"true\")" : "non-personalised";
  std::string s;
  for (auto& k : r.request.keywords) s += (s.empty() ? "keyword \"" : ", keyword \"") + k + "\"";
  for (auto& [k, v] : r.request.extras) s += (s.empty() ? "\"" : ", \"") + k + "\"=\"" + v + "\"";
  return s.empty() ? "no keyword and no extras" : s;
}

Outcome expectAdRequest(Runner& r, const Args& a) {
  Outcome err;
  ads::AdPlatform* p = platformOf(r, err);
  if (!p) return err;
  auto kind = ads::parseKind(a[0].text);
  if (!kind) return Outcome::error("unknown ad kind \"" + a[0].text + "\"");
  const std::string& want = a[1].text;
  if (want != "keyword" && want != "npa") return Outcome::error("expect ad-request takes keyword or npa");
  auto last = p->record().lastRequest(*kind);
  if (!last) return Outcome::failed("expected a " + a[0].text + " request with " + want + ", got no request");
  bool video = *kind == ads::AdKind::Video || *kind == ads::AdKind::RewardedVideo;
  bool ok;
  if (video) ok = last->personalised == (want == "keyword");
  else if (want == "keyword") ok = !last->request.keywords.empty() && !last->request.nonPersonalised();
  else ok = last->request.keywords.empty() && last->request.nonPersonalised();
  if (!ok)
    return Outcome::failed("expected the last " + a[0].text + " request with " + want + ", got " + describe(*last, video));
  return Outcome::ok();
}


}  // namespace

void registerAdCommands() {
  Runner::addCommand("ad", 2, 3, kAdUsage, false, adCommand);
  Runner::addCommand("expect ads", 2, 2, "expect ads KIND N", true, expectAds);
  Runner::addCommand("expect banner", 1, 1, "expect banner POSITION|none", true, expectBanner);
  Runner::addCommand("expect ad-request", 2, 2, "expect ad-request KIND keyword|npa", true, expectAdRequest);
}

}  // namespace scenario
