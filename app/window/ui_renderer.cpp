/*
 * Draws the laid-out UI over whatever the framebuffer holds, as batches of textured triangles.
 * init, called once with a GL context current, builds the shader, the vertex layout and the font
 * atlas. render walks the nodes in layout order; quad and text append vertices to verts_, and
 * flush draws and empties them. A batch shares one sprite texture and one clip, so a change of
 * either flushes first, which keeps later nodes on top of earlier ones.
 */
#include "app/window/ui_renderer.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "app/window/gl_renderer.h"
#include "app/window/gl_shaders.h"
#include "engine/core/world.h"
#include "engine/render/texture_library.h"
#include "engine/ui/ui_input.h"

namespace app {
namespace {

const char* kFontPaths[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
};

// The baked glyphs: printable ASCII and Latin-1, enough for the shipped languages' letters.
constexpr int kFirstGlyph = 32, kGlyphCount = 224;

// The next character of UTF-8 text as an index into the baked glyphs ('?' for any other).
int nextGlyph(const std::string& s, size_t& i) {
  // i must be inside the string; at least one byte is consumed, so the callers' loops end.
  unsigned char c = static_cast<unsigned char>(s[i++]);
  unsigned cp = c;
  // The bytes C3 A9 (e with an acute accent) give 3 shifted by 6 plus 0x29, which is 233, so index
  // 201.
  if (c >= 0xC0 && c < 0xE0 && i < s.size()) cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
  else if (c >= 0x80) {
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;  // past what is not baked
    // A longer character, such as the three bytes of a euro sign, gives a single '?'.
    cp = '?';
  }
  // Control codes, 127 to 159 among them, become '?' as well, so the result stays within 0 to 223
  // and fits the baked glyphs.
  if (cp < unsigned(kFirstGlyph) || cp >= unsigned(kFirstGlyph + kGlyphCount) || (cp >= 127 && cp < 160)) cp = '?';
  return int(cp) - kFirstGlyph;
}

GLuint compileProgram(const char* vs, const char* fs, std::string* error) {
  auto one = [&](GLenum kind, const char* src) -> GLuint {
    std::string full = std::string(gl::kGlslHeader) + src;
    const char* p = full.c_str();
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[1024];
      glGetShaderInfoLog(s, sizeof log, nullptr, log);
      *error = std::string("ui shader: ") + log;
      return 0;
    }
    return s;
  };
  GLuint v = one(GL_VERTEX_SHADER, vs), f = one(GL_FRAGMENT_SHADER, fs);
  if (!v || !f) return 0;
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  return p;
}

// Multiplies two packed colours channel by channel, adding 127 to round: 128 times 128 gives 64,
// and 255 leaves the other value as it is.
uint32_t mul(uint32_t a, uint32_t b) {
  uint32_t out = 0;
  for (int s = 0; s < 32; s += 8) out |= ((((a >> s) & 255u) * ((b >> s) & 255u) + 127u) / 255u) << s;
  return out;
}

// Packed as red, green, blue, alpha from the top byte down: alpha is 168 of 255, so about a third
// of what lies under still shows.
constexpr uint32_t kBackdropColour = 0x05080ca8;

bool sameClip(const eng::UiRect& a, const eng::UiRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

}  // namespace

// Returns false with error set when a shader does not compile. A missing font is no failure: note
// gets a line and text then draws nothing.
bool UiRenderer::init(std::string* error, std::string* note) {
  program_ = compileProgram(shaders::kUiVertex, shaders::kUiFragment, error);
  if (!program_) return false;
  uScreen_ = glGetUniformLocation(program_, "uScreen");
  uFont_ = glGetUniformLocation(program_, "uFont");
  uSprite_ = glGetUniformLocation(program_, "uSprite");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // 14 floats a vertex: position, texture coordinates, colour, local offset with half size, then
  // kind with radius. The byte offsets 0, 8, 16, 32 and 48 must match the order of v in quad.
  const int stride = 14 * 4;
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(32));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(48));
  glBindVertexArray(0);

  std::vector<unsigned char> ttf;
  for (const char* path : kFontPaths) {
    std::ifstream in(path, std::ios::binary);
    if (in) { ttf.assign(std::istreambuf_iterator<char>(in), {}); break; }
  }
  std::vector<unsigned char> bitmap(size_t(atlas_ * atlas_), 0);
  if (!ttf.empty()) {
    std::vector<stbtt_bakedchar> baked(kGlyphCount);
    // A positive result is the first unused row; zero or less means the glyphs did not all fit,
    // and text stays off.
    int r = stbtt_BakeFontBitmap(ttf.data(), 0, bakedSize_, bitmap.data(), atlas_, atlas_, kFirstGlyph, kGlyphCount,
                                 baked.data());
    hasFont_ = r > 0;
    // Only the rows the glyphs reached go to the GPU.
    if (hasFont_) atlasRows_ = std::min(atlas_, r + 1);
    for (auto& b : baked)
      glyphs_.push_back({float(b.x0), float(b.y0), float(b.x1), float(b.y1), b.xoff, b.yoff, b.xadvance});
  }
  if (!hasFont_ && note) *note = "ui: no DejaVu font found (install fonts-dejavu-core); texts are not drawn";
  glGenTextures(1, &font_);
  glBindTexture(GL_TEXTURE_2D, font_);
  // Atlas rows are tightly packed single bytes; 4 is GL's default and is put back for other
  // uploads.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_, atlasRows_, 0, GL_RED, GL_UNSIGNED_BYTE, bitmap.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

