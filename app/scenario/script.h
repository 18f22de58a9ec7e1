// Scenario scripts: one command per line, '#' starts a comment, double quotes group
// words (\" and \\ inside quotes).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

struct Token {
  std::string text;
  bool quoted = false;
};

struct Line {
  int number = 0;
  std::vector<Token> words;
};

// Splits one line into words. Returns nullopt and sets `error` for a malformed line
// (an unterminated quote, a bad escape).
std::optional<std::vector<Token>> tokenize(std::string_view line, std::string* error);

struct Script {
  std::string file;
  std::vector<Line> lines;  // non-empty lines only
};

// Reads and tokenizes a whole script; on failure `error` is "FILE:LINE: ..." or names
// the file that could not be read.
std::optional<Script> loadScript(const std::string& path, std::string* error);
std::optional<Script> parseScript(const std::string& name, const std::string& text, std::string* error);

}  // namespace scenario
