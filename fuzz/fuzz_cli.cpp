// The command line: the input is split at newlines into arguments.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/cli.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Takes the place of argv[0]; the input's arguments follow it.
  std::vector<std::string> args = {"haulroad"};
  std::string cur;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      args.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(char(data[i]));
    }
  }
  // The last piece has no newline to end it. Empty input thus gives one empty argument, and "a\n"
  // gives "a" and "".
  args.push_back(cur);
  std::vector<char*> argv;
  // Pointers are taken once args has stopped growing, because a reallocation would invalidate
  // them.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string error;
  auto o = app::parseArgs(int(args.size()), argv.data(), &error);
  if (!o && error.empty()) std::abort();  // a refusal always says why
  if (o && o->level != 0 && (o->level < 1 || o->level > 30)) std::abort();
  if (o && !o->dataDir.empty() && o->dataDir.find('\0') != std::string::npos) std::abort();
  return 0;
}
