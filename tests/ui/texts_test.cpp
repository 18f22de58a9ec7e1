// The word table: the file format and its faults, the fallback to English, the shipped
// languages against each other and against the code, and a change of language on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <unistd.h>
#include <set>
#include <sstream>

#include "content/game_setup.h"
#include "content/text_files.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/widgets.h"
#include "game/progress/keys.h"
#include "game/ui/texts.h"

namespace fs = std::filesystem;

namespace {

// Every test of the binary reads the English words, as the game does.
class EnglishWords : public ::testing::Environment {
 public:
  void SetUp() override { content::loadTexts(texts::kEnglish); }
};
[[maybe_unused]] const auto* kEnglishWords = ::testing::AddGlobalTestEnvironment(new EnglishWords);

// Puts English back when a test is done with another table.
struct BackToEnglish {
  ~BackToEnglish() { content::loadTexts(texts::kEnglish); }
};

texts::Entries shipped(const std::string& code) {
  std::ifstream in(content::textsDirectory() / (code + ".txt"), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  texts::Parsed p = texts::parse(ss.str(), code + ".txt");
  EXPECT_TRUE(p.problems.empty()) << code << ".txt: " << (p.problems.empty() ? "" : p.problems.front());
  return p.entries;
}

bool joined(const std::vector<std::string>& lines, const std::string& part) {
  for (const std::string& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

TEST(Texts, ParseKeepsGoodLinesAndNamesEachBadOne) {
  const std::string source =
      "# a comment\n"
      "\n"
      "menu.play = PLAY\n"
      "broken line\n"                 // 4
      "bad key! = x\n"                // 5
      "menu.empty =   \n"             // 6
      "menu.bytes = \xff\xfe\n"       // 7
      "menu.play = again\n"           // 8
      "  two.lines = A\\nB  \r\n"
      "price = {n} of {m}, {n}\n";
  texts::Parsed p = texts::parse(source, "xx.txt");
  EXPECT_EQ(p.entries.size(), 3u);
  EXPECT_EQ(p.entries["menu.play"], "PLAY");
  EXPECT_EQ(p.entries["two.lines"], "A\nB");
  EXPECT_EQ(texts::placeholders(p.entries["price"]), (std::vector<std::string>{"m", "n"}));
  for (const char* line : {"xx.txt:4:", "xx.txt:5:", "xx.txt:6:", "xx.txt:7:", "xx.txt:8:"})
    EXPECT_TRUE(joined(p.problems, line)) << line;
  EXPECT_EQ(p.problems.size(), 5u);
}

TEST(Texts, PlaceholdersTakeTheirArgumentsInAnyOrder) {
  EXPECT_EQ(texts::fill("{b} then {a}", {{"a", "1"}, {"b", "2"}}), "2 then 1");
  EXPECT_EQ(texts::fill("{a} and {unknown} {", {{"a", "1"}}), "1 and {unknown} {");
}

// A language file with every kind of fault: the game still has a word for every key.
TEST(Texts, ADamagedLanguageFallsBackToEnglishEntryByEntry) {
  BackToEnglish restore;
  const fs::path dir = fs::temp_directory_path() / ("hr-texts-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "en.txt") << "a.one = One\na.two = Two\na.price = {n} coins\na.kept = Kept\n";
  std::ofstream(dir / "de.txt") << "a.one = Eins\n"
                                   "a.two Zwei\n"               // 2: no '='
                                   "a.price = {m} Münzen\n"     // a placeholder the English lacks
                                   "a.stranger = Fremd\n"       // not a key of the game
                                   "level.07.name = Siebtes\n";  // a level's own words: allowed
  std::vector<std::string> problems = content::loadTexts("de", dir);
  EXPECT_EQ(texts::get("a.one"), "Eins");
  EXPECT_EQ(texts::get("a.two"), "Two");
  EXPECT_EQ(texts::format("a.price", {{"n", "5"}}), "5 coins");
  EXPECT_EQ(texts::get("a.kept"), "Kept");
  EXPECT_EQ(texts::get("level.07.name"), "Siebtes");
  EXPECT_EQ(texts::get("no.such.key"), "no.such.key");
  for (const char* says : {"de.txt:2:", "no entry for a.kept", "a.stranger is not one", "a.price does not carry"})
    EXPECT_TRUE(joined(problems, says)) << says;

  // An unknown language, or no English file at all: no crash, a line that says so.
  problems = content::loadTexts("tlh", dir);
  EXPECT_EQ(texts::language(), "en");
  EXPECT_EQ(texts::get("a.one"), "One");
  EXPECT_TRUE(joined(problems, "\"tlh\" is not one of the game's"));
  problems = content::loadTexts("de", dir / "missing");
  EXPECT_TRUE(joined(problems, "en.txt: cannot be read"));
  EXPECT_EQ(texts::get("a.one"), "a.one");
  fs::remove_all(dir);
}

TEST(Texts, ShippedLanguagesHaveTheSameEntriesAndNumbers) {
  const texts::Entries en = shipped("en");
  ASSERT_GT(en.size(), 100u);
  for (const texts::Language& l : texts::kLanguages) {
    const texts::Entries other = shipped(l.code);
    for (const auto& [key, text] : en) {
      auto it = other.find(key);
      if (it == other.end()) {
        ADD_FAILURE() << l.code << ".txt lacks " << key;
        continue;
      }
      EXPECT_EQ(texts::placeholders(text), texts::placeholders(it->second)) << l.code << ".txt: " << key;
    }
    for (const auto& [key, text] : other) {
      if (key.rfind("level.", 0) == 0) continue;  // a level's own words: its file holds the English
      EXPECT_TRUE(en.count(key)) << l.code << ".txt has " << key << ", English does not";
    }
    EXPECT_TRUE(content::loadTexts(l.code).empty()) << l.code;
  }
  content::loadTexts(texts::kEnglish);
}

// Every key the code names is in the English file: literals that look like a key of one
// of its sections ("menu.play") are looked up.
TEST(Texts, EveryKeyInTheCodeIsInTheEnglishTable) {
  const texts::Entries en = shipped("en");
  std::set<std::string> sections;
  for (const auto& [key, text] : en) sections.insert(key.substr(0, key.find('.')));
  const std::regex literal("\"([a-z]+)\\.([a-z0-9_]+)\"");
  int seen = 0;
  for (const char* dir : {"app", "content", "game"})
    for (const auto& f : fs::recursive_directory_iterator(fs::path(HAULROAD_SOURCE_DIR) / dir)) {
      if (f.path().extension() != ".cpp" && f.path().extension() != ".h") continue;
      std::ifstream in(f.path());
      std::stringstream ss;
      ss << in.rdbuf();
      const std::string code = ss.str();
      for (std::sregex_iterator m(code.begin(), code.end(), literal), end; m != end; ++m) {
        if (!sections.count((*m)[1])) continue;
        ++seen;
        EXPECT_TRUE(en.count((*m)[1].str() + "." + (*m)[2].str())) << f.path().filename() << " names " << (*m)[0];
      }
    }
  EXPECT_GT(seen, 100);
}

// What the scan cannot see (keys put together at run time): no text on any screen, in
// either language, shows a key instead of words.
TEST(Texts, NoScreenShowsAKey) {
  BackToEnglish restore;
  const std::regex keyLike("[a-z]+\\.[a-z0-9_.]+");
  for (const texts::Language& l : texts::kLanguages)
    for (int scene : {0, 1, 2}) {
      eng::World w;
      w.prefs().setString(keys::Language.name, l.code);
      content::installGame(w, content::Settings{});
      w.loadSceneNow(scene);
      w.step(1.0f / 60.0f);
      EXPECT_EQ(texts::language(), l.code);
      auto shown = w.findObjectsOfType<eng::Text>(true);
      EXPECT_GT(shown.size(), 5u) << l.code << " scene " << scene;
      for (eng::Text* t : shown)
        EXPECT_FALSE(std::regex_match(t->text, keyLike)) << l.code << " scene " << scene << ": " << t->object().name()
                                                          << " shows " << t->text;
    }
}

eng::Text* label(eng::World& w, const char* path) {
  eng::Object* o = w.findPath(path);
  return o ? o->get<eng::Text>() : nullptr;
}

// The settings card's language button: the open screens change words at once, the choice
// is kept, and an unknown stored language reads as English.
TEST(Texts, ChoosingALanguageChangesTheOpenScreenAtOnce) {
  BackToEnglish restore;
  eng::World w;
  w.prefs().setString(keys::Language.name, "xx");
  content::installGame(w, content::Settings{});
  w.loadSceneNow(1);
  w.step(1.0f / 60.0f);
  EXPECT_EQ(texts::language(), "en");
  eng::Text* play = label(w, "Canvas/MenuPanel/PlayButton/Label");
  eng::Text* language = label(w, "Canvas/SettingPanel/LanguageButton/Label");
  ASSERT_TRUE(play && language);
  EXPECT_EQ(play->text, "PLAY");
  w.findPath("Canvas/SettingPanel")->setActive(true);
  w.step(1.0f / 60.0f);
  EXPECT_EQ(language->text, "ENGLISH");
  ASSERT_TRUE(w.findPath("Canvas/SettingPanel/LanguageButton")->get<eng::Button>()->onClick.front().invoke());
  w.step(1.0f / 60.0f);
  EXPECT_EQ(w.prefs().getString(keys::Language.name), "de");
  EXPECT_EQ(play->text, "SPIELEN");
  EXPECT_EQ(language->text, "DEUTSCH");
  EXPECT_EQ(label(w, "Canvas/SettingPanel/GhostButton/Label")->text, "GEIST AUS");
}

}  // namespace
