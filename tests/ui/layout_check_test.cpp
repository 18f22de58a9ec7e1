// The layout check: on every panel of every scene, at the window sizes a phone or a
// desktop gives, every button is a thumb-sized target, no two buttons of one panel
// overlap, no text is squeezed past reading or drawn over another text, and no button
// sits where the scene's banner goes. A panel is the nearest switched
// object above a button: one shown and hidden by the game (inactive in the scene
// set-up), a modal card, or a top-level panel of a canvas.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "content/game_setup.h"
#include "content/text_files.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/widgets.h"
#include "game/ads/DisplayNative.h"
#include "game/ads/RectangleBanner.h"
#include "content/menu/level_card.h"
#include "game/menu/SelectLevel.h"
#include "game/progress/keys.h"
#include "game/ui/texts.h"

namespace {

using eng::Vec2;

const Vec2 kSizes[] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {1024, 768}};
// 48 dp in reference px: a landscape phone is about 360 dp tall, the canvas 720 px.
constexpr float kFinger = 96;

bool switched(const eng::Object* o) {
  if (!o->parent()) return true;
  if (!o->parent()->parent()) return true;  // a top-level panel of a canvas
  if (!o->activeSelf()) return true;
  auto* rt = o->get<eng::RectTransform>();
  return rt && rt->modal;
}

eng::Object* panelOf(eng::Object* button) {
  eng::Object* o = button->parent();
  while (o && !switched(o)) o = o->parent();
  return o;
}

std::string path(const eng::Object* o) {
  std::string p = o->name();
  for (o = o->parent(); o; o = o->parent()) p = o->name() + "/" + p;
  return p;
}

bool isAncestor(const eng::Object* a, const eng::Object* b) {
  for (b = b->parent(); b; b = b->parent())
    if (a == b) return true;
  return false;
}

bool inside(const eng::Object* o, const eng::Object* root) { return o == root || isAncestor(root, o); }

