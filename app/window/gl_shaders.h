// GLSL sources of the scene and UI passes (the version line comes from gl.h).
#pragma once

namespace app::shaders {

// Locations 0 to 3 step per vertex and 4 to 7 per instance, and they must match the attribute
// setup in the renderer. vShadow is passed on undivided, and shadowTerm() divides by w for each
// pixel. vLocal stays in mesh space because the terrain shader compares it with the mesh's bounds.
inline constexpr const char* kMeshVertex = R"(
layout(location=0) in vec3 aPos;
layout(location=1) in vec3 aNormal;
layout(location=2) in vec2 aUV;
layout(location=3) in vec4 aColor;
layout(location=4) in mat4 aModel;
uniform mat4 uViewProj;
uniform mat4 uShadowVP;
uniform vec2 uTexOffset;
uniform vec2 uTexScale;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
out vec4 vShadow;
out vec3 vLocal;
void main() {
  vec4 w = aModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = mat3(aModel) * aNormal;
  vUV = aUV * uTexScale + uTexOffset;
  vColor = aColor;
  vShadow = uShadowVP * w;
  vLocal = aPos;
  gl_Position = uViewProj * w;
}
)";

// Lighting, shadows and fog shared by the lit, terrain and water passes.
inline constexpr const char* kLightingCommon = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
in vec4 vShadow;
in vec3 vLocal;
out vec4 fragColor;
uniform vec3 uLightDir;    // towards the sun
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec3 uFog;         // start, end, on
uniform int uShadowMode;   // 0 none, 1 hard, 2 soft
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
uniform int uReceive;

float shadowTerm() {
  if (uShadowMode == 0 || uReceive == 0) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  p.z -= 0.0015;
  if (uShadowMode == 1) return texture(uShadowMap, p);
  float s = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) s += texture(uShadowMap, p + vec3(float(x), float(y), 0.0) * uShadowTexel);
  return s / 9.0;
}

vec3 light(vec3 base, vec3 n, float specular) {
  if (!gl_FrontFacing) n = -n;
  float diff = max(dot(n, uLightDir), 0.0);
  float sh = diff > 0.0 ? shadowTerm() : 1.0;
  vec3 amb = uAmbient * (0.7 + 0.3 * n.y);
  vec3 v = normalize(uEye - vWorld);
  vec3 h = normalize(v + uLightDir);
  float highlight = pow(max(dot(n, h), 0.0), 48.0) * specular;
  return base * (amb + uLightColor * diff * sh) + uLightColor * highlight * sh;
}

vec3 fog(vec3 c) {
  if (uFog.z < 0.5) return c;
  float d = length(uEye - vWorld);
  float f = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  return mix(c, uFogColor, f);
}
)";

inline constexpr const char* kLitFragment = R"(
uniform vec4 uColor;
uniform sampler2D uTex;
uniform float uSpecular;
void main() {
  vec4 base = uColor * vColor * texture(uTex, vUV);
  if (base.a < 0.05) discard;
  vec3 c = light(base.rgb, normalize(vNormal), uSpecular);
  fragColor = vec4(fog(c), base.a);
}
)";

// Never calls light(), so sun, ambient and shadows have no effect, but fog still applies.
inline constexpr const char* kUnlitFragment = R"(
uniform vec4 uColor;
uniform sampler2D uTex;
uniform float uSpecular;
void main() {
  vec4 base = uColor * vColor * texture(uTex, vUV);
  if (base.a < 0.05) discard;
  fragColor = vec4(fog(base.rgb), base.a);
}
)";

