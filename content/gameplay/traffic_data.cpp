/*
 * Reads a level's traffic from JSON into vehicles, junctions, straighteners and crossings.
 * readList walks one list and gives each element a new Entry, which the reading function uses to
 * fetch values and to note failure. An element that failed is dropped whole with a single message,
 * while the rest of the list is still read. shippedTraffic does this for levels 1 to 30 and keeps
 * the results for the process.
 */
#include "content/gameplay/traffic_data.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "content/gameplay/level_crossing.h"
#include "content/gameplay/level_data.h"

namespace content {
namespace {

using nlohmann::json;

// Reads one entry; the first problem names its key and drops the entry.
struct Entry {
  const std::string& file;
  std::vector<std::string>& errors;
  // Once set it stays set for the entry; readList tests it to decide whether to keep the item.
  bool bad = false;

  // Only the first failure is recorded. Readers may therefore carry on with default values after
  // an error without adding follow-up messages.
  void fail(const std::string& key, const std::string& what) {
    if (!bad) errors.push_back(file + ": \"" + key + "\" " + what);
    bad = true;
  }
  // Null means absent, and only a required key turns that into a failure. Otherwise the pointer is
  // into the document.
  const json* get(const json& obj, const char* name, const std::string& key, bool required) {
    if (obj.is_object() && obj.contains(name)) return &obj[name];
    if (required) fail(key + "." + name, "is missing");
    return nullptr;
  }
  // The key is optional: absent gives the fallback without an error, while a present but unusable
  // value fails the entry.
  float number(const json& obj, const char* name, const std::string& key, float fallback, bool positive) {
    const json* v = get(obj, name, key, false);
    if (!v) return fallback;
    if (!v->is_number() || !std::isfinite(v->get<double>()) || (positive && !(v->get<double>() > 0))) {
      fail(key + "." + name, positive ? "is not a positive number" : "is not a number");
      return fallback;
    }
    return v->get<float>();
  }
  eng::Vec3 point(const json& v, const std::string& key) {
    bool ok = v.is_array() && v.size() == 3;
    // ok in the loop condition keeps v[i] from being read unless v is an array of three, and stops
    // at the first bad part.
    for (size_t i = 0; ok && i < 3; ++i) ok = v[i].is_number() && std::isfinite(v[i].get<double>());
    if (!ok) {
      fail(key, "is not a list of three numbers");
      return {};
    }
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
  }
  TrafficBox box(const json& v, const std::string& key) {
    TrafficBox b;
    if (!v.is_object()) {
      fail(key, "is not an object");
      return b;
    }
    if (const json* p = get(v, "position", key, true)) b.position = point(*p, key + ".position");
    if (const json* s = get(v, "size", key, true)) b.size = point(*s, key + ".size");
    // Tested only if nothing has failed yet, because otherwise size may not have come from the
    // file.
    if (!(b.size.x > 0 && b.size.y > 0 && b.size.z > 0) && !bad) fail(key + ".size", "has a side that is not positive");
    b.yaw = number(v, "yaw", key, 0, false);
    return b;
  }
};

TrafficVehicle readVehicle(Entry& e, const json& v, const std::string& key) {
  TrafficVehicle t;
  if (!v.is_object()) {
    e.fail(key, "is not an object");
    return t;
  }
  if (const json* k = e.get(v, "kind", key, true)) {
    const auto& kinds = trafficKinds();
    // The kinds are repeated in the message below, so a new kind must be added there as well as in
    // trafficKinds.
    if (k->is_string() && std::find(kinds.begin(), kinds.end(), k->get<std::string>()) != kinds.end())
      t.kind = k->get<std::string>();
    else
      e.fail(key + ".kind", "is not one of car, van, bus, tractor, snowplough, lorry");
  }
  if (const json* p = e.get(v, "path", key, true)) {
    if (!p->is_array() || p->size() < 2) e.fail(key + ".path", "is not a list of two or more points");
    else
      for (size_t i = 0; i < p->size(); ++i) t.path.push_back(e.point((*p)[i], key + ".path[" + std::to_string(i) + "]"));
  }
  // A vehicle starts at the first point of its path unless the file gives a start. The path must
  // have been read by now, for this and for the range check on towards.
  t.start = t.path.empty() ? eng::Vec3{} : t.path[0];
  if (const json* s = e.get(v, "start", key, false)) t.start = e.point(*s, key + ".start");
  if (const json* to = e.get(v, "towards", key, false)) {
    // Negative numbers and fractions are not unsigned and fail here. A path of three points
    // accepts 0, 1 and 2.
    if (to->is_number_unsigned() && to->get<size_t>() < t.path.size()) t.towards = to->get<size_t>();
    else e.fail(key + ".towards", "is not the index of a point of the path");
  }
  // Passing the field's own value as fallback keeps the struct's default when the key is absent.
  t.speed = e.number(v, "speed", key, t.speed, true);
  // Pairs each key with the field it sets, so both flags go through the same check.
  for (auto [name, flag] : {std::pair{"loop", &t.loop}, std::pair{"restart", &t.restart}})
    if (const json* l = e.get(v, name, key, false)) {
      if (l->is_boolean()) *flag = l->get<bool>();
      else e.fail(key + "." + name, "is not true or false");
    }
  return t;
}

TrafficCrossing readCrossing(Entry& e, const json& v, const std::string& key) {
  TrafficCrossing c;
  if (!v.is_object()) {
    e.fail(key, "is not an object");
    return c;
  }
  if (const json* p = e.get(v, "position", key, true)) c.position = e.point(*p, key + ".position");
  c.yaw = e.number(v, "yaw", key, c.yaw, false);
  c.railHalf = e.number(v, "railHalf", key, c.railHalf, true);
  c.period = e.number(v, "period", key, c.period, true);
  c.offset = e.number(v, "offset", key, c.offset, false);
  c.speed = e.number(v, "speed", key, c.speed, true);
  const float wagons = e.number(v, "wagons", key, float(c.wagons), false);
  // Read as a float so that 3.5 can be refused instead of being cut to 3. No wagons at all is
  // allowed, as is 12.
  if (!(wagons >= 0 && wagons <= 12 && wagons == std::floor(wagons))) e.fail(key + ".wagons", "is not a whole number from 0 to 12");
  else c.wagons = int(wagons);
  // The train must be through and the barriers up again before the next one is due.
  if (!e.bad && c.period < CrossingTimes::closedFor(c)) e.fail(key + ".period", "is shorter than the barriers stay down");
  return c;
}

template <class T, class Read>
void readList(const json& doc, const char* name, const std::string& file, std::vector<std::string>& errors,
              std::vector<T>& out, Read read) {
  // Every list is optional, so a file holding just {} is valid and gives no traffic.
  if (!doc.contains(name)) return;
  const json& list = doc[name];
  if (!list.is_array()) {
    errors.push_back(file + ": \"" + name + "\" is not a list");
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    // Made anew for each element; a shared one would carry bad over and drop all later items.
    Entry e{file, errors};
    T item = read(e, list[i], std::string(name) + "[" + std::to_string(i) + "]");
    if (!e.bad) out.push_back(std::move(item));
  }
}

}  // namespace

const std::vector<std::string>& trafficKinds() {
  static const std::vector<std::string> kinds{"car", "van", "bus", "tractor", "snowplough", "lorry"};
  return kinds;
}

TrafficFile parseTraffic(std::string_view text, const std::string& fileName) {
  TrafficFile f;
  json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    // Discarded means the text did not parse; otherwise it parsed, but to something like a list or
    // a number.
    f.errors.push_back(fileName + (doc.is_discarded() ? ": not valid JSON" : ": the top level is not an object"));
    return f;
  }
  LevelTraffic& t = f.traffic;
  readList(doc, "vehicles", fileName, f.errors, t.vehicles, readVehicle);
  readList(doc, "junctions", fileName, f.errors, t.junctions, [](Entry& e, const json& v, const std::string& key) {
    TrafficJunction j;
    if (const json* z = e.get(v, "zone", key, true)) j.zone = e.box(*z, key + ".zone");
    // The key must be there, but an empty list is accepted and gives a junction without stops.
    if (const json* s = e.get(v, "stops", key, true)) {
      if (!s->is_array()) e.fail(key + ".stops", "is not a list");
      else
        for (size_t i = 0; i < s->size(); ++i) j.stops.push_back(e.box((*s)[i], key + ".stops[" + std::to_string(i) + "]"));
    }
    return j;
  });
  readList(doc, "straighteners", fileName, f.errors, t.straighteners,
           [](Entry& e, const json& v, const std::string& key) { return e.box(v, key); });
  readList(doc, "crossings", fileName, f.errors, t.crossings, readCrossing);
  return f;
}

TrafficFile loadTrafficFile(const std::filesystem::path& file) {
  std::error_code ec;
  // A level need not have a traffic file: an absent one gives empty traffic and no error. The
  // overload with ec reports trouble through it instead of throwing.
  if (!std::filesystem::exists(file, ec)) return {};
  std::string text, error;
  if (!readContentFile(file, text, error)) {
    TrafficFile f;
    f.errors.push_back(error);
    return f;
  }
  return parseTraffic(text, file.filename().string());
}

// Beside the levels: $HAULROAD_CONTENT_DIR/traffic, else the source tree's.
std::filesystem::path trafficDirectory() { return levelsDirectory().parent_path() / "traffic"; }

// Never destroyed: the start scene has them read in the background (level_prewarm.h),
// which may outlast the process.
const std::vector<TrafficFile>& shippedTraffic() {
  static const auto* files = [] {
    auto* out = new std::vector<TrafficFile>;
    // Traffic files carry the same names as the level files, so index n - 1 is level n here just
    // as in shippedLevels.
    for (int l = 1; l <= 30; ++l) out->push_back(loadTrafficFile(trafficDirectory() / levelFileName(l)));
    return out;
  }();
  return *files;
}

}  // namespace content