float overlap(const eng::UiRect& a, const eng::UiRect& b) {
  float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

// The banner's rect in window pixels, as the ad overlay places it (reference px, pinned
// to its corner or edge): the standard banner is 512 x 100.
eng::UiRect bannerRect(Vec2 screen, bool topLeft) {
  float s = eng::uiScale(screen), w = 512 * s, h = 100 * s;
  return topLeft ? eng::UiRect{0, screen.y - h, w, h} : eng::UiRect{(screen.x - w) / 2, 0, w, h};
}

// The large banner (468 x 60 dp, bottom-left) in window pixels: 749 x 120 reference px.
eng::UiRect largeBannerRect(Vec2 screen) {
  float s = eng::uiScale(screen);
  return eng::UiRect{0, 0, 468 * 1.6f * s, 60 * 2.0f * s};
}

// Whether showing `panel` brings up the large banner.
bool carriesLargeBanner(const eng::Object* panel) {
  for (const eng::Object* o = panel; o; o = o->parent())
    if (o->get<RectangleBanner>() || o->get<DisplayNative>()) return true;
  return false;
}

struct Problem {
  std::vector<std::string> lines;
  int panels = 0, buttons = 0, largeBannerPanels = 0;
  void add(const std::string& s) {
    if (lines.size() < 200) lines.push_back(s);
  }
};

// Shows `panel` with its ancestors, lays the world out at each size and checks it.
// `around` are the buttons on the panel that holds this one, in view while it shows
// (shown here even where the game hides them until then): none may lie under this panel's.
void checkPanel(eng::World& w, eng::Object* panel, const std::vector<eng::Object*>& buttons,
                const std::vector<eng::Object*>& around, bool bannerTopLeft, bool bannerInScene, Problem& out) {
  std::vector<eng::Object*> shown;
  auto show = [&](eng::Object* o) {
    if (!o->activeSelf()) {
      o->setActive(true);
      shown.push_back(o);
    }
  };
  for (eng::Object* o = panel; o; o = o->parent()) show(o);
  for (eng::Object* b : around) show(b);
  for (Vec2 size : kSizes) {
    eng::UiFrame f;
    eng::layoutUi(w, size, f);
    std::map<const eng::Object*, eng::UiRect> rects;
    for (const eng::UiNode& n : f.nodes)
      if (!n.backdrop) rects[n.object] = n.rect;
    std::ostringstream at;
    at << " at " << size.x << "x" << size.y;
    std::vector<std::pair<eng::Object*, eng::UiRect>> live;
    for (eng::Object* b : buttons)
      if (b->activeInHierarchy() && rects.count(b)) live.push_back({b, rects[b]});
    for (eng::Object* b : around)
      if (b->activeInHierarchy() && rects.count(b))
        for (auto& [mine, r] : live)
          if (overlap(rects[b], r) > 1) out.add(path(mine) + " lies over " + path(b) + at.str());
    for (size_t i = 0; i < live.size(); ++i) {
      const eng::UiRect& r = live[i].second;
      if (std::min(r.w, r.h) < kFinger * f.scale - 0.5f)
        out.add(path(live[i].first) + " is smaller than a finger (" + std::to_string(int(r.w / f.scale)) + " x " +
                std::to_string(int(r.h / f.scale)) + " reference px)" + at.str());
      for (size_t j = i + 1; j < live.size(); ++j) {
        if (isAncestor(live[i].first, live[j].first) || isAncestor(live[j].first, live[i].first)) continue;
        if (overlap(live[i].second, live[j].second) > 1)
          out.add(path(live[i].first) + " overlaps " + path(live[j].first) + at.str());
      }
      if (bannerInScene && overlap(live[i].second, bannerRect(size, bannerTopLeft)) > 1)
        out.add(path(live[i].first) + " is under the banner" + at.str());
      if (carriesLargeBanner(panel) && overlap(live[i].second, largeBannerRect(size)) > 1)
        out.add(path(live[i].first) + " is under the large banner" + at.str());
      // In a level the route arrow (top centre) and the minimap (top right) have theirs.
      const float k = f.scale;
      const eng::UiRect arrow{(size.x - 360 * k) / 2, size.y - 130 * k, 360 * k, 130 * k};
      const eng::UiRect minimap{size.x - 240 * k, size.y - 240 * k, 240 * k, 240 * k};
      if (bannerTopLeft && (overlap(live[i].second, arrow) > 1 || overlap(live[i].second, minimap) > 1))
        out.add(path(live[i].first) + " covers the route arrow or the minimap" + at.str());
    }
    // Texts: the renderer shrinks a text to its box; past about 60 % it no longer reads.
    const float scale = f.scale;
    std::vector<std::pair<const eng::UiNode*, eng::UiRect>> drawn;
    for (const eng::UiNode& n : f.nodes) {
      if (!n.text || n.backdrop || n.text->text.empty() || !inside(n.object, panel)) continue;
      size_t longest = 0, lines = 1, run = 0;
      for (char ch : n.text->text) {
        if ((static_cast<unsigned char>(ch) & 0xC0) == 0x80) continue;  // inside a UTF-8 letter
        run = ch == '\n' ? 0 : run + 1;
        lines += ch == '\n';
        longest = std::max(longest, run);
      }
      float estimate = float(longest) * n.text->fontSize * scale * 0.62f;
      float tall = float(lines) * n.text->fontSize * scale * 1.15f;
      if (estimate > n.rect.w * 1.65f || tall > n.rect.h * 1.65f)
        out.add(path(n.object) + " \"" + n.text->text + "\" is squeezed into its box" + at.str());
      // What is drawn: centred in the box and never larger than it.
      float dw = std::min(estimate, n.rect.w), dh = std::min(tall, n.rect.h);
      drawn.push_back({&n, {n.rect.x + (n.rect.w - dw) / 2, n.rect.y + (n.rect.h - dh) / 2, dw, dh}});
    }
    for (size_t i = 0; i < drawn.size(); ++i)
      for (size_t j = i + 1; j < drawn.size(); ++j)
        if (overlap(drawn[i].second, drawn[j].second) > 1)
          out.add(path(drawn[i].first->object) + " \"" + drawn[i].first->text->text + "\" is drawn over " +
                  path(drawn[j].first->object) + " \"" + drawn[j].first->text->text + "\"" + at.str());
  }
  for (eng::Object* o : shown) o->setActive(false);
}

// `only`: check that one panel alone.
Problem checkWorld(eng::World& w, bool bannerTopLeft, bool bannerInScene, const eng::Object* only = nullptr) {
  std::map<eng::Object*, std::vector<eng::Object*>> panels;
  std::vector<eng::Object*> order;
  for (eng::Object* root : w.roots()) {
    if (root->name() == "AdOverlay") continue;  // the ads' own screen
    std::vector<eng::Object*> stack{root};
    while (!stack.empty()) {
      eng::Object* o = stack.back();
      stack.pop_back();
      for (eng::Object* c : o->children()) stack.push_back(c);
      if (!o->get<eng::Button>()) continue;
      eng::Object* p = panelOf(o);
      if (!panels.count(p)) order.push_back(p);
      panels[p].push_back(o);
    }
  }
  Problem out;
  for (eng::Object* p : order) {
    if (only && p != only) continue;
    // A card covers what is under it; a plain sub-panel leaves its holder's own buttons in view.
    std::vector<eng::Object*> around;
    auto* rt = p->get<eng::RectTransform>();
    if (p->parent() && !(rt && rt->modal))
      if (eng::Object* holder = panelOf(p); holder && panels.count(holder))
        for (eng::Object* b : panels[holder])
          if (b->parent() == holder) around.push_back(b);
    checkPanel(w, p, panels[p], around, bannerTopLeft, bannerInScene, out);
    ++out.panels;
    out.largeBannerPanels += carriesLargeBanner(p);
    out.buttons += int(panels[p].size());
  }
  return out;
}

using Prefs = std::vector<std::pair<const char*, int>>;

Problem checkScene(int scene, bool bannerTopLeft, bool bannerInScene, const Prefs& prefs = {},
                   const char* language = texts::kEnglish) {
  eng::World w;
  w.setPrefs(std::make_unique<eng::PrefStore>());
  for (auto [key, value] : prefs) w.prefs().setInt(key, value);
  w.prefs().setString(keys::Language.name, language);
  content::installGame(w, content::Settings{});
  SelectLevel::CurrentLevel = 2;
  w.loadSceneNow(scene);
  w.input().beginFrame();
  w.step(1.0f / 60.0f);
  Problem p = checkWorld(w, bannerTopLeft, bannerInScene);
  content::loadTexts(texts::kEnglish);  // the rest of the tests read English
  return p;
}

std::string join(const Problem& p) {
  std::string s;
  for (auto& l : p.lines) s += "  " + l + "\n";
  return s;
}

TEST(LayoutCheck, EveryPanelOfEverySceneFitsAtEveryWindowSize) {
  struct Case {
    int scene;
    bool bannerTopLeft, bannerInScene;
    int leastPanels;  // the check really walks the scene's panels
    int largeBannerPanels;  // and those that bring up the large banner
  };
  const Case cases[] = {{0, false, true, 1, 0}, {1, false, true, 15, 3}, {2, true, true, 10, 4}};
  for (const texts::Language& l : texts::kLanguages)
  for (const Case& c : cases) {
    Problem p = checkScene(c.scene, c.bannerTopLeft, c.bannerInScene, {}, l.code);
    EXPECT_TRUE(p.lines.empty()) << l.code << " scene " << c.scene << ":\n" << join(p);
    EXPECT_GE(p.panels, c.leastPanels) << "scene " << c.scene << ": " << p.buttons << " buttons";
    EXPECT_EQ(p.largeBannerPanels, c.largeBannerPanels) << "scene " << c.scene;
  }
}

// The driving controls at the ends of the HUD scale, for either hand.
TEST(LayoutCheck, DrivingHudFitsAtEveryScaleAndHand) {
  const Prefs cases[] = {{{"HudScale", 80}},
                         {{"HudScale", 130}},
                         {{"HudScale", 80}, {"LeftHanded", 1}},
                         {{"HudScale", 130}, {"LeftHanded", 1}}};
  for (const texts::Language& l : texts::kLanguages)
  for (const Prefs& prefs : cases) {
    Problem p = checkScene(2, true, true, prefs, l.code);
    std::string what = std::string(l.code) + " ";
    for (auto [k, v] : prefs) what += std::string(k) + "=" + std::to_string(v) + " ";
    EXPECT_TRUE(p.lines.empty()) << what << ":\n" << join(p);
  }
}

// The level card filled in for every level, locked (with its hints) and open (with a best
// record): its longest names and hints fit, and its buttons as every panel's.
TEST(LayoutCheck, LevelCardFitsEveryLevelLockedAndOpen) {
  for (int progress : {-1, 14}) {
    eng::World w;
    w.setPrefs(std::make_unique<eng::PrefStore>());
    w.prefs().setInt("levels", progress);
    w.prefs().setInt("levels2", progress < 0 ? progress : 30);
    for (int n = 1; n <= 30; ++n) w.prefs().setInt("BestStars" + std::to_string(n), 3), w.prefs().setInt("BestTime" + std::to_string(n), 599);
    content::installGame(w, content::Settings{});
    w.loadSceneNow(1);
    w.input().beginFrame();
    w.step(1.0f / 60.0f);
    auto cards = w.findObjectsOfType<content::LevelCard>(true);
    ASSERT_EQ(cards.size(), 1u);
    for (int n = 1; n <= 30; ++n) {
      cards.front()->Open(n);
      Problem p = checkWorld(w, false, true, &cards.front()->object());
      EXPECT_EQ(p.buttons, 4) << "the card's arrows, LIST and PLAY";
      EXPECT_TRUE(p.lines.empty()) << "level " << n << " at progress " << progress << ":\n" << join(p);
    }
  }
}

}  // namespace

