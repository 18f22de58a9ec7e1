/*
 * Turns a level's JSON file into a LevelData plus a list of error messages. Loading goes from the
 * path through readContentFile to the text, then through parseLevel, where a Reader checks the
 * fields and appends to the same error list the result carries. A bad field does not end the
 * parse, so data may be only partly filled and callers must look at ok() before relying on it.
 * shippedLevels runs this path for levels 1 to 30 and keeps the results for the life of the
 * process.
 */
#include "content/gameplay/level_data.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/number_convert.h"

#ifndef HAULROAD_SOURCE_DIR
// Without a definition from the build, content is looked up relative to the working directory.
#define HAULROAD_SOURCE_DIR "."
#endif

namespace content {
namespace {

using nlohmann::json;

// Checks JSON values and copies them into typed fields. A value that fails its check adds a
// message and leaves its target as it was, so the struct's default survives.
class Reader {
 public:
  Reader(std::string file, std::vector<std::string>& errors) : file_(std::move(file)), errors_(errors) {}

  void error(const std::string& field, const std::string& what) {
    errors_.push_back(file_ + ": \"" + field + "\" " + what);
  }
  // The contains test has to come first: operator[] on a const json must not be given an absent
  // key. The pointer returned points into the document and is valid only as long as that is.
  const json* member(const json& obj, const std::string& key, const std::string& field) {
    if (!obj.is_object() || !obj.contains(key)) {
      error(field, "is missing");
      return nullptr;
    }
    return &obj[key];
  }
  bool number(const json& obj, const std::string& key, const std::string& field, float& out) {
    const json* v = member(obj, key, field);
    if (!v) return false;
    if (!v->is_number()) { error(field, "is not a number"); return false; }
    out = v->get<float>();
    return true;
  }
  bool vec3(const json& v, const std::string& field, eng::Vec3& out) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
      error(field, "is not a list of three numbers");
      return false;
    }
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
  }
  bool vec3(const json& obj, const std::string& key, const std::string& field, eng::Vec3& out) {
    const json* v = member(obj, key, field);
    return v && vec3(*v, field, out);
  }
  bool pose(const json& v, const std::string& field, LevelPose& out) {
    if (!v.is_object()) { error(field, "is not an object"); return false; }
    // Both parts are read before the results are combined, so a pose with a bad position and a bad
    // yaw gets a message for each.
    bool a = vec3(v, "position", field + ".position", out.position);
    bool b = number(v, "yaw", field + ".yaw", out.yaw);
    return a && b;
  }
  bool memberPose(const json& obj, const std::string& key, LevelPose& out) {
    const json* v = member(obj, key, key);
    return v && pose(*v, key, out);
  }
  template <class T, class F>
  void list(const json& obj, const std::string& key, std::vector<T>& out, F each) {
    const json* v = member(obj, key, key);
    if (!v) return;
    if (!v->is_array()) { error(key, "is not a list"); return; }
    for (size_t i = 0; i < v->size(); ++i) {
      T item;
      // A rejected item is left out and later ones move up: if [1] of three fails, out holds the
      // file's [0] and [2]. The message keeps the file's index.
      if (each((*v)[i], key + "[" + std::to_string(i) + "]", item)) out.push_back(std::move(item));
    }
  }
  // Optional members: absent is fine, present but of the wrong type is an error.
  void optionalString(const json& obj, const std::string& key, const std::string& field, std::string& out) {
    if (!obj.is_object() || !obj.contains(key)) return;
    if (obj[key].is_string()) out = obj[key].get<std::string>();
    else error(field, "is not a string");
  }
  void optionalNumber(const json& obj, const std::string& key, const std::string& field, float& out) {
    // The contains test keeps number from reporting an absent key as missing.
    if (obj.is_object() && obj.contains(key)) number(obj, key, field, out);
  }

 private:
  std::string file_;
  // Refers to the result's own list, which must outlive the reader.
  std::vector<std::string>& errors_;
};

}  // namespace

