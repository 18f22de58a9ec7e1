// Reads the word tables of content/texts (one `code.txt` per language, en.txt the whole
// set) and puts the chosen language in use, English behind it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace eng { class World; }

namespace content {

// $HAULROAD_CONTENT_DIR/texts, else the source tree's content/texts.
std::filesystem::path textsDirectory();

// Loads English and `code`'s table from `dir`; returns every problem found (bad lines,
// entries the language lacks or English does not know), each naming the file and the
// line or key. An unknown code loads English alone. The table in use is always complete
// as far as English goes, whatever the language file holds.
std::vector<std::string> loadTexts(std::string_view code, const std::filesystem::path& dir = textsDirectory());

// The stored language (keys::Language), with its problems written to the world's log.
void loadStoredTexts(eng::World& w);
// Loads the stored language when it is not the one in use (a scene about to build its
// words; the store may have been changed from outside since the start).
void followStoredLanguage(eng::World& w);
// Stores `code` as the language and puts it in use at once.
void chooseLanguage(eng::World& w, std::string_view code);

}  // namespace content
