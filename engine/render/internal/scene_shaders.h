// GLSL 330 sources of the scene's programs. Private to engine/render.
#pragma once

namespace tw::gl::shaders {

// Meshes: world position, normal and the mesh's own coordinates for the ring and the water.
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform float uClipHeight;  // nothing below it is drawn while the clip is on (a ground drawn as the clear colour)
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vLocal = aPosition;
  gl_Position = uViewProjection * world;
  gl_ClipDistance[0] = world.y - uClipHeight;
}
)";

// A sunny day: a warm sun from behind the viewer's left shoulder, a sky and ground ambient, and
// a little haze far away. Lit per vertex: the primitives are faceted or smooth low-poly shapes
// whose faces light evenly, and a software rasterizer spends most of a frame on the pixels, so
// each pixel only blends the haze in. The haze follows the depth along the view, which the
// interpolation keeps exact across the large ground faces.
inline constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform float uClipHeight;  // nothing below it is drawn while the clip is on (a ground drawn as the clear colour)
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uToSun;
uniform vec3 uAmbientFromBelow;
uniform vec3 uAmbientFromAbove;
uniform vec3 uSun;
uniform vec3 uEye;
uniform vec3 uViewForward;
uniform int uTwoSided;
uniform vec4 uVeil;  // the screen veil: rgb its colour times its alpha, w 1 - alpha
// While GL_CLIP_DISTANCE1 is on, nothing nearer along the view than this is drawn (the ground's
// part that shows as the clear colour).
uniform float uNearCut;
out vec3 vColor;
out float vDepth;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec3 n = normalize(uNormalMatrix * aNormal);
  // A flat surface seen from behind is lit as its other side; all of its corners agree on
  // which side the eye is on.
  if (uTwoSided == 1 && dot(n, uEye - world.xyz) < 0.0) n = -n;
  float sun = max(dot(n, uToSun), 0.0);
  vec3 ambient = mix(uAmbientFromBelow, uAmbientFromAbove, n.y * 0.5 + 0.5);
  vec3 light = ambient + uSun * sun;
  vColor = uColor.rgb * light + uEmission;
#ifdef UNHAZED
  // The veil is affine, so it may be laid on the corners' colours before they are interpolated.
  vColor = vColor * uVeil.w + uVeil.rgb;
#endif
  vDepth = dot(world.xyz - uEye, uViewForward);
  gl_Position = uViewProjection * world;
  gl_ClipDistance[0] = world.y - uClipHeight;
  gl_ClipDistance[1] = vDepth - uNearCut;
}
)";

inline constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vColor;
in float vDepth;
uniform float uAlpha;
uniform vec3 uFogColor;
uniform vec3 uHaze;  // where it starts, where it is full, how much of the sky it is then
uniform vec4 uVeil;  // the screen veil: rgb its colour times its alpha, w 1 - alpha
out vec4 fragColor;
void main() {
  fragColor = vec4(mix(vColor, uFogColor, smoothstep(uHaze.x, uHaze.y, vDepth) * uHaze.z), uAlpha);
  fragColor.rgb = fragColor.rgb * uVeil.w + uVeil.rgb;
}
)";

// A mesh wholly nearer than the haze starts, from kLitVertex with UNHAZED defined: its colour,
// veil and all, comes from the corners, and a pixel only writes it.
inline constexpr const char* kUnhazedDefine = "#define UNHAZED\n";
inline constexpr const char* kUnhazedLitFragment = R"(#version 330 core
in vec3 vColor;
uniform float uAlpha;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, uAlpha); }
)";

// A progress ring on a flat mesh: "_Arc1" degrees filled clockwise from the mesh's +Z, the rest
// of the ring a faint track.
inline constexpr const char* kRingFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uHalfExtent;
uniform float uArc;
uniform vec4 uVeil;  // the screen veil: rgb its colour times its alpha, w 1 - alpha
out vec4 fragColor;
void main() {
  vec2 p = vLocal.xz / uHalfExtent;
  float r = length(p);
  float aa = max(fwidth(r), 1e-4) * 1.2;
  float band = smoothstep(0.68 - aa, 0.68 + aa, r) * (1.0 - smoothstep(0.97 - aa, 0.97 + aa, r));
  float angle = degrees(atan(p.x, p.y));
  if (angle < 0.0) angle += 360.0;
  float filled = uArc >= 360.0 ? 1.0 : step(angle, uArc) * step(0.5, uArc);
  vec4 fill = vec4(uColor.rgb + uEmission, uColor.a);
  vec4 track = vec4(mix(uColor.rgb, vec3(0.1), 0.55), 0.35 * uColor.a);
  vec4 color = mix(track, fill, filled);
  color.a *= band;
  fragColor = color;
  fragColor.rgb = fragColor.rgb * uVeil.w + uVeil.rgb;
}
)";