namespace {

// A card at the screen's centre with one sound button; each case adds one fault.
struct Fixture {
  eng::World w;
  eng::Object* card;
  Fixture() {
    eng::Object& canvas = w.create("Canvas");
    canvas.add<eng::RectTransform>().stretch();
    card = &w.create("Card", &canvas);
    card->add<eng::RectTransform>().place({0.5f, 0.5f}, {0, 0}, {800, 400});
    card->add<eng::Image>();
    button("Ok", card, {0, -100}, {200, 96});
  }
  eng::Object& button(const char* name, eng::Object* parent, Vec2 at, Vec2 size) {
    eng::Object& b = w.create(name, parent);
    b.add<eng::RectTransform>().place({0.5f, 0.5f}, at, size);
    b.add<eng::Image>();
    b.add<eng::Button>();
    return b;
  }
  void text(const char* name, Vec2 at, const char* s) {
    eng::Object& t = w.create(name, card);
    t.add<eng::RectTransform>().place({0.5f, 0.5f}, at, {400, 40});
    t.add<eng::Text>().text = s;
  }
};

TEST(LayoutCheck, CatchesEachFaultInASmallPanel) {
  struct Case {
    const char* fault;
    void (*add)(Fixture&);
    const char* says;
  };
  const Case cases[] = {
      {"none", [](Fixture&) {}, ""},
      {"a button 64 px tall", [](Fixture& f) { f.button("Small", f.card, {0, 100}, {200, 64}); }, "smaller than a finger"},
      {"a finger-sized button under another",
       [](Fixture& f) { f.button("Twin", f.card, {50, -100}, {200, 96}); }, "overlaps"},
      {"two texts on one line",
       [](Fixture& f) {
         f.text("Heading", {0, 60}, "A HEADING");
         f.text("Subtitle", {0, 70}, "and a subtitle");
       },
       "is drawn over"},
      {"a sub-panel's button over its holder's",
       [](Fixture& f) {
         eng::Object& sub = f.w.create("Sub", f.card);
         sub.add<eng::RectTransform>().stretch();
         sub.setActive(false);
         f.button("Covering", &sub, {0, -110}, {300, 96});
       },
       "lies over"},
  };
  for (const Case& c : cases) {
    Fixture f;
    c.add(f);
    Problem p = checkWorld(f.w, false, false);
    if (*c.says == 0) {
      EXPECT_TRUE(p.lines.empty()) << c.fault << ":\n" << join(p);
      continue;
    }
    ASSERT_FALSE(p.lines.empty()) << c.fault;
    bool named = false;
    for (const std::string& l : p.lines) named |= l.find(c.says) != std::string::npos;
    EXPECT_TRUE(named) << c.fault << ":\n" << join(p);
  }
}

}  // namespace