LevelFile parseLevel(std::string_view text, const std::string& fileName) {
  LevelFile f;
  // With exceptions turned off, malformed text yields a discarded value instead of a throw.
  json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) {
    f.errors.push_back(fileName + ": not valid JSON");
    return f;
  }
  if (!doc.is_object()) {
    f.errors.push_back(fileName + ": the top level is not an object");
    return f;
  }
  Reader r(fileName, f.errors);
  LevelData& d = f.data;
  float level = 0;
  if (r.number(doc, "level", "level", level)) {
    // When the conversion yields no value, d.level stays at 0.
    if (auto n = eng::toInt(level, 1, 30)) d.level = *n;
    else r.error("level", "is not a level number from 1 to 30");
  }
  r.optionalString(doc, "name", "name", d.name);
  r.optionalString(doc, "brief", "brief", d.brief);
  r.memberPose(doc, "start", d.start);
  // memberPose comes first for the errors it records. The second test lets cargo, yard and side be
  // read even when the pose is bad, for example when only its yaw is missing.
  if (r.memberPose(doc, "loading", d.loading) || doc.contains("loading")) {
    const json& l = doc["loading"];
    if (const json* c = r.member(l, "cargo", "loading.cargo")) {
      if (c->is_string()) d.cargo = c->get<std::string>();
      else r.error("loading.cargo", "is not a string");
    }
    r.optionalString(l, "yard", "loading.yard", d.loadingYard);
    r.optionalNumber(l, "side", "loading.side", d.loadingSide);
  }
  r.list(doc, "checkpoints", d.checkpoints,
         [&](const json& v, const std::string& field, LevelPose& p) { return r.pose(v, field, p); });
  // Also reached when every entry was rejected. A missing key or a value that is not a list is
  // passed over here, since list has already reported it.
  if (doc.contains("checkpoints") && doc["checkpoints"].is_array() && d.checkpoints.empty())
    r.error("checkpoints", "is empty: a level needs one at its start");
  r.memberPose(doc, "delivery", d.delivery);
  if (doc.contains("delivery")) {
    r.optionalString(doc["delivery"], "yard", "delivery.yard", d.deliveryYard);
    r.optionalNumber(doc["delivery"], "side", "delivery.side", d.deliverySide);
  }
  r.memberPose(doc, "parking", d.parking);
  r.memberPose(doc, "finish", d.finish);
  // Testing for the key here is what makes the list optional; list by itself would report it as
  // missing.
  if (doc.contains("respawnPoints")) r.list(doc, "respawnPoints", d.respawnPoints,
         [&](const json& v, const std::string& field, LevelPose& p) { return r.pose(v, field, p); });
  if (doc.contains("hazards")) r.list(doc, "hazards", d.hazards, [&](const json& v, const std::string& field, LevelHazard& h) {
    if (!v.is_object()) { r.error(field, "is not an object"); return false; }
    bool ok = true;
    if (const json* k = r.member(v, "kind", field + ".kind")) {
      if (k->is_string() && (*k == "failed" || *k == "water" || *k == "destroyer")) h.kind = k->get<std::string>();
      else { r.error(field + ".kind", "is not \"failed\", \"water\" or \"destroyer\""); ok = false; }
    } else {
      ok = false;
    }
    // The read stands left of && so that it runs even when ok is already false; the other way
    // round, a bad kind would hide a bad position.
    ok = r.vec3(v, "position", field + ".position", h.position) && ok;
    ok = r.vec3(v, "size", field + ".size", h.size) && ok;
    if (v.contains("yaw")) ok = r.number(v, "yaw", field + ".yaw", h.yaw) && ok;
    return ok;
  });
  if (doc.contains("cutscene")) {
    if (doc["cutscene"].is_boolean()) d.cutscene = doc["cutscene"].get<bool>();
    else r.error("cutscene", "is not true or false");
  }
  r.list(doc, "route", d.route, [&](const json& v, const std::string& field, eng::Vec3& p) { return r.vec3(v, field, p); });
  // Counts accepted points only: three entries with two bad ones leave one, and the route is
  // reported as too short.
  if (doc.contains("route") && d.route.size() < 2) r.error("route", "needs at least two points");
  return f;
}

bool readContentFile(const std::filesystem::path& file, std::string& text, std::string& error) {
  // Binary mode keeps the bytes as stored. An empty file still counts as read and gives an empty
  // text, which the JSON parse then rejects.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.filename().string() + ": cannot be read (" + file.string() + ")";
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  text = ss.str();
  return true;
}

LevelFile loadLevelFile(const std::filesystem::path& file) {
  std::string text, error;
  if (!readContentFile(file, text, error)) {
    LevelFile f;
    f.errors.push_back(error);
    return f;
  }
  return parseLevel(text, file.filename().string());
}

std::string levelFileName(int level) {
  char buf[32];
  // Pads to two digits: 7 gives level_07.json, 12 gives level_12.json. Even the longest int makes
  // only 22 characters, which fits the buffer.
  std::snprintf(buf, sizeof buf, "level_%02d.json", level);
  return buf;
}

std::filesystem::path levelsDirectory() {
  // An empty variable counts as unset.
  if (const char* dir = std::getenv("HAULROAD_CONTENT_DIR"); dir && *dir) return std::filesystem::path(dir) / "levels";
  return std::filesystem::path(HAULROAD_SOURCE_DIR) / "content" / "levels";
}

// Never destroyed: the start scene has them read in the background (level_prewarm.h),
// which may outlast the process.
const std::vector<LevelFile>& shippedLevels() {
  // A local static is initialised once even when several threads call at the same time; the others
  // wait for the first to finish.
  static const auto* levels = [] {
    auto* out = new std::vector<LevelFile>;
    std::filesystem::path dir = levelsDirectory();
    // A file that fails still adds its entry, so level n is found at index n - 1.
    for (int l = 1; l <= 30; ++l) out->push_back(loadLevelFile(dir / levelFileName(l)));
    return out;
  }();
  return *levels;
}

}  // namespace content
