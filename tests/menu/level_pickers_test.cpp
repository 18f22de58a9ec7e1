// The two small level pickers of the menu: the page scroller and the level-card selector.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "content/menu/level_card.h"
#include "content/menu/level_page.h"
#include "engine/input/input.h"
#include "engine/prefs/pref_store.h"
#include "game/menu/LevelScroller.h"
#include "game/menu/LevelSelection.h"
#include "game/menu/SelectLevel.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct ScrollerFixture {
  eng::World w;
  LevelScroller* scroller = nullptr;
  std::vector<eng::Object*> pages;
  explicit ScrollerFixture(int n) {
    w.beginBuild();
    scroller = &w.create("Scroller").add<LevelScroller>();
    for (int i = 0; i < n; ++i) {
      eng::Object& p = w.create("Page" + std::to_string(i));
      p.setActive(i == 0);  // the scene shows the first page
      scroller->levels.push_back(&p);
      pages.push_back(&p);
    }
    w.endBuild();
  }
  int shown() const {
    int which = -1, count = 0;
    for (size_t i = 0; i < pages.size(); ++i)
      if (pages[i]->activeSelf()) { which = int(i); ++count; }
    return count == 1 ? which : -2;  // -2: not exactly one page showing
  }
};

TEST(LevelScroller, NextStopsAtTheLastPageAndPreviousWrapsToIt) {
  ScrollerFixture f(3);
  f.scroller->OnClickNext();
  f.scroller->OnClickNext();
  EXPECT_EQ(f.shown(), 2);
  f.scroller->OnClickNext();
  EXPECT_EQ(f.scroller->currentLevel, 2) << "Next does not wrap";
  EXPECT_EQ(f.shown(), 2);
  f.scroller->OnClickPrevious();
  f.scroller->OnClickPrevious();
  EXPECT_EQ(f.shown(), 0);
  f.scroller->OnClickPrevious();
  EXPECT_EQ(f.scroller->currentLevel, 2) << "Previous on the first page shows the last";
  EXPECT_EQ(f.shown(), 2);
}

// A swipe turns one page per stroke: left brings the next, right the previous (which
// wraps); a short drag or a second finger turns nothing.
TEST(PageSwipe, OneStrokeTurnsOnePage) {
  ScrollerFixture f(3);
  f.scroller->object().add<content::PageSwipe>();
  auto stroke = [&](std::vector<float> moves, size_t fingers = 1) {
    for (size_t i = 0; i <= moves.size(); ++i) {
      std::vector<eng::Touch> t(fingers);
      for (auto& touch : t) {
        touch.phase = i == 0 ? eng::TouchPhase::Began : eng::TouchPhase::Moved;
        touch.deltaPosition = {i == 0 ? 0 : moves[i - 1], 0};
      }
      f.w.input().beginFrame();
      f.w.input().setTouches(t);
      f.w.step(kFrame);
    }
    f.w.input().setTouches({});
    f.w.step(kFrame);
  };
  struct Case {
    std::vector<float> moves;
    size_t fingers;
    int page;
  };
  const Case cases[] = {
      {{-60, -70, -80, -90}, 1, 1},  // one page only, however far the stroke goes
      {{-50, -50}, 1, 1},            // 100 px is short of a swipe
      {{-130}, 2, 1},                // two fingers pinch or orbit, they do not page
      {{80, 80}, 1, 0},
      {{150}, 1, 2},                 // right on the first page wraps to the last
  };
  for (const Case& c : cases) {
    stroke(c.moves, c.fingers);
    EXPECT_EQ(f.shown(), c.page);
  }
}

TEST(LevelScroller, OnePageOrNoneStaysPut) {
  ScrollerFixture one(1);
  one.scroller->OnClickNext();
  one.scroller->OnClickPrevious();
  EXPECT_EQ(one.scroller->currentLevel, 0);
  EXPECT_EQ(one.shown(), 0);
  ScrollerFixture none(0);
  none.scroller->OnClickNext();
  none.scroller->OnClickPrevious();
  EXPECT_EQ(none.scroller->currentLevel, 0);
}

struct CardFixture {
  eng::World w;
  LevelSelection* cards = nullptr;
  eng::Object* lock = nullptr;
  eng::Image* cardImage = nullptr;
  eng::Text* name = nullptr;
  void build() {
    w.beginBuild();
    eng::Object& o = w.create("Cards");
    cards = &o.add<LevelSelection>();
    eng::Object& btn = w.create("LoadLevel", &o);
    cardImage = &btn.add<eng::Image>();
    cards->LoadLevelBtn = &btn.add<eng::Button>();
    lock = &w.create("Lock", &o);
    cards->LockImage = lock;
    name = &w.create("Name", &o).add<eng::Text>();
    cards->LevelName = name;
    for (int i = 1; i <= 3; ++i)
      cards->LevelImages.push_back(std::make_shared<eng::Sprite>(eng::Sprite{"card" + std::to_string(i), 0}));
    w.endBuild();
  }
};

TEST(LevelSelection, FirstRunOpensOnlyCardOneAndStartResetsTheLevelKey) {
  CardFixture f;
  f.w.prefs().setInt("CurrentLevel", 7);
  f.build();
  auto& p = f.w.prefs();
  EXPECT_EQ(p.getInt("UnlockLevel1", -1), 1);
  for (int i = 2; i <= 10; ++i) EXPECT_EQ(p.getInt("UnlockLevel" + std::to_string(i), -1), 0) << i;
  EXPECT_FALSE(p.hasKey("UnlockLevel11"));
  f.w.step(kFrame);
  EXPECT_EQ(p.getInt("CurrentLevel"), 1);
}