// Appends two triangles, six vertices. kind is 0 for a plain box, 1 for a glyph and 2 for a
// sprite; radius rounds the corners and turn rotates about the centre, in radians.
void UiRenderer::quad(const eng::UiRect& r, uint32_t c, float kind, float radius, float u0, float v0, float u1,
                      float v1, float turn) {
  float cr = float((c >> 24) & 255) / 255.f, cg = float((c >> 16) & 255) / 255.f, cb = float((c >> 8) & 255) / 255.f,
        ca = float(c & 255) / 255.f;
  if (ca <= 0) return;
  float hw = r.w * 0.5f, hh = r.h * 0.5f;
  // Shapes get a pixel of margin so their anti-aliased edge is not cut off.
  float m = kind == 1 ? 0.0f : 1.0f;
  float xs[2] = {r.x - m, r.x + r.w + m}, ys[2] = {r.y - m, r.y + r.h + m};
  float us[2] = {u0, u1}, vs[2] = {v0, v1};
  int order[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
  // A turned quad moves its corners on the screen; the shape is still worked out in its
  // own unturned frame (the local offsets), so rounded ends stay round.
  const float cs = std::cos(turn), sn = std::sin(turn), cx = r.x + hw, cy = r.y + hh;
  for (auto& o : order) {
    float lx = xs[o[0]] - cx, ly = ys[o[1]] - cy;
    // Counterclockwise, since y runs up: a quarter turn takes the offset (10, 0) to (0, 10).
    float x = cx + lx * cs - ly * sn, y = cy + lx * sn + ly * cs;
    float v[14] = {x, y, us[o[0]], vs[o[1]], cr, cg, cb, ca, lx, ly, hw, hh, kind, radius};
    verts_.insert(verts_.end(), v, v + 14);
  }
}

// Width of the widest line, in pixels. Needs a loaded font, which text checks before calling.
float UiRenderer::measure(const std::string& s, float scale) const {
  float w = 0, best = 0;
  for (size_t i = 0; i < s.size();) {
    if (s[i] == '\n') { best = std::max(best, w); w = 0; ++i; continue; }
    w += glyphs_[size_t(nextGlyph(s, i))].advance * scale;
  }
  return std::max(best, w);
}

void UiRenderer::text(const std::string& s, const eng::UiRect& r, float sizePx, uint32_t c) {
  if (!hasFont_ || s.empty() || sizePx <= 0) return;
  float scale = sizePx / bakedSize_;
  int lines = 1;
  for (char ch : s) lines += ch == '\n';
  // Shrink a text that would overflow its box.
  float w = measure(s, scale);
  // scale sizes the glyphs and sizePx the line spacing, so both shrink together: 200 px of text in
  // a 150 px box gets 0.75.
  if (w > r.w && w > 0) { scale *= r.w / w; sizePx *= r.w / w; }
  float lineH = sizePx * 1.15f;
  if (lineH * float(lines) > r.h && r.h > 0) {
    // Three lines at 20 px need 69 px; a 46 px box gives a factor of 2/3. The width shrinks with
    // it, so it still fits.
    float k = r.h / (lineH * float(lines));
    scale *= k; sizePx *= k; lineH *= k;
  }
  // Top edge of the block of lines, centred in the box; the lines then step down from it because y
  // runs up.
  float top = r.y + r.h * 0.5f + lineH * float(lines) * 0.5f;
  size_t start = 0;
  for (int line = 0; line < lines; ++line) {
    size_t end = s.find('\n', start);
    std::string part = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? s.size() : end + 1;
    float x = r.x + (r.w - measure(part, scale)) * 0.5f;
    float baseline = top - lineH * float(line) - sizePx * 0.88f;
    for (size_t i = 0; i < part.size();) {
      const Glyph& g = glyphs_[size_t(nextGlyph(part, i))];
      // Glyph boxes are y-down in the atlas; the screen is y-up.
      eng::UiRect q{x + g.xoff * scale, baseline - (g.yoff + (g.y1 - g.y0)) * scale, (g.x1 - g.x0) * scale,
                    (g.y1 - g.y0) * scale};
      float a = float(atlas_), rows = float(atlasRows_);
      // The lower edge takes y1 and the upper y0, as the atlas runs downwards. The height divides
      // by atlasRows_, the rows that were uploaded.
      quad(q, c, 1, 0, g.x0 / a, g.y1 / rows, g.x1 / a, g.y0 / rows);
      x += g.advance * scale;
    }
  }
}

// sprite must be the texture the pending quads were added for. Leaves unit 0 active and relies on
// render having bound the vertex buffer.
void UiRenderer::flush(GLuint sprite) {
  if (verts_.empty()) return;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, sprite);
  glActiveTexture(GL_TEXTURE0);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts_.size() * 4), verts_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(verts_.size() / 14));
  ++drawCalls_;
  verts_.clear();
}

