// Draws the laid-out UI over the 3D view: rounded panels and buttons, sprites and text
// from a font atlas baked from a system font, batched into as few draws as possible.
#pragma once

#include <string>
#include <vector>

#include "app/window/gl.h"
#include "engine/ui/ui_layout.h"

namespace eng { class World; class UiInputSystem; }

namespace app {

class GlRenderer;

class UiRenderer {
 public:
  bool init(std::string* error, std::string* note);
  void render(eng::World& world, const eng::UiInputSystem* input, GlRenderer& gl, int width, int height);
  int drawCalls() const { return drawCalls_; }

 private:
  struct Glyph { float x0, y0, x1, y1, xoff, yoff, advance; };
  void quad(const eng::UiRect& r, uint32_t rgba, float kind, float radius, float u0 = 0, float v0 = 0, float u1 = 1,
            float v1 = 1, float turn = 0);
  void text(const std::string& s, const eng::UiRect& r, float sizePx, uint32_t rgba);
  float measure(const std::string& s, float scale) const;
  void flush(GLuint sprite);

  GLuint program_ = 0, vao_ = 0, vbo_ = 0, font_ = 0;
  GLint uScreen_ = -1, uFont_ = -1, uSprite_ = -1;
  std::vector<float> verts_;
  std::vector<Glyph> glyphs_;
  float bakedSize_ = 48;
  int atlas_ = 1024;  // room for the Latin-1 glyphs at the baked size
  int atlasRows_ = 1024;  // of which the glyphs fill this many
  bool hasFont_ = false;
  int drawCalls_ = 0;
  GLuint currentSprite_ = 0;
  eng::UiFrame frame_;
};

}  // namespace app