// Water: the designer's colour getting deeper away from the edges, a border of foam, and ripples
// that flow along "_MoveDirection" (the textures are drawn as procedural ripples).
inline constexpr const char* kWaterFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
uniform float uHalfExtent;
uniform float uTime;
uniform vec4 uWaterColor;
uniform vec4 uBorderColor;
uniform vec2 uTiling;
uniform vec2 uDistTiling;
uniform vec2 uFlow;
uniform int uHasTexture;
uniform int uHasDistortion;
uniform float uTextureVisibility;
uniform float uDeep;
uniform float uDepth;
uniform float uMinAlpha;
uniform float uBorderWidth;
uniform vec4 uVeil;  // the screen veil: rgb its colour times its alpha, w 1 - alpha
out vec4 fragColor;
void main() {
  vec2 uv = vLocal.xz / (2.0 * uHalfExtent) + 0.5;
  vec2 flow = uFlow * uTime * 0.08;
  vec2 p = (uv + flow) * uTiling * 7.0;
  if (uHasDistortion == 1) {
    vec2 q = (uv + flow * 1.7) * uDistTiling * 5.0;
    p += 0.45 * vec2(sin(q.y * 3.1 + uTime * 0.8), cos(q.x * 2.7 + uTime * 0.6));
  }
  float ripple = abs(sin(p.x + sin(p.y * 1.37 + uTime * 0.9)) * sin(p.y * 1.1 + sin(p.x * 1.21 - uTime * 0.7)));
  float sparkle = pow(ripple, 6.0);
  float edge = min(min(uv.x, 1.0 - uv.x), min(uv.y, 1.0 - uv.y));
  float depth = clamp(smoothstep(0.0, max(uDepth, 0.01), edge) * uDeep, 0.0, 1.0);
  vec3 color = mix(uWaterColor.rgb * 1.15, uWaterColor.rgb * 0.72, depth);
  float visibility = uHasTexture == 1 ? uTextureVisibility : 0.35 * uTextureVisibility;
  color += vec3(0.9, 0.95, 1.0) * sparkle * visibility;
  float border = 1.0 - smoothstep(0.0, max(uBorderWidth, 0.001), edge);
  color = mix(color, uBorderColor.rgb, border * uBorderColor.a);
  float alpha = mix(clamp(uMinAlpha, 0.0, 1.0), 1.0, depth) * uWaterColor.a;
  alpha = max(alpha, border * uBorderColor.a);
  fragColor = vec4(color, clamp(alpha, 0.0, 1.0));
  fragColor.rgb = fragColor.rgb * uVeil.w + uVeil.rgb;
}
)";

// Quads built each frame (shadows, particles, glyphs): already in world space.
inline constexpr const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aKind;
uniform mat4 uViewProjection;
uniform float uClipHeight;  // nothing below it is drawn while the clip is on (a ground drawn as the clear colour)
out vec2 vUv;
out vec4 vColor;
flat out int vKind;
void main() {
  vUv = aUv;
  vColor = aColor;
  vKind = int(aKind + 0.5);
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
  gl_ClipDistance[0] = aPosition.y - uClipHeight;
}
)";

inline constexpr const char* kShadowFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in int vKind;
uniform vec4 uVeil;  // the screen veil: rgb its colour times its alpha, w 1 - alpha
out vec4 fragColor;
void main() {
  float r = length(vUv);
  float a = vColor.a * (1.0 - smoothstep(0.4, 1.0, r));
  fragColor = vec4(0.06, 0.09, 0.05, a);
  fragColor.rgb = fragColor.rgb * uVeil.w + uVeil.rgb;
}
)";

// Particle shapes by kind: 0 a bill, 1 a bubble, 2 a leaf, 3 a cloud puff, 4 a soft dot.
inline constexpr const char* kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in int vKind;
uniform vec4 uVeil;  // the screen veil: rgb its colour times its alpha, w 1 - alpha
out vec4 fragColor;
void main() {
  vec2 p = vUv;
  float r = length(p);
  vec3 color = vColor.rgb;
  float a = 0.0;
  if (vKind == 0) {
    vec2 d = abs(p);
    float inside = step(d.x, 0.96) * step(d.y, 0.92);
    float rim = 1.0 - step(d.x, 0.8) * step(d.y, 0.7);
    float seal = 1.0 - smoothstep(0.28, 0.34, length(p * vec2(1.0, 2.0)));
    color = mix(color, color * 0.6, rim);
    color = mix(color, vec3(0.9, 1.0, 0.85), seal * 0.6);
    a = inside;
  } else if (vKind == 1) {
    float ring = smoothstep(0.72, 0.86, r) * (1.0 - smoothstep(0.9, 1.0, r));
    float shine = 1.0 - smoothstep(0.1, 0.22, length(p - vec2(-0.35, 0.35)));
    a = max(max(ring, 0.18 * (1.0 - step(1.0, r))), shine);
  } else if (vKind == 2) {
    float width = 0.55 * (1.0 - p.x * p.x);
    a = step(abs(p.y), width) * step(abs(p.x), 1.0);
    color = mix(color, color * 0.7, 1.0 - smoothstep(0.02, 0.08, abs(p.y)));
  } else if (vKind == 3) {
    a = 1.0 - smoothstep(0.25, 1.0, r);
  } else {
    a = 1.0 - smoothstep(0.4, 1.0, r);
  }
  a *= vColor.a;
  fragColor = vec4(color, a);
  fragColor.rgb = fragColor.rgb * uVeil.w + uVeil.rgb;
}
)";

// Labels: the distance field's edge kept one screen pixel wide whatever the distance, with a
// contrasting outline so the text reads over grass, water and walls alike.
inline constexpr const char* kTextFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in int vKind;
uniform sampler2D uAtlas;
uniform vec4 uVeil;  // the screen veil: rgb its colour times its alpha, w 1 - alpha
out vec4 fragColor;
void main() {
  float d = texture(uAtlas, vUv).r;
  float w = max(fwidth(d) * 0.7, 0.004);
  float fill = smoothstep(0.5 - w, 0.5 + w, d);
  float outline = smoothstep(0.33 - w, 0.33 + w, d);
  float luminance = dot(vColor.rgb, vec3(0.3, 0.59, 0.11));
  vec3 edge = luminance < 0.35 ? vec3(1.0) : vec3(0.07, 0.07, 0.09);
  vec3 color = mix(edge, vColor.rgb, fill);
  float a = max(fill * vColor.a, outline * 0.8 * vColor.a);
  fragColor = vec4(color, a);
  fragColor.rgb = fragColor.rgb * uVeil.w + uVeil.rgb;
}
)";

}  // namespace tw::gl::shaders
