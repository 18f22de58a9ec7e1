// The text form of the preference file:
//
//   haulroad-prefs 1
//   i "SelectedPlayer" 2
//   s "mode" "true"
//   end 2 6e7f6dd4
//
// The header names the format and its version. Then one entry a line, in key order:
// `i "<key>" <int32 in decimal>` or `s "<key>" "<value>"`, fields split by one space.
// Keys and string values stand in double quotes. Inside the quotes every printable
// ASCII byte (space included) stands as itself except `"` and `\`, written `\"` and
// `\\`; newline and tab are `\n` and `\t`; every other byte (NUL, control bytes, DEL and
// all bytes from 0x80, so UTF-8 too) is `\xHH` with two lowercase hex digits. So any
// byte string round-trips and an entry never spans lines. The reader also takes
// uppercase hex digits.
// The last line holds the entry count and the CRC-32 (as in zip, 8 lowercase hex
// digits) of every byte before that line, so a cut-short or altered file is noticed.
// Nothing may follow its newline.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "engine/prefs/crc32.h"
#include "engine/prefs/pref_store.h"

namespace eng {
namespace {

using Entries = std::map<std::string, PrefStore::Entry, std::less<>>;

constexpr std::string_view kHeader = "haulroad-prefs 1\n";
constexpr std::string_view kHeaderName = "haulroad-prefs ";
constexpr char kHex[] = "0123456789abcdef";
constexpr size_t kIntWidth = 11;  // "-2147483648"

// Bytes taken by each byte inside quotes: 1 as itself, 2 for `\c`, 4 for `\xHH`.
struct EscapeTable {
  unsigned char width[256];
  char code[256];  // the letter after `\` for the two-byte forms
};

constexpr EscapeTable makeEscapeTable() {
  EscapeTable t{};
  for (int c = 0; c < 256; ++c) {
    t.width[c] = (c >= 0x20 && c < 0x7F) ? 1 : 4;
    t.code[c] = 0;
  }
  const auto two = [&t](unsigned char c, char code) {
    t.width[c] = 2;
    t.code[c] = code;
  };
  two('"', '"');
  two('\\', '\\');
  two('\n', 'n');
  two('\t', 't');
  return t;
}

constexpr EscapeTable kEscape = makeEscapeTable();

size_t quotedSize(std::string_view s) {
  size_t n = 2;
  for (unsigned char c : s) n += kEscape.width[c];
  return n;
}

char* putQuoted(char* p, std::string_view s) {
  *p++ = '"';
  for (unsigned char c : s) {
    switch (kEscape.width[c]) {
      case 1:
        *p++ = char(c);
        break;
      case 2:
        *p++ = '\\';
        *p++ = kEscape.code[c];
        break;
      default:
        *p++ = '\\';
        *p++ = 'x';
        *p++ = kHex[c >> 4];
        *p++ = kHex[c & 15];
    }
  }
  *p++ = '"';
  return p;
}

char* put(char* p, std::string_view s) {
  std::memcpy(p, s.data(), s.size());
  return p + s.size();
}

// A piece of the file as it may be shown in a report: escaped and cut short.
std::string shown(std::string_view s, size_t max = 40) {
  const bool cut = s.size() > max;
  if (cut) s = s.substr(0, max);
  std::string out(quotedSize(s), '\0');
  out.resize(size_t(putQuoted(out.data(), s) - out.data()));
  if (cut) out.insert(out.size() - 1, "...");
  return out;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads one line at a time and remembers where the fault is.
class Parser {
 public:
  Parser(std::string_view text, std::string* error) : text_(text), error_(error) {}

  std::optional<Entries> run() {
    if (text_.empty()) return fail("file is empty");
    if (!text_.starts_with(kHeader)) {
      const std::string_view first = text_.substr(0, text_.find('\n'));
      if (first.size() + 1 == kHeader.size() && kHeader.starts_with(first))
        return fail("cut short (file truncated)");
      if (first.starts_with(kHeaderName))
        return fail("unsupported format version " + shown(first.substr(kHeaderName.size())));
      return fail("bad header (not a preference file)");
    }
    pos_ = kHeader.size();
    Entries entries;
    for (;;) {
      ++line_;
      if (pos_ == text_.size()) return fail("missing end line (file truncated)");
      const size_t start = pos_;
      const size_t eol = text_.find('\n', pos_);
      const bool complete = eol != std::string_view::npos;
      lineEnd_ = complete ? eol : text_.size();
      if (text_.substr(pos_).starts_with("end ")) {
        if (!complete) return fail("end line cut short (file truncated)");
        return finish(entries, start);
      }
      if (!complete) return fail("cut short (file truncated)");
      if (!entry(entries)) return std::nullopt;
      pos_ = eol + 1;
    }
  }

 private:
  std::nullopt_t fail(const std::string& what) {
    if (error_) *error_ = "line " + std::to_string(line_) + ": " + what;
    return std::nullopt;
  }

  std::string_view rest() const { return text_.substr(pos_, lineEnd_ - pos_); }

  bool expect(char c, const char* what) {
    if (pos_ < lineEnd_ && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    fail(std::string("expected ") + what);
    return false;
  }

  bool entry(Entries& entries) {
    const char type = pos_ < lineEnd_ ? text_[pos_] : '\0';
    if ((type != 'i' && type != 's') || pos_ + 1 >= lineEnd_ || text_[pos_ + 1] != ' ') {
      fail("unknown entry " + shown(rest(), 16) + " (expected i, s or end)");
      return false;
    }
    pos_ += 2;
    std::string key;
    if (!quoted(&key) || !expect(' ', "a space after the key")) return false;
    PrefStore::Entry value;
    if (type == 'i') {
      int32_t v = 0;
      const std::string_view digits = rest();
      const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
      if (ec == std::errc::result_out_of_range) {
        fail("int out of range " + shown(digits, 24));
        return false;
      }
      if (ec != std::errc() || end != digits.data() + digits.size()) {
        fail("bad int " + shown(digits, 24));
        return false;
      }
      value = v;
    } else {
      std::string s;
      if (!quoted(&s)) return false;
      if (pos_ != lineEnd_) {
        fail("unexpected " + shown(rest(), 16) + " after the value");
        return false;
      }
      value = std::move(s);
    }
    return insert(entries, std::move(key), std::move(value));
  }

  // Entries come sorted, so with the end as hint a valid file inserts in constant time.
  bool insert(Entries& entries, std::string key, PrefStore::Entry value) {
    const size_t before = entries.size();
    const auto it = entries.emplace_hint(entries.end(), std::move(key), std::move(value));
    if (entries.size() == before) {
      fail("duplicate key " + shown(it->first));
      return false;
    }
    return true;
  }

  // Shown as it stands in the file when it is printable, else in the file's escapes.
  void badEscape(size_t length) {
    const std::string_view e = text_.substr(pos_ - 2, length);
    const bool printable =
        std::all_of(e.begin(), e.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    fail("bad escape " + (printable ? std::string(e) : shown(e)));
  }

  bool quoted(std::string* out) {
    if (!expect('"', "'\"'")) return false;
    for (;;) {
      if (pos_ >= lineEnd_) {
        fail("unterminated string");
        return false;
      }
      const unsigned char c = static_cast<unsigned char>(text_[pos_++]);
      if (c == '"') return true;
      if (c == '\\') {
        if (pos_ >= lineEnd_) {
          fail("unterminated string");
          return false;
        }
        const char e = text_[pos_++];
        switch (e) {
          case '\\':
          case '"':
            out->push_back(e);
            continue;
          case 'n':
            out->push_back('\n');
            continue;
          case 't':
            out->push_back('\t');
            continue;
          case 'x': {
            const int hi = pos_ < lineEnd_ ? hexValue(text_[pos_]) : -1;
            const int lo = pos_ + 1 < lineEnd_ ? hexValue(text_[pos_ + 1]) : -1;
            if (hi < 0 || lo < 0) {
              badEscape(std::min<size_t>(4, lineEnd_ - pos_ + 2));
              return false;
            }
            out->push_back(char(hi * 16 + lo));
            pos_ += 2;
            continue;
          }
          default:
            badEscape(2);
            return false;
        }
      }
      if (kEscape.width[c] != 1) {
        fail("unescaped byte " + shown(std::string_view(text_.data() + pos_ - 1, 1)) +
             " inside quotes");
        return false;
      }
      out->push_back(char(c));
    }
  }

  std::optional<Entries> finish(Entries& entries, size_t start) {
    // "end <count> <crc>"
    pos_ = start + 4;
    const std::string_view fields = rest();
    const size_t space = fields.find(' ');
    size_t count = 0;
    uint32_t sum = 0;
    const std::string_view countText = fields.substr(0, space);
    const std::string_view sumText =
        space == std::string_view::npos ? std::string_view() : fields.substr(space + 1);
    const auto c = std::from_chars(countText.data(), countText.data() + countText.size(), count);
    const auto s = std::from_chars(sumText.data(), sumText.data() + sumText.size(), sum, 16);
    if (countText.empty() || c.ec != std::errc() || c.ptr != countText.data() + countText.size() ||
        sumText.size() != 8 || s.ec != std::errc() || s.ptr != sumText.data() + sumText.size())
      return fail("bad end line " + shown(text_.substr(start, lineEnd_ - start)));
    if (count != entries.size())
      return fail("end line says " + std::to_string(count) + " entries, file has " +
                  std::to_string(entries.size()));
    const uint32_t actual = crc32(text_.substr(0, start));
    if (actual != sum) {
      char buf[9];
      std::snprintf(buf, sizeof buf, "%08x", actual);
      return fail("checksum mismatch (end line says " + std::string(sumText) + ", content gives " +
                  buf + ")");
    }
    if (lineEnd_ + 1 != text_.size()) {
      ++line_;
      return fail("data after the end line");
    }
    return std::move(entries);
  }

  std::string_view text_;
  std::string* error_;
  size_t pos_ = 0;
  size_t lineEnd_ = 0;
  size_t line_ = 1;
};

}  // namespace

std::string PrefStore::serialize(const Entries& entries) {
  // One allocation: the exact size of the entries plus the widest end line.
  size_t size = kHeader.size() + 40;
  for (const auto& [key, entry] : entries) {
    size += 2 + quotedSize(key) + 1 + 1;
    if (const auto* s = std::get_if<std::string>(&entry))
      size += quotedSize(*s);
    else
      size += kIntWidth;
  }
  std::string out(size, '\0');
  char* p = put(out.data(), kHeader);
  for (const auto& [key, entry] : entries) {
    const auto* s = std::get_if<std::string>(&entry);
    *p++ = s ? 's' : 'i';
    *p++ = ' ';
    p = putQuoted(p, key);
    *p++ = ' ';
    if (s)
      p = putQuoted(p, *s);
    else
      p = std::to_chars(p, p + kIntWidth, std::get<int32_t>(entry)).ptr;
    *p++ = '\n';
  }
  const size_t body = size_t(p - out.data());
  const int n = std::snprintf(p, out.size() - body, "end %zu %08x\n", entries.size(),
                              crc32(std::string_view(out.data(), body)));
  out.resize(body + size_t(n));
  return out;
}

std::optional<Entries> PrefStore::parse(std::string_view text, std::string* error) {
  return Parser(text, error).run();
}

}  // namespace eng
