// Text and button effects: a text that types itself out, a list of strings typed one
// after the other, and a row of buttons revealed one by one.
#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/widgets.h"

class TyperWriter : public eng::Component {
  HR_COMPONENT(TyperWriter)
 public:
  eng::Ref<eng::Text> txt;
  std::string story;
  float textTimer = 0.05f;
  eng::ObjectRef next;  // optional, shown when the typing ends

  void awake() override;
  eng::Routine PlayText();
};

class Typewriter : public eng::Component {
  HR_COMPONENT(Typewriter)
 public:
  std::vector<std::string> S;
  eng::Ref<eng::Text> text1;
  int Max = 0;

  void start() override;
  eng::Routine AutoType();
};

class EnableButtons : public eng::Component {
  HR_COMPONENT(EnableButtons)
 public:
  std::vector<eng::ObjectRef> buttons;
  float delay = 0.2f;

  void onEnable() override;
  eng::Routine AnimateButtons();
};

// The length in bytes of the character that starts at s[i] (UTF-8), so typing never
// splits a character in two.
size_t characterLength(const std::string& s, size_t i);
