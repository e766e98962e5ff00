/*
 * Holds the GLSL text of two programs, one for meshes and one for geometry batched on the CPU.
 * Each string is joined at compile time from a version line, the shared Shade function where light
 * is needed, and a body. Both fragment shaders multiply the tint by the texture, pass the colour
 * through Shade when uLit is 1, and leave alpha unshaded.
 */
#include "platform/desktop/GlShaderSources.h"

namespace gl_shaders {

// The version directive has to precede everything but blanks and comments, so this macro comes
// first in a source string.
#define HW_GLSL_VERSION "#version 330 core\n"
// Desktop GLSL accepts (and ignores) the precision statement GLSL ES needs.
#define HW_GLSL_FRAGMENT "#version 330 core\nprecision highp float;\n"

// Shared lighting: one directional light, a sky/ground ambient that keeps shadowed sides
// readable, a soft highlight and a faint rim.
#define HW_GLSL_LIGHTING                                                          \
  "uniform vec3 uLightDir;\n"                                                     \
  "uniform vec3 uLightColor;\n"                                                   \
  "uniform vec3 uSky;\n"                                                          \
  "uniform vec3 uGround;\n"                                                       \
  "uniform float uSpecular;\n"                                                    \
  "vec3 Shade(vec3 albedo, vec3 n, vec3 toEye) {\n"                               \
  "  vec3 l = -uLightDir;\n"                                                      \
  "  float ndl = max(dot(n, l), 0.0);\n"                                          \
  "  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);\n"                       \
  "  vec3 h = normalize(l + toEye);\n"                                            \
  "  float specular = pow(max(dot(n, h), 0.0), 24.0) * uSpecular * step(0.0, ndl);\n" \
  "  float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.18;\n"               \
  "  return albedo * (ambient + uLightColor * ndl) + uLightColor * specular + uSky * rim * albedo;\n" \
  "}\n"

// Locations 0, 1 and 2 match the attributes GlMeshes::Get sets up; change both together. uTexST
// scales by xy and then shifts by zw: a coordinate of 0.5 with scale 2 and offset 0.25 samples at
// 1.25.
const char* const kMeshVertex = HW_GLSL_VERSION R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uTexST;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPos, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uTexST.xy + uTexST.zw;
  gl_Position = uViewProj * world;
}
)";

// Interpolation shortens normals, hence the normalize, and back faces flip theirs so both sides of
// a thin surface are lit. An orthographic view has one eye direction for all pixels, taken from
// uViewDir, which must arrive with unit length. In Shade, a normal pointing straight up gets uSky
// as ambient, straight down uGround, and a level one the average.
const char* const kMeshFragment = HW_GLSL_FRAGMENT HW_GLSL_LIGHTING R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform int uLit;
uniform int uOrtho;
uniform vec3 uEye;
uniform vec3 uViewDir;
out vec4 fragColor;
void main() {
  vec4 base = uColor * texture(uTex, vUv);
  vec3 c = base.rgb;
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = uOrtho == 1 ? -uViewDir : normalize(uEye - vWorld);
    c = Shade(base.rgb, n, toEye);
  }
  fragColor = vec4(c, base.a);
}
)";

// There is no model matrix: positions must already be in the space uViewProj expects.
const char* const kBatchVertex = HW_GLSL_VERSION R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aSide;
layout(location = 4) in vec3 aEye;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec4 vSide;
out vec3 vEye;
void main() {
  vUv = aUv;
  vColor = aColor;
  vSide = aSide;
  vEye = aEye;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// For lit strips vSide.w runs across the width: at 0 the normal faces the eye, at 1 or -1 it
// points along the side or against it, and at 0.6 it mixes 0.6 of the side with 0.8 of the eye
// direction. Both directions must be non-zero when uLit is 1, or normalize has no defined result.
const char* const kBatchFragment = HW_GLSL_FRAGMENT HW_GLSL_LIGHTING R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vSide;
in vec3 vEye;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform int uLit;
out vec4 fragColor;
void main() {
  vec4 base = uColor * vColor * texture(uTex, vUv);
  vec3 c = base.rgb;
  if (uLit == 1) {
    // Across the strip the surface turns like a cylinder's: side at the edges, facing the eye
    // in the middle.
    float a = clamp(vSide.w, -1.0, 1.0);
    vec3 eye = normalize(vEye);
    vec3 n = normalize(normalize(vSide.xyz) * a + eye * sqrt(max(0.0, 1.0 - a * a)));
    c = Shade(base.rgb, n, eye);
  }
  fragColor = vec4(c, base.a);
}
)";

}  // namespace gl_shaders
