/*
 * Parses word tables of key=text lines and looks words up by key: the chosen language first, then
 * English, then the key itself. The tables sit in one process-wide State that use replaces as a
 * whole, raising the version so that holders of shown words can tell they are stale. parse leaves
 * that state alone; its entries take effect only through use. Placeholders in braces stay in the
 * stored entries and are filled at each format call.
 */
#include "game/ui/texts.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace texts {
namespace {

struct State {
  Entries english, chosen;
  std::string language = kEnglish;
  int version = 0;
};

State& state() {
  static State s;
  return s;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool keyChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
}

// Whether `s` is well-formed UTF-8: a damaged file must not hand the renderer broken bytes.
bool validUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // A length of 0 marks a byte that cannot start a character, which rejects the whole text.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += n;
  }
  return true;
}

std::string unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // Only a backslash followed by n is special; other backslashes, including one at the very end,
    // stay as written.
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

Parsed parse(std::string_view source, const std::string& fileName) {
  Parsed p;
  int lineNo = 0;
  auto problem = [&](const std::string& what) {
    p.problems.push_back(fileName + ":" + std::to_string(lineNo) + ": " + what);
  };
  // Left in place, the mark would join the first key, which keyChar would then refuse.
  if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);  // a byte-order mark
  while (!source.empty()) {
    // Counted before blank and comment lines are skipped, so a reported number matches the line in
    // the file.
    ++lineNo;
    size_t end = source.find('\n');
    std::string_view line = trim(source.substr(0, end));
    // A last line without a newline takes all that remains, which ends the loop.
    source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    // The first '=' splits the line, so the text may hold more of them: "a=b=c" gives key "a" and
    // text "b=c".
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      problem("no '=' between a key and its text");
      continue;
    }
    std::string_view key = trim(line.substr(0, eq)), text = trim(line.substr(eq + 1));
    if (key.empty() || !std::all_of(key.begin(), key.end(), keyChar)) {
      problem("the key \"" + std::string(key) + "\" is not letters, digits, '.' and '_'");
      continue;
    }
    if (!validUtf8(text)) {
      problem("the text of " + std::string(key) + " is not UTF-8");
      continue;
    }
    if (text.empty()) {
      problem(std::string(key) + " has no text");
      continue;
    }
    if (!p.entries.emplace(std::string(key), unescape(text)).second) problem(std::string(key) + " is given twice; the first is kept");
  }
  return p;
}

std::vector<std::string> placeholders(std::string_view entry) {
  std::vector<std::string> names;
  for (size_t open = entry.find('{'); open != std::string_view::npos; open = entry.find('{', open + 1)) {
    size_t close = entry.find('}', open);
    if (close == std::string_view::npos) break;
    names.emplace_back(entry.substr(open + 1, close - open - 1));
  }
  // Sorted and without repeats, so entries that use the same names in another order give equal
  // lists: "{b} {a} {b}" gives a, b.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

const Language& languageOf(std::string_view code) {
  for (const Language& l : kLanguages)
    if (code == l.code) return l;
  // An unknown code falls back to the first language of the table.
  return kLanguages[0];
}

// Replaces both tables, so a reference obtained from get earlier must not be used after this call.
void use(Entries english, Entries chosen, std::string languageCode) {
  State& s = state();
  s.english = std::move(english);
  s.chosen = std::move(chosen);
  s.language = std::move(languageCode);
  ++s.version;
}

const std::string& language() { return state().language; }
int version() { return state().version; }

const std::string& get(std::string_view key) {
  const State& s = state();
  if (auto it = s.chosen.find(key); it != s.chosen.end()) return it->second;
  if (auto it = s.english.find(key); it != s.english.end()) return it->second;
  // Kept so the reference stays valid; a missing key is a developer's slip, seen at once.
  static thread_local std::string shown;
  // The next missing key on the same thread overwrites these words, so a caller that needs them
  // longer must copy them.
  shown.assign(key);
  return shown;
}

bool has(std::string_view key) {
  const State& s = state();
  return s.chosen.count(key) || s.english.count(key);
}

template <class Range>
void fillInto(std::string& out, std::string_view entry, const Range& args) {
  // Clearing comes first, so neither the entry nor an argument may be a view into out.
  out.clear();
  for (size_t i = 0; i < entry.size();) {
    if (entry[i] == '{') {
      size_t close = entry.find('}', i);
      if (close != std::string_view::npos) {
        std::string_view name = entry.substr(i + 1, close - i - 1);
        // A name without an argument is copied as written: "{n} coins {x}" with n = 5 gives "5
        // coins {x}". Inserted words are not scanned again, so braces inside an argument stay
        // literal.
        auto arg = std::find_if(args.begin(), args.end(), [&](const auto& a) { return a.first == name; });
        if (arg != args.end()) {
          out += arg->second;
          i = close + 1;
          continue;
        }
      }
    }
    out += entry[i++];
  }
}

std::string fill(std::string_view entry, const Args& args) {
  std::string out;
  fillInto(out, entry, args);
  return out;
}

std::string format(std::string_view key, const Args& args) { return fill(get(key), args); }

void formatInto(std::string& out, std::string_view key, std::initializer_list<View> args) {
  fillInto(out, get(key), args);
}

std::string_view number(int n, char (&buf)[16]) {
  auto r = std::to_chars(buf, buf + sizeof buf, n);
  // The view points into the caller's buffer and has no terminating zero, so it is valid only as
  // long as buf is.
  return {buf, size_t(r.ptr - buf)};
}

std::string levelWords(int level, std::string_view what, const std::string& english) {
  char id[16];
  std::snprintf(id, sizeof id, "level.%02d.", level);
  const std::string key = id + std::string(what);
  // Level 3 with "name" looks up "level.03.name". has is asked first because get would return the
  // key itself and hide the fallback.
  return has(key) ? get(key) : english;
}

std::string cargoWords(std::string_view kind) {
  const std::string key = "cargo." + std::string(kind);
  if (has(key)) return get(key);
  std::string s(kind);
  // The cast matters: toupper is undefined for negative values other than EOF, which a plain char
  // can hold. With no entry, "logs" becomes "LOGS".
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace texts
