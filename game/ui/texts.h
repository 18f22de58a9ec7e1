// The game's words: every text the player reads, looked up by a stable key in the table of
// the chosen language, with English behind it for any entry the language lacks. Entries
// name their numbers as placeholders ("{price}") so each language orders its own words.
// Parsing and lookup only: the files are read by content/text_files.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace texts {

using Entries = std::map<std::string, std::string, std::less<>>;

struct Parsed {
  Entries entries;
  std::vector<std::string> problems;  // "file:line: what is wrong", one per bad line
};

// `key = text` lines, UTF-8; `#` starts a comment line, blank lines are skipped, `\n` in a
// text is a line break. A bad line is reported and skipped; the rest still loads.
Parsed parse(std::string_view source, const std::string& fileName);

// The placeholder names of an entry, sorted, each once: "{a} of {b}" -> a, b.
std::vector<std::string> placeholders(std::string_view entry);

struct Language {
  const char* code;  // the stored preference value and the file's name (code.txt)
  const char* name;  // as the settings card shows it, in the language itself
};
inline constexpr Language kLanguages[] = {{"en", "ENGLISH"}, {"de", "DEUTSCH"}};
inline constexpr const char* kEnglish = "en";
// The shipped language of a stored code; an unknown code reads as English.
const Language& languageOf(std::string_view code);

// Makes `chosen` the table in use, `english` behind it.
void use(Entries english, Entries chosen, std::string languageCode);
const std::string& language();
// Changes each time a table is put in use: texts on screen redraw their words when it moves.
int version();

// The entry of `key`: the chosen language's, else English, else the key itself (so a
// missing entry shows as what it is, never as nothing).
const std::string& get(std::string_view key);
// Whether the chosen language (or English behind it) has `key`.
bool has(std::string_view key);

using Args = std::vector<std::pair<std::string, std::string>>;
// The entry with each {name} replaced by its argument; an unknown {name} stays as it is.
std::string format(std::string_view key, const Args& args);
std::string fill(std::string_view entry, const Args& args);
// The same into `out`, reusing its memory: for words redrawn every frame (a steady frame
// allocates nothing).
using View = std::pair<std::string_view, std::string_view>;
void formatInto(std::string& out, std::string_view key, std::initializer_list<View> args);
// A level's own words ("name", "brief"): the language's `level.NN.what` entry where it has
// one, else the English the level file holds.
std::string levelWords(int level, std::string_view what, const std::string& english);
// A cargo kind as the player reads it: its `cargo.kind` entry, else the kind in capitals.
std::string cargoWords(std::string_view kind);

// `n` in decimal, in `buf`.
std::string_view number(int n, char (&buf)[16]);

}  // namespace texts

namespace texts {

// What a widget shows: an entry of the table, named by its key (redrawn when the language
// changes), or words the game fills in itself.
struct Line {
  std::string key;
  Args args;
  std::string plain;
  Line(const char* s) : plain(s) {}
  Line(std::string s) : plain(std::move(s)) {}
  Line(std::string k, Args a, int) : key(std::move(k)), args(std::move(a)) {}
  std::string words() const { return key.empty() ? plain : format(key, args); }
};
inline Line tr(std::string key, Args args = {}) { return Line(std::move(key), std::move(args), 0); }

}  // namespace texts
