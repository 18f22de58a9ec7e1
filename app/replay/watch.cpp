/*
 * Plays the recorded attempt back inside the running world and returns to the menu afterwards.
 * frame() is the one entry per loop pass: it turns a request into start(), makes a plain step
 * while nothing plays, and otherwise reads the keys, runs the recorded frames that are due and
 * updates the label. start() and stop() work as a pair around play_, whose presence means
 * watching, and real_, which holds the player's store in the meantime.
 */
#include "app/replay/watch.h"

#include <algorithm>
#include <variant>

#include "app/replay/recorder.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"
#include "game/menu/SelectLevel.h"
#include "game/play/playback_mode.h"
#include "game/ui/texts.h"

namespace app::replay {
namespace {

constexpr int kMenuScene = 1;
constexpr int kMaxStepsPerFrame = 8;  // x4 on a slow frame; more would only stall
constexpr double kEndShownSeconds = 2;

// What the game reads from `real`, in a store of its own that never reaches the disk.
std::unique_ptr<eng::PrefStore> copyInMemory(const eng::PrefStore& real) {
  auto copy = std::make_unique<eng::PrefStore>();
  for (const auto& [key, value] : real.entries()) {
    if (std::holds_alternative<int32_t>(value)) copy->setInt(key, real.getInt(key));
    else copy->setString(key, real.getString(key));
  }
  copy->commit();
  return copy;
}

}  // namespace

eng::Text& replayLabel(eng::World& w) {
  eng::Object& o = w.create("ReplayLabel");
  o.keepAcrossLoads();  // a recorded attempt may load a scene of its own
  auto& rt = o.add<eng::RectTransform>();
  rt.place({0.5f, 1}, {0, -130}, {900, 40});
  rt.sortOrder = 900;
  auto& t = o.add<eng::Text>();
  t.fontSize = 26;
  return t;
}

std::string replayLabelText(const Playback& play, int speed, bool paused) {
  // Drops the first 8 characters of the verdict, which must be at least that long, since substr
  // throws when it starts past the end.
  if (play.done()) return play.verdict().substr(8);
  return texts::format(paused ? "replay.status_paused" : "replay.status",
                       {{"speed", std::to_string(speed)},
                        {"frame", std::to_string(play.frame())},
                        {"frames", std::to_string(play.replay().frames.size())}});
}

Watch::~Watch() { playback::watching = playback::requested = false; }

Watch& watchOf(eng::World& w) {
  if (auto* s = w.system<Watch>()) return *s;
  return w.addSystem(std::make_unique<Watch>(w));
}

void Watch::start() {
  Replay attempt;
  auto* rec = w_.system<Recorder>();
  if (!rec || !rec->attempt(attempt)) {
    w_.log().write("watch replay: no attempt was recorded");
    return;
  }
  w_.prefs().commit();  // what the attempt earned is on disk before the store is set aside
  real_ = std::make_unique<eng::PrefStore>(w_.prefs());
  w_.setPrefs(copyInMemory(*real_));
  playback::watching = true;
  speed = 1;
  paused = false;
  camera_ = {};
  owed_ = shownDone_ = 0;
  // Logged before the next statement, which moves the attempt away.
  w_.log().write("watch replay: level " + std::to_string(attempt.level) + ", " +
                 std::to_string(attempt.frames.size()) + " frames");
  play_ = std::make_unique<Playback>(w_, std::move(attempt));
  if (!label_) label_ = &replayLabel(w_);
  label_->object().setActive(true);
}

void Watch::stop() {
  // The verdict and the level are read from play_ before the reset destroys it.
  w_.log().write("watch replay: " + play_->verdict());
  int level = play_->replay().level;
  play_.reset();
  w_.setPrefs(std::move(real_));
  playback::watching = false;
  SelectLevel::CurrentLevel = level;
  label_->object().setActive(false);
  // Loaded last, so the menu scene comes up with the player's store back in place.
  w_.loadSceneNow(kMenuScene);
}

void Watch::frame(float dt) {
  if (playback::requested && !play_) {
    playback::requested = false;
    start();
  }
  if (!play_) {
    w_.step(dt);
    return;
  }
  const eng::Input& in = w_.input();
  bool leave = in.backKeyDown(), nextView = in.keyDown("c");
  if (in.keyDown("p") || in.keyDown("space")) paused = !paused;
  for (int s : {1, 2, 4})
    if (in.keyDown(std::to_string(s))) speed = s;
  camera_.steer(in, dt);
  if (play_->done()) shownDone_ += dt;
  if (leave || shownDone_ >= kEndShownSeconds) {
    stop();
    return;
  }
  // Counts frames at 60 a second: a pass of 1/60 s at speed 4 owes 4, and one of 0.1 s would owe
  // 24 but is cut to 8. Fractions carry over to the next pass.
  if (!paused && !play_->done()) owed_ = std::min(owed_ + double(dt) * 60 * speed, double(kMaxStepsPerFrame));
  // The 1e-3 lets a sum that rounding left just under 1 still run its frame. The camera key goes
  // to the first step only, so one press does not switch views several times.
  for (int i = 0; owed_ >= 1 - 1e-3 && !play_->done(); ++i, owed_ -= 1)
    play_->stepFrame([&] { if (nextView && i == 0) w_.input().pressKey("c"); });
  camera_.place(w_);
  label_->text = replayLabelText(*play_, speed, paused);
}

}  // namespace app::replay
