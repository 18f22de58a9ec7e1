/*
 * Turns a Replay into lines of text and back. writeReplay() puts a header first, then for each
 * frame its events, its "f" line and any hash or pose that falls due, and closes with "end".
 * readReplay() walks the same order with a Reader that counts lines for the error text, and
 * rejects the whole file at the first line that doesn't fit. Both place hashes and poses by
 * kHashEvery and kPoseEvery, so changing either breaks files already written.
 */
#include "app/replay/replay_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/prefs/atomic_file.h"

#ifndef HAULROAD_BUILD_ID
#define HAULROAD_BUILD_ID "dev"
#endif

namespace app::replay {

const char* buildId() { return HAULROAD_BUILD_ID; }

namespace {

constexpr const char* kMagic = "haulroad-replay";
constexpr size_t kMaxFileBytes = size_t(64) << 20;
constexpr long kMaxFrames = 60L * 60 * 60;  // an hour of frames; longer is not a level

// Floats with nine significant digits read back to the same bits.
void putFloat(std::string& out, float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, " %.9g", double(v));
  out += buf;
}

std::string hex(uint64_t v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

// Filled by position in readReplay(), so the order of the fields matters; path and error belong to
// the caller. fail() returns false so that a caller can report and leave in one statement.
struct Reader {
  const std::string& path;
  std::istringstream in;
  int line = 0;
  std::string* error;
  bool fail(const std::string& what) {
    *error = path + ":" + std::to_string(line) + ": " + what;
    return false;
  }
  bool next(std::string& s) {
    if (!std::getline(in, s)) return false;
    ++line;
    if (!s.empty() && s.back() == '\r') s.pop_back();
    return true;
  }
};

// The words point into the caller's line and go stale as soon as the next line is read into it.
// Runs of spaces count as one.
std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    size_t j = i;
    while (j < s.size() && s[j] != ' ') ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// Takes a word only if all of it is the number: "12x" and an empty word fail, as do "inf" and
// "nan" for floats. from_chars ignores the locale, so a decimal point is read the same everywhere.
template <class T>
bool number(std::string_view s, T& out, int base = 10) {
  if constexpr (std::is_floating_point_v<T>) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
  } else {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out, base);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
  }
}

}  // namespace

bool writeReplay(const std::string& path, const Replay& r, std::string* error) {
  std::string out = std::string(kMagic) + " " + std::to_string(r.version) + "\n";
  out += "build " + r.build + "\n";
  out += "level " + std::to_string(r.level) + "\n";
  out += "truck " + std::to_string(r.truck) + "\n";
  out += "frames " + std::to_string(r.frames.size()) + "\n";
  for (size_t i = 0; i < r.frames.size(); ++i) {
    const Frame& f = r.frames[i];
    // Events come before their frame's "f" line, which is how the reader knows whose they are.
    for (const std::string& e : f.events) out += e + "\n";
    out += "f";
    putFloat(out, f.controls.throttle);
    putFloat(out, f.controls.brake);
    putFloat(out, f.controls.steer);
    out += f.controls.handbrake ? " 1" : " 0";
    putFloat(out, f.dt);
    out += "\n";
    // With a kHashEvery of 10, hashes[0] follows frame 9 and hashes[1] frame 19; a shorter last
    // stretch gets no hash here and is covered by the end line.
    if (i % kHashEvery == kHashEvery - 1 && i / kHashEvery < r.hashes.size())
      out += "hash " + hex(r.hashes[i / kHashEvery]) + "\n";
    // Pose 0 follows frame 0. Format 1 has no pose lines, and the reader refuses them there.
    if (r.version >= 2 && i % kPoseEvery == 0 && i / kPoseEvery < r.poses.size()) {
      const Pose& p = r.poses[i / kPoseEvery];
      out += "pose";
      for (float v : {p.t, p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w})
        putFloat(out, v);
      out += "\n";
    }
  }
  out += "end " + hex(r.finalHash) + "\n";
  return eng::replaceFileAtomically(path, out, {}, error);
}

