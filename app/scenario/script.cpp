#include "app/scenario/script.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace scenario {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits `line` into `out`, or says in `error` what is wrong with it. Words are copied in
// runs, not a character at a time: a script of thousands of lines parses before it runs.
bool splitWords(std::string_view line, std::vector<Token>& out, std::string* error) {
  size_t i = 0;
  const size_t n = line.size();
  while (i < n) {
    char c = line[i];
    if (isBlank(c)) { ++i; continue; }
    if (c == '#') break;
    if (out.empty()) out.reserve(6);  // most commands have fewer words: one allocation a line
    Token& t = out.emplace_back();
    if (c == '"') {
      t.quoted = true;
      ++i;
      for (;;) {
        size_t stop = line.find_first_of("\"\\", i);
        if (stop == std::string_view::npos) { *error = "unterminated quote"; return false; }
        t.text.append(line, i, stop - i);
        i = stop + 1;
        if (line[stop] == '"') break;
        if (i >= n) { *error = "unterminated quote"; return false; }
        char e = line[i++];
        if (e == '"' || e == '\\') t.text += e;
        else if (e == 'n') t.text += '\n';
        else { *error = std::string("unknown escape \\") + e + " in a quoted word"; return false; }
      }
      if (i < n && !isBlank(line[i]) && line[i] != '#') { *error = "a quoted word must be followed by a space"; return false; }
    } else {
      const size_t b = i;
      while (i < n && !isBlank(line[i])) {
        if (line[i] == '"') { *error = "a quote inside a word"; return false; }
        ++i;
      }
      t.text.assign(line, b, i - b);
    }
  }
  return true;
}

}  // namespace

std::optional<std::vector<Token>> tokenize(std::string_view line, std::string* error) {
  std::vector<Token> out;
  if (!splitWords(line, out, error)) return std::nullopt;
  return out;
}

std::optional<Script> parseScript(const std::string& name, const std::string& text, std::string* error) {
  Script s;
  s.file = name;
  std::string_view rest = text;
  s.lines.reserve(size_t(std::count(text.begin(), text.end(), '\n')) + 1);
  int number = 0;
  while (!rest.empty()) {
    const size_t nl = rest.find('\n');
    const std::string_view raw = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
    ++number;
    std::vector<Token> words;
    std::string err;
    if (!splitWords(raw, words, &err)) {
      *error = name + ":" + std::to_string(number) + ": error: " + err;  // as the runner reports errors
      return std::nullopt;
    }
    if (!words.empty()) s.lines.push_back({number, std::move(words)});
  }
  return s;
}

std::optional<Script> loadScript(const std::string& path, std::string* error) {
  // A directory opens as a stream that reads nothing: it would run as an empty script.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    *error = path + ": is a directory, not a script";
    return std::nullopt;
  }
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    *error = path + ": cannot read the script";
    return std::nullopt;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  return parseScript(path, ss.str(), error);
}

}  // namespace scenario
