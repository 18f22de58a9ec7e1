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
// the new complete file under its name: writes "<file>.tmp" (created afresh, 0600,
// never through a link) and flushes it, hard-links
// (or copies) the current file to `backup` when `backup` is not empty, renames the
// temporary over `file` and flushes the directory. Creates the directory if missing.
bool replaceFileAtomically(const std::filesystem::path& file, std::string_view data,
                           const std::filesystem::path& backup, std::string* error);

// Creates `dir` and any missing parents, each new one readable only by the user (0700
// whatever the umask). An existing directory is left as it is.
bool makePrivateDirectories(const std::filesystem::path& dir, std::string* error);

// For fault-injection tests: called with "create", "write", "fsync", "link", "rename" or
// "unlink" just before each call of a commit that changes the disk.
using CommitStepHook = void (*)(const char* step);
void setCommitStepHook(CommitStepHook hook);

// Renames `from` to `to`, replacing whatever is there (file or directory).
bool moveAside(const std::filesystem::path& from, const std::filesystem::path& to,
               std::string* error);

}  // namespace eng
