/*
 * Pins down the text form of the preference store from both sides, working on strings alone,
 * without a file. Entries go through serialize and back through parse, and must come out equal;
 * fixed entries must also give an exact text, so that a change of format cannot pass unnoticed.
 * Damaged texts go to parse directly, which has to refuse them with a message that starts with the
 * line number. The handmade ones get their end line from withEnd, which uses the same crc32 as the
 * store, so a case fails for its own fault and not for a stale checksum.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "engine/prefs/crc32.h"
#include "engine/prefs/pref_store.h"

namespace {

using eng::PrefStore;
using Entries = std::map<std::string, PrefStore::Entry, std::less<>>;

// The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would not
// end.
std::string allBytes() {
  std::string s;
  for (int c = 0; c < 256; ++c) s.push_back(char(c));
  return s;
}

// Keys and values that trip up a line-based text format.
Entries trickyEntries() {
  // Texts with a NUL inside need an explicit length, or the literal would stop at the first one.
  // The utf-8 literal is split before its "e" because that letter is a hex digit and would be read
  // as part of \x9f. Some entries imitate the format itself, such as a value that contains a whole
  // end line.
  return {
      {"", int32_t(0)},
      {"TotalCash", int32_t(100)},
      {"min", INT32_MIN},
      {"max", INT32_MAX},
      {"minus one", int32_t(-1)},
      {"all bytes", allBytes()},
      {allBytes(), std::string("key of all bytes")},
      {"empty", std::string()},
      {"spaces", std::string("  two  spaces  ")},
      {"quotes and backslashes", std::string("\"\\\"\\\\\"")},
      {"line breaks", std::string("a\nb\r\n\n")},
      {"nul", std::string("a\0b\0", 4)},
      {"invalid utf-8", std::string("\xff\xfe\xc3(\x80")},
      {"utf-8", std::string("Gr\xc3\xbc\xc3\x9f"
                            "e \xf0\x9f\x9a\x9a")},
      {"looks escaped", std::string("\\x41\\n\\s")},
      {"end 1 00000000", std::string("\nend 0 00000000\n")},
      {"i \"x\" 1\n", std::string("s \"y\" \"z\"")},
      {"long", std::string(100000, 'w')},
  };
}

TEST(PrefFormat, TrickyEntriesRoundTripOneLineEach) {
  const Entries in = trickyEntries();
  const std::string text = PrefStore::serialize(in);
  std::string error;
  const auto out = PrefStore::parse(text, &error);
  ASSERT_TRUE(out) << error;
  EXPECT_EQ(*out, in);
  // Readable text: only printable ASCII, and exactly header + entries + end line.
  for (unsigned char c : text) ASSERT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << int(c);
  // A line break written raw inside a key or value would raise this count above one line per entry
  // plus the header and end line.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), ptrdiff_t(in.size() + 2));
}

TEST(PrefFormat, WritesTheDocumentedForm) {
  const Entries in = {{"SelectedPlayer", int32_t(2)},
                      {"mode", std::string("true")},
                      {"name", std::string("Big \"Rig\"\n\x01")}};
  // Entries come out in the map's byte order, so "SelectedPlayer" stands before "mode": capitals
  // sort before small letters. The end line carries the entry count, here 3, and then the checksum
  // as eight hex digits.
  EXPECT_EQ(PrefStore::serialize(in),
            "haulroad-prefs 1\n"
            "i \"SelectedPlayer\" 2\n"
            "s \"mode\" \"true\"\n"
            "s \"name\" \"Big \\\"Rig\\\"\\n\\x01\"\n"
            "end 3 73bf472f\n");
  EXPECT_EQ(PrefStore::serialize({}), "haulroad-prefs 1\nend 0 1ce5d600\n");
}

// Appends a correct end line, so each case below has exactly the one fault it names.
std::string withEnd(const std::string& body, int count) {
  // The longest end line fits: 4 characters for "end ", up to 11 for the count, a space, 8 hex
  // digits, a line break and the closing NUL make 26. The checksum covers the whole body, header
  // included. The count is the caller's, so that a case can pass a wrong one.
  char end[32];
  std::snprintf(end, sizeof end, "end %d %08x\n", count, eng::crc32(body));
  return body + end;
}

TEST(PrefFormat, FaultsAreReportedWithTheirLine) {
  const std::string h = "haulroad-prefs 1\n";
  const std::string good = withEnd(h + "i \"a\" 1\n", 1);
  std::string badSum = good;
  // Changes the last checksum digit, the one just before the final line break. It becomes 0, or 1
  // if it was 0 already, so it differs and is still a hex digit: the fault is a mismatch, not a
  // malformed end line.
  badSum[badSum.size() - 2] = badSum[badSum.size() - 2] == '0' ? '1' : '0';
  const struct {
    const char* name;
    std::string text;
    const char* error;
  } cases[] = {
      {"empty", "", "line 1: file is empty"},
      {"not ours", "hello world\n", "line 1: bad header"},
      {"binary", std::string("\x7f\x45LF\0\0\x01", 7), "line 1: bad header"},
      {"newer version", "haulroad-prefs 2\nend 0 00000000\n",
       "line 1: unsupported format version \"2\""},
      {"cut after the header", "haulroad-prefs 1", "line 1: cut short (file truncated)"},
      {"no end line", h + "i \"a\" 1\n", "line 3: missing end line"},
      {"cut in an entry", h + "i \"a\" 1\ns \"b\" \"hal", "line 3: cut short (file truncated)"},
      {"cut in the end line", good.substr(0, good.size() - 3),
       "line 3: end line cut short (file truncated)"},
      {"bad escape", withEnd(h + "i \"a\" 1\ns \"b\" \"x\\q\"\n", 2), "line 3: bad escape \\q"},
      {"bad hex escape", withEnd(h + "s \"b\" \"\\x4g\"\n", 1), "line 2: bad escape \\x4g"},
      {"raw tab", withEnd(h + "s \"b\" \"a\tb\"\n", 1), "line 2: unescaped byte \"\\t\""},
      {"unterminated", withEnd(h + "s \"b\" \"abc\n", 1), "line 2: unterminated string"},
      {"trailing junk", withEnd(h + "s \"b\" \"abc\" x\n", 1), "line 2: unexpected"},
      {"int too big", withEnd(h + "i \"a\" 2147483648\n", 1), "line 2: int out of range"},
      {"int too small", withEnd(h + "i \"a\" -2147483649\n", 1), "line 2: int out of range"},
      {"not an int", withEnd(h + "i \"a\" 12x\n", 1), "line 2: bad int"},
      {"unknown type", withEnd(h + "f \"a\" 1.5\n", 1), "line 2: unknown entry"},
      {"unquoted key", withEnd(h + "i a 1\n", 1), "line 2: expected"},
      {"duplicate", withEnd(h + "i \"a\" 1\ns \"a\" \"x\"\n", 2), "line 3: duplicate key \"a\""},
      {"count", withEnd(h + "i \"a\" 1\n", 2), "line 3: end line says 2 entries, file has 1"},
      {"checksum", badSum, "line 3: checksum mismatch"},
      {"bad end line", h + "end 0 xyz\n", "line 2: bad end line"},
      {"after end", good + "i \"b\" 2\n", "line 4: data after the end line"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(PrefStore::parse(c.text, &error)) << c.name;
    EXPECT_TRUE(error.starts_with(c.error)) << c.name << ": " << error;
  }
  std::string error;
  // The counter-check: the text that several cases are built from is accepted when left undamaged.
  EXPECT_TRUE(PrefStore::parse(good, &error)) << error;
}

// Whatever the bytes, parse answers without crashing, and a refusal names a line.
TEST(PrefFormat, SurvivesRandomAndMutatedInput) {
  // The fixed seed gives the same inputs on each run, so a failure can be repeated.
  std::mt19937 rng(20240601);
  const std::string valid = PrefStore::serialize({{"TotalCash", int32_t(100)},
                                                  {"mode", std::string("true")},
                                                  {"name", std::string("a\\b \"c\"\x01")}});
  const auto check = [](const std::string& text) {
    std::string error;
    if (!PrefStore::parse(text, &error)) {
      ASSERT_TRUE(error.starts_with("line ")) << error;
    }
    // The error pointer is optional, so the same text is parsed once more without one.
    PrefStore::parse(text, nullptr);
  };
  for (int i = 0; i < 3000; ++i) {
    std::string junk(rng() % 200, '\0');
    for (char& c : junk) c = char(rng());
    if (i % 2) junk = "haulroad-prefs 1\n" + junk;
    check(junk);
  }
  for (int i = 0; i < 20000; ++i) {
    std::string m = valid;
    for (int k = 1 + int(rng() % 3); k > 0; --k) {
      const size_t at = rng() % m.size();
      switch (rng() % 4) {
        case 0:
          m[at] = char(rng());
          break;
        case 1:
          // Near the end of the text erase removes just what is left, so a count past the end does
          // no harm.
          m.erase(at, 1 + rng() % 4);
          break;
        case 2:
          m.insert(at, 1, "\\\"\n x0"[rng() % 6]);
          break;
        default:
          m.resize(at);
      }
      // A cut at position 0 leaves nothing, and the next round would then compute rng() % 0. The
      // empty text is still checked below.
      if (m.empty()) break;
    }
    check(m);
  }
}

}  // namespace