// Blends up to four layers by the splat map, stretched once over the mesh: with a minimum of -50
// and a size of 100, x = 0 reads at 0.5. Weights of absent third and fourth layers are cleared and
// the rest divided by their sum, so brightness stays even: (0.5, 0.25, 0.25, 0) with two layers
// becomes about (0.67, 0.33, 0, 0). A texel with almost no weight falls back to the first layer.
inline constexpr const char* kTerrainFragment = R"(
uniform vec4 uColor;
uniform sampler2D uSplat;
uniform sampler2D uLayer0;
uniform sampler2D uLayer1;
uniform sampler2D uLayer2;
uniform sampler2D uLayer3;
uniform int uLayerCount;
uniform vec4 uBounds;  // min x, min z, size x, size z
void main() {
  vec2 su = (vLocal.xz - uBounds.xy) / uBounds.zw;
  vec4 w = texture(uSplat, su);
  if (uLayerCount < 4) w.a = 0.0;
  if (uLayerCount < 3) w.b = 0.0;
  float sum = w.r + w.g + w.b + w.a;
  if (sum < 0.001) { w = vec4(1.0, 0.0, 0.0, 0.0); sum = 1.0; }
  w /= sum;
  vec3 c = texture(uLayer0, vUV).rgb * w.r + texture(uLayer1, vUV).rgb * w.g;
  if (uLayerCount > 2) c += texture(uLayer2, vUV).rgb * w.b;
  if (uLayerCount > 3) c += texture(uLayer3, vUV).rgb * w.a;
  c *= uColor.rgb * vColor.rgb;
  fragColor = vec4(fog(light(c, normalize(vNormal), 0.05)), 1.0);
}
)";

// The waves only tilt the normal, by at most 0.2 on each axis against 1 upwards, and the surface
// itself stays flat. Seen from straight above, fres is near 0 and the water shows its own colour.
// At a grazing angle it nears 1, which mixes in up to 60% sky and adds up to 0.3 alpha. light()
// isn't used, so water receives no shadows.
inline constexpr const char* kWaterFragment = R"(
uniform vec4 uColor;
uniform float uTime;
uniform vec3 uSkyColor;
void main() {
  vec2 p = vWorld.xz;
  vec3 n = normalize(vec3(0.12 * sin(p.x * 0.9 + uTime * 1.7) + 0.08 * sin(p.y * 1.3 - uTime * 1.1),
                          1.0,
                          0.12 * cos(p.y * 0.8 + uTime * 1.3) + 0.08 * cos(p.x * 1.7 + uTime * 0.9)));
  vec3 v = normalize(uEye - vWorld);
  float fres = pow(1.0 - max(dot(n, v), 0.0), 3.0);
  vec3 base = mix(uColor.rgb * (uAmbient + uLightColor * max(dot(n, uLightDir), 0.0)), uSkyColor, fres * 0.6);
  vec3 h = normalize(v + uLightDir);
  base += uLightColor * pow(max(dot(n, h), 0.0), 120.0) * 0.8;
  fragColor = vec4(fog(base), clamp(uColor.a + fres * 0.3, 0.0, 1.0));
}
)";

// With w at 1 the position passes through unchanged, so vNdc runs from -1 to 1 across the screen.
// The depth lies just inside the far plane, so the triangle isn't clipped.
inline constexpr const char* kSkyVertex = R"(
layout(location=0) in vec2 aPos;
out vec2 vNdc;
void main() { vNdc = aPos; gl_Position = vec4(aPos, 0.9999, 1.0); }
)";

// Builds a view ray for each pixel from the camera's axes and colours it by height. Exponents
// below 1 make the colour change fastest near the horizon: at d.y = 0.1 the top colour already has
// about 28%. Below the horizon d.y is negated because pow() is undefined for negative bases. The
// two powers of s give a small sun disc and a wide glow.
inline constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec2 uTan;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
void main() {
  vec3 d = normalize(uForward + uRight * vNdc.x * uTan.x + uUp * vNdc.y * uTan.y);
  vec3 c = d.y >= 0.0 ? mix(uHorizon, uTop, pow(d.y, 0.55)) : mix(uHorizon, uBottom, pow(-d.y, 0.4));
  float s = max(dot(d, uSunDir), 0.0);
  c += uSunColor * (pow(s, 900.0) * 2.0 + pow(s, 12.0) * 0.25);
  fragColor = vec4(c, 1.0);
}
)";

