// The data directory the preference store lives in: checking a directory given on the
// command line, and starting afresh without destroying anyone's progress.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/cli.h"

namespace app {

// The data directory of a run (--data-dir, else the user's default) and its store file.
std::filesystem::path dataDirOf(const Options& o);
std::filesystem::path prefsFileOf(const Options& o);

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

// --reset-progress: moves the store of the run's data directory aside as --fresh-data
// does, while no game holds the directory, and says where it went. Exit status: 0 done
// (or nothing to reset), 1 when the directory is in use or the move failed.
int resetProgress(const Options& o, std::ostream& out, std::ostream& err);

}  // namespace app
