// The one place that chooses the GL flavour: OpenGL ES 3.0 (phones, Mesa here) by
// default, desktop GL 3.3 core with HAULROAD_DESKTOP_GL. Shaders are written in the
// common subset and get their version line from kGlslHeader.
#pragma once

#if defined(HAULROAD_DESKTOP_GL)
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
namespace app::gl {
inline constexpr const char* kGlslHeader = "#version 330 core\n";
inline constexpr int kContextMajor = 3, kContextMinor = 3;
inline constexpr bool kEs = false;
}  // namespace app::gl
#else
#include <GLES3/gl3.h>
namespace app::gl {
inline constexpr const char* kGlslHeader = "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
inline constexpr int kContextMajor = 3, kContextMinor = 0;
inline constexpr bool kEs = true;
}  // namespace app::gl
#endif