TEST(LevelSelection, KeepsEarlierUnlocks) {
  CardFixture f;
  f.w.prefs().setInt("UnlockLevel2", 1);
  f.w.prefs().setInt("UnlockLevel3", 1);
  f.build();
  EXPECT_EQ(f.w.prefs().getInt("UnlockLevel3"), 1);
  EXPECT_FALSE(f.w.prefs().hasKey("UnlockLevel1")) << "the first-run seeding runs only without UnlockLevel2";
}

TEST(LevelSelection, CardsShowLockStateImageAndName) {
  CardFixture f;
  f.build();
  f.w.step(kFrame);
  f.w.prefs().setInt("UnlockLevel2", 1);
  struct Case {
    int level;
    bool open;
    const char* image;  // expected card image afterwards
    const char* name;
    int storedLevel;    // "CurrentLevel" afterwards
  };
  const Case cases[] = {
      {2, true, "card2", "Level 2", 2},
      {3, false, "card3", "Level 3", 2},   // locked: the key keeps the last open choice
      {1, true, "card1", "Level 1", 1},
      {9, false, "card1", "Level 1", 1},   // past the images: lock state only
      {0, false, "card1", "Level 1", 1},
  };
  for (const Case& c : cases) {
    f.cards->onClickLevel(c.level);
    EXPECT_EQ(f.cards->LoadLevelBtn->interactable, c.open) << c.level;
    EXPECT_EQ(f.lock->activeSelf(), !c.open) << c.level;
    EXPECT_EQ(f.cardImage->spriteName(), c.image) << c.level;
    EXPECT_EQ(f.name->text, c.name) << c.level;
    EXPECT_EQ(f.w.prefs().getInt("CurrentLevel"), c.storedLevel) << c.level;
  }
}

// In the menu the cards follow the level buttons' locks (their own keys stop at level 10);
// PLAY starts the card on show, in its own mode, and never an earlier choice or a locked card.
TEST(LevelSelection, PlaysTheCardOnShowInItsModeAndNeverALockedOne) {
  CardFixture f;
  f.w.prefs().setInt("levels", 3);
  f.w.prefs().setInt("mode", 2);  // the player last looked at the winter list
  f.build();
  f.cards->object().add<SelectLevel>();
  f.cards->followsLevelButtons = true;
  f.w.step(kFrame);
  SelectLevel::CurrentLevel = 9;
  f.cards->OnClickNext();
  EXPECT_EQ(SelectLevel::CurrentLevel, 9) << "no card shown yet: nothing starts";

  f.cards->onClickLevel(5);
  EXPECT_FALSE(f.cards->LoadLevelBtn->interactable) << "levels 3 opens up to level 4";
  f.cards->OnClickNext();
  EXPECT_EQ(SelectLevel::CurrentLevel, 9) << "a locked card does not start";

  f.cards->onClickLevel(4);
  EXPECT_TRUE(f.cards->LoadLevelBtn->interactable);
  EXPECT_TRUE(f.w.prefs().getInt("UnlockLevel4") == 0) << "the cards' own keys are left as they are";
  f.cards->OnClickNext();
  EXPECT_EQ(SelectLevel::CurrentLevel, 4);
  EXPECT_EQ(f.w.prefs().getInt("mode"), 1) << "completion must credit the summer progress";

  f.cards->onClickLevel(16);  // the winter mode is closed at summer progress 3
  EXPECT_FALSE(f.cards->LoadLevelBtn->interactable);
  SelectLevel::CurrentLevel = 0;
}

TEST(PageSwipe, TurnsTheLevelCardWithinItsMode) {
  eng::World w;
  w.beginBuild();
  eng::Object& o = w.create("Card");
  auto& card = o.add<content::LevelCard>();
  o.add<content::PageSwipe>();
  // The list under the card keeps its page while the card takes the strokes.
  eng::Object& list = w.create("List");
  auto& scroller = list.add<LevelScroller>();
  for (int i = 0; i < 3; ++i) scroller.levels.push_back(&w.create("Page", &list));
  list.add<content::PageSwipe>().unlessShowing = &o;
  w.endBuild();
  card.Open(14);
  auto swipe = [&](float dx) {
    for (int i = 0; i < 2; ++i) {
      eng::Touch t;
      t.phase = i == 0 ? eng::TouchPhase::Began : eng::TouchPhase::Moved;
      t.deltaPosition = {i == 0 ? 0 : dx, 0};
      w.input().beginFrame();
      w.input().setTouches({t});
      w.step(kFrame);
    }
    w.input().setTouches({});
    w.step(kFrame);
  };
  const std::pair<float, int> strokes[] = {{-150, 15}, {-150, 15}, {150, 14}};  // level 15 is summer's last
  for (auto [dx, level] : strokes) {
    swipe(dx);
    EXPECT_EQ(card.level, level);
  }
  card.Open(16);
  swipe(150);
  EXPECT_EQ(card.level, 16) << "winter's first card does not go back into summer";
  EXPECT_EQ(scroller.currentLevel, 0);
  card.Close();
  swipe(-150);
  EXPECT_EQ(scroller.currentLevel, 1) << "with the card closed the list turns again";
}

}  // namespace