// Uses the same locations as kMeshVertex, so the mesh VAOs serve both. uViewProj holds the sun's
// matrix here, the one the scene pass receives as uShadowVP, so the depths can be compared.
inline constexpr const char* kShadowVertex = R"(
layout(location=0) in vec3 aPos;
layout(location=4) in mat4 aModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * aModel * vec4(aPos, 1.0); }
)";

// The colour goes nowhere, as only depth is attached. No texture is read, so its alpha doesn't
// shape the shadow.
inline constexpr const char* kShadowFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// mod() wraps each flake into the box around uCenter without tying it to the camera: with a box
// from 3 to 13, a flake at 2 appears at 12. Flakes thus stay put in the world as the camera moves
// and only jump at the faces, where vAlpha has faded them. Each part of uArea must be above zero
// for mod() to be defined. Limiting w to 0.1 avoids a division by zero close to the eye.
inline constexpr const char* kParticleVertex = R"(
layout(location=0) in vec3 aSeed;
uniform mat4 uViewProj;
uniform vec3 uCenter;
uniform vec3 uArea;
uniform float uTime;
uniform float uFall;
uniform float uSize;
uniform float uViewportH;
out float vAlpha;
void main() {
  vec3 drift = vec3(sin(uTime * 0.7 + aSeed.z * 40.0) * 0.6, -uFall * uTime * (0.7 + 0.6 * aSeed.x), 0.3 * uTime);
  vec3 boxMin = uCenter - uArea * 0.5;
  vec3 p = boxMin + mod(aSeed * uArea + drift - boxMin, uArea);
  gl_Position = uViewProj * vec4(p, 1.0);
  gl_PointSize = clamp(uSize * uViewportH / max(gl_Position.w, 0.1), 1.0, 24.0);
  vAlpha = clamp(1.0 - length(p - uCenter) / (0.5 * length(uArea)), 0.0, 1.0);
}
)";

// Makes the square point a soft disc: a is 1 at the centre, 0.75 halfway out and 0 at the rim.
inline constexpr const char* kParticleFragment = R"(
in float vAlpha;
out vec4 fragColor;
uniform vec4 uColor;
void main() {
  vec2 q = gl_PointCoord * 2.0 - 1.0;
  float a = 1.0 - dot(q, q);
  if (a <= 0.0) discard;
  fragColor = vec4(uColor.rgb, uColor.a * a * vAlpha);
}
)";

// Turns pixels into clip space: (400, 300) on an 800 x 600 screen lands at (0, 0). y isn't
// flipped, so it grows upwards. Half size, kind and radius must be equal at all corners of a
// shape, or they would vary across it.
inline constexpr const char* kUiVertex = R"(
layout(location=0) in vec2 aPos;
layout(location=1) in vec2 aUV;
layout(location=2) in vec4 aColor;
layout(location=3) in vec4 aShape;  // local x, y (px from the rect centre), half w, half h
layout(location=4) in vec2 aKind;   // kind (0 shape, 1 glyph, 2 sprite), corner radius
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
out vec4 vShape;
out vec2 vKind;
void main() {
  vUV = aUV; vColor = aColor; vShape = aShape; vKind = aKind;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Kinds are compared at midpoints because they arrive as interpolated floats. Shapes and sprites
// use the signed distance to a rounded rectangle, in pixels. With half size 50 x 20 and radius 8,
// the point (50, 0) gives q = (8, -12), d = 0 and half coverage. One pixel further in is solid and
// one further out is clear, which smooths the edge.
inline constexpr const char* kUiFragment = R"(
in vec2 vUV;
in vec4 vColor;
in vec4 vShape;
in vec2 vKind;
out vec4 fragColor;
uniform sampler2D uFont;
uniform sampler2D uSprite;
void main() {
  if (vKind.x > 0.5 && vKind.x < 1.5) {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uFont, vUV).r);
    return;
  }
  vec2 q = abs(vShape.xy) - (vShape.zw - vec2(vKind.y));
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vKind.y;
  float a = clamp(0.5 - d, 0.0, 1.0);
  vec4 c = vColor;
  if (vKind.x > 1.5) c *= texture(uSprite, vUV);
  fragColor = vec4(c.rgb, c.a * a);
}
)";

}  // namespace app::shaders
