// The data directory the preference store lives in: checking a directory given on the
// command line, and starting afresh without destroying anyone's progress.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace app {

// Creates `dir` if needed (0700) and checks that it is a directory the game can write
// to. On failure `error` says what is wrong with it.
bool checkDataDir(const std::filesystem::path& dir, std::string* error);

// Empties the store of `dir` for --fresh-data. Its store files are removed only when an
// earlier --fresh-data made them (a marker file says so); any other store is the
// player's, so it is moved into a dated folder beside it first. Returns that folder
// when one was made, an empty path otherwise; nullopt (with `error`) when the old store
// could not be moved aside and must not be used.
std::optional<std::filesystem::path> startFresh(const std::filesystem::path& dir, std::string* error);

// A run without --fresh-data makes the store the player's: a later --fresh-data keeps it.
void keepAsPlayerStore(const std::filesystem::path& dir);

}  // namespace app
