/*
 * Timed reveals built on routines: two components type text out and a third switches on a row of
 * buttons. Both typers step through their string with characterLength, so a multi-byte character
 * is appended whole before the next wait.
 */
#include "game/ui/text_effects.h"

#include "engine/core/world.h"

size_t characterLength(const std::string& s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The high bits of the first byte give the length: 0xC3 starts with 110, so 2 bytes; a stray
  // continuation byte such as 0xA9 fits no pattern and counts as 1. The result is never 0, so the
  // typing loops always move forward. The caller must pass i below s.size().
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 1;
  // A cut-short sequence at the end counts as single bytes.
  if (i + n > s.size()) return 1;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return 1;
  return n;
}

void TyperWriter::reflect(eng::TypeBuilder<TyperWriter>& t) {
  t.field("txt", &TyperWriter::txt);
  t.field("story", &TyperWriter::story);
  t.field("textTimer", &TyperWriter::textTimer);
  t.field("next", &TyperWriter::next);
}

void TyperWriter::awake() {
  txt = object().get<eng::Text>();
  if (!txt) return;
  // The words set on the text are saved before the clear; PlayText types them back from this copy.
  story = txt->text;
  txt->text.clear();
  startRoutine(PlayText());
}

eng::Routine TyperWriter::PlayText() {
  co_await eng::WaitSeconds{3};
  for (size_t i = 0; i < story.size();) {
    size_t n = characterLength(story, i);
    if (eng::Text* t = txt.get()) t->text += story.substr(i, n);
    i += n;
    co_await eng::WaitSeconds{textTimer};
  }
  if (eng::Object* o = next.get()) o->setActive(true);
}

void Typewriter::reflect(eng::TypeBuilder<Typewriter>& t) {
  t.field("text1", &Typewriter::text1);
  t.field("Max", &Typewriter::Max);
}

void Typewriter::start() {
  Max = int(S.size());
  startRoutine(AutoType());
  world().log().write("called");
}

eng::Routine Typewriter::AutoType() {
  for (size_t k = 0; k < S.size(); ++k) {
    // A copy, because the routine is suspended between characters and a reference would dangle if
    // S changed meanwhile.
    const std::string line = S[k];
    if (eng::Text* t = text1.get()) t->text.clear();
    for (size_t i = 0; i < line.size();) {
      size_t n = characterLength(line, i);
      if (eng::Text* t = text1.get()) t->text += line.substr(i, n);
      i += n;
      co_await eng::WaitSeconds{0.1f};
    }
    world().log().write("Inner loop terminated");
    co_await eng::WaitSeconds{1};
  }
  world().log().write("Outer loop terminated");
}

void EnableButtons::reflect(eng::TypeBuilder<EnableButtons>& t) {
  t.field("buttons", &EnableButtons::buttons);
  t.field("delay", &EnableButtons::delay);
}

void EnableButtons::onEnable() {
  for (auto& b : buttons)
    if (eng::Object* o = b.get()) o->setActive(false);
  startRoutine(AnimateButtons());
}

eng::Routine EnableButtons::AnimateButtons() {
  for (size_t i = 0; i < buttons.size(); ++i) {
    // The wait comes before each button: with a delay of 0.2 the first appears after 0.2 seconds
    // and the third after about 0.6.
    co_await eng::WaitSeconds{delay};
    if (eng::Object* o = buttons[i].get()) o->setActive(true);
  }
}
