/*
 * Keeps a text in step with the word table by comparing the version it last showed with the
 * table's current one.
 */
#include "game/ui/text_key.h"

void TextKey::reflect(eng::TypeBuilder<TextKey>& t) { t.field("key", &TextKey::key); }

void TextKey::apply() {
  shown_ = texts::version();
  if (auto* t = object().get<eng::Text>()) t->text = texts::format(key, args);
}

void TextKey::lateUpdate() {
  // shown_ starts at -1 and versions at 0, so the first call always applies.
  if (shown_ != texts::version()) apply();
}

void showLine(eng::Text& t, const texts::Line& line) {
  if (line.key.empty()) {
    t.text = line.plain;
    return;
  }
  TextKey* k = t.object().get<TextKey>();
  if (!k) k = &t.object().add<TextKey>();
  k->key = line.key;
  k->args = line.args;
  k->apply();
}
