#include "app/scenario/script.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace scenario {

std::optional<std::vector<Token>> tokenize(const std::string& line, std::string* error) {
  std::vector<Token> out;
  size_t i = 0, n = line.size();
  while (i < n) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
    if (c == '#') break;
    Token t;
    if (c == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < n) {
        char d = line[i++];
        if (d == '"') { closed = true; break; }
        if (d == '\\') {
          if (i >= n) break;
          char e = line[i++];
          if (e == '"' || e == '\\') t.text += e;
          else if (e == 'n') t.text += '\n';
          else { *error = std::string("unknown escape \\") + e + " in a quoted word"; return std::nullopt; }
        } else {
          t.text += d;
        }
      }
      if (!closed) { *error = "unterminated quote"; return std::nullopt; }
      if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
        *error = "a quoted word must be followed by a space";
        return std::nullopt;
      }
    } else {
      while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        if (line[i] == '"') { *error = "a quote inside a word"; return std::nullopt; }
        t.text += line[i++];
      }
    }
    out.push_back(std::move(t));
  }
  return out;
}

std::optional<Script> parseScript(const std::string& name, const std::string& text, std::string* error) {
  Script s;
  s.file = name;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    std::string err;
    auto words = tokenize(raw, &err);
    if (!words) {
      *error = name + ":" + std::to_string(number) + ": error: " + err;  // as the runner reports errors
      return std::nullopt;
    }
    if (!words->empty()) s.lines.push_back({number, std::move(*words)});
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
