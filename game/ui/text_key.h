// Beside a text that shows an entry of the word table: it puts the entry's words in the
// text and puts them there again when another language is chosen, on every open screen.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/ui/widgets.h"
#include "game/ui/texts.h"

class TextKey : public eng::Component {
  HR_COMPONENT(TextKey)
 public:
  std::string key;
  texts::Args args;

  void apply();
  void onEnable() override { lateUpdate(); }
  void lateUpdate() override;  // only when the language changed: shown words cost nothing

 private:
  int shown_ = -1;  // the table's version the words come from
};

// Shows `line` on `t`: a keyed line keeps a TextKey beside it, plain words are set once.
void showLine(eng::Text& t, const texts::Line& line);
