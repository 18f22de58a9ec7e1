// Whole-file reads and crash-safe replacement of small files. No exceptions: every
// failure comes back as a short text for the caller's report.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

enum class ReadResult { ok, missing, failed };

// Reads a regular file of at most `limit` bytes into `out`. A directory, a device, a
// larger file or a read error is `failed` with `error` set.
ReadResult readWholeFile(const std::filesystem::path& file, size_t limit, std::string* out,
                         std::string* error);

// Replaces `file` with `data` so that a crash at any moment leaves either the old or
// the new complete file under its name: writes "<file>.tmp" and flushes it, hard-links
// (or copies) the current file to `backup` when `backup` is not empty, renames the
// temporary over `file` and flushes the directory. Creates the directory if missing.
bool replaceFileAtomically(const std::filesystem::path& file, std::string_view data,
                           const std::filesystem::path& backup, std::string* error);

// Renames `from` to `to`, replacing whatever is there (file or directory).
bool moveAside(const std::filesystem::path& from, const std::filesystem::path& to,
               std::string* error);

}  // namespace eng
