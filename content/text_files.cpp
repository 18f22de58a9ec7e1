/*
 * Loads the word tables from disk, checks the chosen language against English and hands both to
 * texts::use. The work is done in loadTexts, which returns its problems as strings;
 * loadStoredTexts feeds it the stored code and logs them, and the last two functions decide when
 * that happens. A bad entry is reported and dropped rather than stopping the load.
 */
#include "content/text_files.h"

#include <cstdlib>

#include "content/gameplay/level_data.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/progress/keys.h"
#include "game/ui/texts.h"

namespace content {
namespace {

// Entries a language may add of its own: the level files hold their English.
bool optionalEntry(std::string_view key) { return key.substr(0, 6) == "level."; }

texts::Entries readTable(const std::filesystem::path& file, std::vector<std::string>& problems) {
  std::string source, error;
  // An unreadable file yields an empty table and one problem, so the caller carries on.
  if (!readContentFile(file, source, error)) {
    problems.push_back(error);
    return {};
  }
  texts::Parsed p = texts::parse(source, file.filename().string());
  problems.insert(problems.end(), p.problems.begin(), p.problems.end());
  // A member of a local is not moved implicitly; without std::move the table would be copied.
  return std::move(p.entries);
}

}  // namespace

std::filesystem::path textsDirectory() { return levelsDirectory().parent_path() / "texts"; }

std::vector<std::string> loadTexts(std::string_view code, const std::filesystem::path& dir) {
  std::vector<std::string> problems;
  texts::Entries english = readTable(dir / "en.txt", problems);
  const texts::Language& language = texts::languageOf(code);
  // An unknown code still gets a language back, so a differing code shows that the fallback was
  // taken.
  if (code != language.code)
    problems.push_back("language \"" + std::string(code) + "\" is not one of the game's; English is used");
  texts::Entries chosen;
  if (language.code != std::string_view(texts::kEnglish)) {
    const std::string name = std::string(language.code) + ".txt";
    chosen = readTable(dir / name, problems);
    for (const auto& [key, text] : english)
      if (!chosen.count(key)) problems.push_back(name + ": no entry for " + key + "; the English is shown");
    // Since erase returns the next entry, the iterator is advanced by hand only for entries that
    // stay.
    for (auto it = chosen.begin(); it != chosen.end();) {
      if (!english.count(it->first) && !optionalEntry(it->first)) {
        problems.push_back(name + ": " + it->first + " is not one of the game's texts; ignored");
        it = chosen.erase(it);
        continue;
      }
      // A translation that drops or invents a number would show the wrong figure.
      auto en = english.find(it->first);
      // An optional level entry with no English counterpart has nothing to compare with, so it is
      // kept.
      if (en != english.end() && texts::placeholders(en->second) != texts::placeholders(it->second)) {
        problems.push_back(name + ": " + it->first + " does not carry the placeholders of the English; the English is shown");
        it = chosen.erase(it);
        continue;
      }
      ++it;
    }
  }
  // The tables are moved away here, so this must follow the checks that read them.
  texts::use(std::move(english), std::move(chosen), language.code);
  return problems;
}

void loadStoredTexts(eng::World& w) {
  const std::string code = w.prefs().getString(keys::Language.name, texts::kEnglish);
  for (const std::string& p : loadTexts(code)) w.log().write("texts: " + p);
}

void followStoredLanguage(eng::World& w) {
  const std::string code = w.prefs().getString(keys::Language.name, texts::kEnglish);
  if (texts::languageOf(code).code != texts::language()) loadStoredTexts(w);
}

void chooseLanguage(eng::World& w, std::string_view code) {
  // Stores the resolved code, not the one passed in, before loadStoredTexts reads it back.
  w.prefs().setString(keys::Language.name, texts::languageOf(code).code);
  loadStoredTexts(w);
}

}  // namespace content