void UiRenderer::render(eng::World& world, const eng::UiInputSystem* input, GlRenderer& gl, int width, int height) {
  drawCalls_ = 0;
  eng::layoutUi(world, {float(width), float(height)}, frame_);
  if (frame_.nodes.empty()) return;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(uScreen_, float(width), float(height));
  glUniform1i(uFont_, 0);
  glUniform1i(uSprite_, 1);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, font_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Boxes and glyphs do not change currentSprite_, so they join whichever batch is open; white
  // gives the first batch a valid texture.
  currentSprite_ = gl.whiteTexture();
  float s = frame_.scale;
  // Only the topmost card dims what is under it: stacked cards do not darken twice.
  const eng::UiNode* dim = nullptr;
  for (const eng::UiNode& n : frame_.nodes)
    if (n.backdrop) dim = &n;
  const eng::UiNode* clipOf = nullptr;  // the node whose clip is set, none when off
  for (const eng::UiNode& n : frame_.nodes) {
    if (n.clipped != (clipOf != nullptr) || (n.clipped && !sameClip(n.clip, clipOf->clip))) {
      flush(currentSprite_);
      clipOf = n.clipped ? &n : nullptr;
      if (clipOf) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(GLint(std::floor(n.clip.x)), GLint(std::floor(n.clip.y)), GLsizei(std::ceil(n.clip.w)), GLsizei(std::ceil(n.clip.h)));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
    }
    if (n.backdrop) {
      if (&n == dim) quad(n.rect, kBackdropColour, 0, 0);
      continue;
    }
    eng::ButtonLook look = eng::ButtonLook::Normal;
    if (n.owner) look = eng::buttonLook(*n.owner, input && input->isPressed(n.owner));
    // Panels that fill the screen keep square corners; buttons and boxes are rounded.
    bool fullScreen = n.rect.w >= float(width) * 0.95f && n.rect.h >= float(height) * 0.95f;
    // At most half the shorter side: a button 16 px high at scale 1 gets 8, not 12.
    float radius = fullScreen ? 0.0f : std::min(12 * s, std::min(n.rect.w, n.rect.h) * 0.5f);
    if (n.image) {
      eng::SpritePtr sp = n.image->sprite;
      if (n.button == n.owner && n.button) {
        if (look == eng::ButtonLook::Pressed && n.button->pressedSprite) sp = n.button->pressedSprite;
        if (look == eng::ButtonLook::Disabled && n.button->disabledSprite) sp = n.button->disabledSprite;
      }
      uint32_t color = n.image->color;
      eng::TexturePtr tex = sp ? eng::textures::find(sp->name) : nullptr;
      // A sprite with no texture is drawn as a flat box in its own colour times the image's.
      if (sp && !tex) color = mul(color, sp->color);
      color = eng::tintFor(color, look);
      if (tex) {
        GLuint id = gl.texture(tex.get(), tex);  // may upload through unit 0: the font's
        glBindTexture(GL_TEXTURE_2D, font_);
        if (id != currentSprite_) { flush(currentSprite_); currentSprite_ = id; }
        quad(n.rect, color, 2, 0, 0, 0, 1, 1, n.rotation);
      } else {
        quad(n.rect, color, 0, radius, 0, 0, 1, 1, n.rotation);
      }
    } else if (n.button) {
      // A button with no picture of its own still looks like one.
      quad(n.rect, eng::tintFor(0x24364ee6u, look), 0, radius);
    }
    if (n.text) {
      // A button's text takes the disabled tint but not the pressed one.
      uint32_t color = n.owner ? eng::tintFor(n.text->color, look == eng::ButtonLook::Disabled ? look : eng::ButtonLook::Normal)
                               : n.text->color;
      text(n.text->text, n.rect, n.text->fontSize * s, color);
    }
  }
  // Must come before the scissor is switched off, or the last clipped nodes would spill out.
  flush(currentSprite_);
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
}

}  // namespace app