std::optional<Replay> readReplay(const std::string& path, std::string* error) {
  std::string data, why;
  switch (eng::readWholeFile(path, kMaxFileBytes, &data, &why)) {
    case eng::ReadResult::missing: *error = path + ": no such replay file"; return std::nullopt;
    case eng::ReadResult::failed: *error = path + ": cannot be read (" + why + ")"; return std::nullopt;
    case eng::ReadResult::ok: break;
  }
  Reader rd{path, std::istringstream(data), 0, error};
  Replay r;
  std::string s;
  auto header = [&](const char* key, auto& out) {
    if (!rd.next(s)) return rd.fail(std::string("the file ends before its \"") + key + "\" line");
    auto w = words(s);
    if (w.size() < 2 || w[0] != key) return rd.fail(std::string("expected \"") + key + " ...\", got \"" + s + "\"");
    if constexpr (std::is_same_v<std::decay_t<decltype(out)>, std::string>) {
      // The build id may hold spaces and is kept whole from the first one on. The check above
      // wants at least one word, so a Replay must be written with a build id.
      out = s.substr(s.find(' ') + 1);
      return true;
    } else {
      if (w.size() != 2 || !number(w[1], out)) return rd.fail(std::string("\"") + key + "\" takes a whole number, not \"" + std::string(w[1]) + "\"");
      return true;
    }
  };
  if (!rd.next(s) || words(s).size() != 2 || words(s)[0] != kMagic)
    return rd.fail("not a replay file (it does not start with \"" + std::string(kMagic) + " VERSION\")"), std::nullopt;
  // Read before the rest because it decides whether pose lines are allowed.
  if (!number(words(s)[1], r.version)) return rd.fail("the format version is not a number"), std::nullopt;
  if (r.version < kOldestVersion || r.version > kFormatVersion)
    return rd.fail("a replay of format " + std::to_string(r.version) + "; this build plays formats " +
                   std::to_string(kOldestVersion) + " to " + std::to_string(kFormatVersion)), std::nullopt;
  long frames = 0;
  if (!header("build", r.build) || !header("level", r.level)) return std::nullopt;
  if (r.level < 1 || r.level > 30) return rd.fail("level " + std::to_string(r.level) + " is not 1 to 30"), std::nullopt;
  if (!header("truck", r.truck)) return std::nullopt;
  if (r.truck < 0 || r.truck > 4) return rd.fail("truck " + std::to_string(r.truck) + " is not 0 to 4"), std::nullopt;
  if (!header("frames", frames)) return std::nullopt;
  // Checked before the reserve below, so a damaged count cannot ask for a huge block of memory.
  if (frames < 0 || frames > kMaxFrames) return rd.fail("frame count " + std::to_string(frames) + " out of range"), std::nullopt;
  r.frames.reserve(size_t(frames));
  std::vector<std::string> pendingEvents;
  bool ended = false;
  while (rd.next(s)) {
    auto w = words(s);
    if (w.empty()) continue;
    if (ended) return rd.fail("text after the \"end\" line"), std::nullopt;
    // A click may have more than two words because object paths can hold spaces. A call needs its
    // dot, where playback splits type from method.
    if ((w[0] == "click" && w.size() >= 2) || (w[0] == "key" && w.size() == 2) || (w[0] == "call" && w.size() == 2 && w[1].find('.') != std::string_view::npos)) {
      pendingEvents.push_back(s);
    } else if (w[0] == "f" && w.size() == 6) {
      Frame f;
      int hand = 0;
      // "f 1 0 -0.5 0 0.0166666675" is throttle 1, brake 0, steer -0.5, no handbrake and 1/60 s. A
      // frame's time may be anything from 0 to 1 s.
      if (!number(w[1], f.controls.throttle) || !number(w[2], f.controls.brake) || !number(w[3], f.controls.steer) ||
          !number(w[4], hand) || hand < 0 || hand > 1 || !number(w[5], f.dt) || f.dt < 0 || f.dt > 1)
        return rd.fail("a frame takes throttle, brake, steer, handbrake (0 or 1) and its time: \"" + s + "\""),
               std::nullopt;
      if (long(r.frames.size()) >= frames) return rd.fail("more frames than the " + std::to_string(frames) + " announced"), std::nullopt;
      f.controls.handbrake = hand == 1;
      f.events = std::move(pendingEvents);
      pendingEvents.clear();
      r.frames.push_back(std::move(f));
    } else if (w[0] == "hash" && w.size() == 2) {
      uint64_t h = 0;
      if (!number(w[1], h, 16)) return rd.fail("a hash is 16 hex digits, not \"" + std::string(w[1]) + "\""), std::nullopt;
      // With a kHashEvery of 10 and one hash read, the next is due after exactly 20 frames, so one
      // left out makes the following one an error.
      if (r.frames.size() != (r.hashes.size() + 1) * kHashEvery)
        return rd.fail("a hash out of place (after frame " + std::to_string(r.frames.size()) + ")"), std::nullopt;
      r.hashes.push_back(h);
    } else if (w[0] == "pose" && w.size() == 9 && r.version >= 2) {
      Pose p;
      float* v[8] = {&p.t, &p.position.x, &p.position.y, &p.position.z, &p.rotation.x, &p.rotation.y, &p.rotation.z, &p.rotation.w};
      for (size_t k = 0; k < 8; ++k)
        if (!number(w[k + 1], *v[k])) return rd.fail("a pose takes its time, a position and a rotation: \"" + s + "\""), std::nullopt;
      // With a kPoseEvery of 6 and two poses read, the third is due when 13 frames are in. Equal
      // times pass; only a step back is refused.
      if (r.frames.size() != r.poses.size() * kPoseEvery + 1 || (!r.poses.empty() && p.t < r.poses.back().t))
        return rd.fail("a pose out of place (after frame " + std::to_string(r.frames.size()) + ")"), std::nullopt;
      r.poses.push_back(p);
    } else if (w[0] == "end" && w.size() == 2) {
      if (!number(w[1], r.finalHash, 16)) return rd.fail("the end hash is 16 hex digits, not \"" + std::string(w[1]) + "\""), std::nullopt;
      ended = true;
    } else {
      return rd.fail("not a replay line: \"" + s + "\""), std::nullopt;
    }
  }
  // A file cut right after its last frame would pass the count below, but it has no final hash to
  // check a playback against.
  if (!ended) return rd.fail("the file is cut short (no \"end\" line)"), std::nullopt;
  if (long(r.frames.size()) != frames)
    return rd.fail(std::to_string(r.frames.size()) + " frames where " + std::to_string(frames) + " were announced"), std::nullopt;
  // Events attach to the "f" line that follows them, so these would have no frame to run in.
  if (!pendingEvents.empty()) return rd.fail("a click, key or call after the last frame"), std::nullopt;
  return r;
}

}  // namespace app::replay
