#include "engine/render/Shaders.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pf::render {

namespace {

// Shapes: unit mesh plus per-instance placement, colour and emission.
const char* kShapeInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aCap;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
uniform mat4 uViewProj;
invariant gl_Position;

mat4 instanceModel() { return mat4(iModel0, iModel1, iModel2, iModel3); }

// Capsule caps stay round: their height follows the object's width, not its height. Cap
// vertices are points of a hemisphere of radius 0.5 on the capsule's 2-unit axis.
vec3 shapeLocal(mat4 m, out vec3 n) {
    vec3 p = aPosition;
    n = aNormal;
    if (aCap != 0.0) {
        float sy = max(length(m[1].xyz), 1e-5);
        float sxz = 0.5 * (length(m[0].xyz) + length(m[2].xyz));
        float k = min(2.0, sxz / sy);
        p.y = aCap * (1.0 - 0.5 * k) + p.y * k;
        n.y = n.y / max(k, 1e-3);
    }
    return p;
}

// Inverse-transpose of a scale-and-rotate matrix without building the inverse.
vec3 worldNormal(mat4 m, vec3 n) {
    vec3 s2 = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));
    return normalize(mat3(m) * (n / max(s2, vec3(1e-10))));
}

vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
)";

const char* kLitVertex = R"(
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmission;
out vec3 vBox;        // the point in metres along the shape's own axes, from the world origin
out vec3 vBoxNormal;  // the normal in the shape's own axes
flat out vec3 vAxisX, vAxisY, vAxisZ;  // the shape's axes in the world, unit length
flat out int vMaterial;
void main() {
    mat4 m = instanceModel();
    vec3 n;
    vec4 world = m * vec4(shapeLocal(m, n), 1.0);
    vWorld = world.xyz;
    vNormal = worldNormal(m, n);
    vColor = vec4(toLinear(iColor.rgb), iColor.a);
    vEmission = toLinear(iEmission.rgb);
    // Detail is laid in metres along the shape's axes, so a stretched box keeps its tile size
    // and boxes side by side continue each other's pattern.
    vAxisX = normalize(m[0].xyz);
    vAxisY = normalize(m[1].xyz);
    vAxisZ = normalize(m[2].xyz);
    vBox = vec3(dot(world.xyz, vAxisX), dot(world.xyz, vAxisY), dot(world.xyz, vAxisZ));
    vBoxNormal = n;
    vMaterial = int(iEmission.w + 0.5);
    gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmission;
in vec3 vBox;
in vec3 vBoxNormal;
flat in vec3 vAxisX, vAxisY, vAxisZ;
flat in int vMaterial;
layout(location = 0) out vec4 fragColor;
layout(location = 1) out vec4 glowColor;  // emitted light only, for the halo

uniform sampler2DArray uDetail;      // a layer per material (Materials.h)
uniform vec4 uMaterialA[14];  // per material: repeats per metre, contrast, bump, shine
uniform float uMaterialGloss[14];

uniform vec3 uEye;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uLightCount;
uniform vec4 uLightPos[8];    // xyz; w: 0 directional, 1 point, 2 spot
uniform vec4 uLightDir[8];    // xyz: where it shines; w: range
uniform vec4 uLightColor[8];  // rgb times intensity
uniform vec4 uLightCone[8];   // x: cos of the outer edge, y: cos of the inner edge
uniform int uShadowLight;      // the light the torch's map shadows
uniform int uLampShadowLight;  // the light the lamp's map shadows
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowViewProj;
uniform vec2 uShadowTexel;
uniform vec2 uShadowOffset;   // normal offset: x per metre from the light, y constant
uniform sampler2DShadow uLampShadowMap;  // the same four for a lamp's map
uniform mat4 uLampShadowViewProj;
uniform vec2 uLampShadowTexel;
uniform vec2 uLampShadowOffset;

// Where this point lands in a shadow map, pushed off its surface by about a texel; z above 1
// when it lies outside the map (nothing shadows it there).
vec3 inShadowMap(mat4 viewProj, vec2 offset, vec3 n, vec3 lightPos, float ndl) {
    float reach = length(lightPos - vWorld) * offset.x + offset.y;
    vec4 s = viewProj * vec4(vWorld + n * reach * (1.5 - ndl), 1.0);
    vec3 p = s.xyz / s.w * 0.5 + 0.5;
    if (s.w <= 0.0 || p.z >= 1.0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0)
        return vec3(0.0, 0.0, 2.0);
    return p;
}

// How square this point faces light i, for pushing it off its surface toward that light.
float facing(vec3 n, int i) {
    vec4 lp = uLightPos[i];
    vec3 l = lp.w < 0.5 ? -uLightDir[i].xyz : normalize(lp.xyz - vWorld);
    return dot(n, l);
}

// The torch's: nine taps, soft enough not to crawl as the beam sways.
float shadowAt(vec3 n, int light) {
    vec3 lightPos = uLightPos[light].xyz;
    vec3 p = inShadowMap(uShadowViewProj, uShadowOffset, n, lightPos, facing(n, light));
    if (p.z > 1.0) return 1.0;
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel * 1.25,
                                            p.z - 0.0005));
    return sum / 9.0;
}

// A lamp's: four taps, its light does not move.
float lampShadowAt(vec3 n, int light) {
    vec3 lightPos = uLightPos[light].xyz;
    vec3 p = inShadowMap(uLampShadowViewProj, uLampShadowOffset, n, lightPos, facing(n, light));
    if (p.z > 1.0) return 1.0;
    float sum = 0.0;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            sum += texture(uLampShadowMap,
                           vec3(p.xy + (vec2(float(x), float(y)) - 0.5) * uLampShadowTexel * 1.5,
                                p.z - 0.0005));
    return sum / 4.0;
}

void main() {
    vec3 n = normalize(vNormal);
    vec4 look = uMaterialA[vMaterial];
    vec3 albedo = vColor.rgb;
    vec3 emission = vEmission;
    float shine = look.w;
    if (vMaterial > 0) {
        // Projected along the shape's axis nearest the normal: a box face gets it undistorted.
        vec3 a = abs(vBoxNormal);
        vec2 uv;
        vec3 t, b;
        if (a.x >= a.y && a.x >= a.z) {
            uv = vBox.zy;
            t = vAxisZ;
            b = vAxisY;
        } else if (a.y >= a.z) {
            uv = vBox.xz;
            t = vAxisX;
            b = vAxisZ;
        } else {
            uv = vBox.xy;
            t = vAxisX;
            b = vAxisY;
        }
        vec4 d = texture(uDetail, vec3(uv * look.x, float(vMaterial)));
        float tone = mix(1.0, d.r * 2.0, look.y);
        albedo *= tone;
        emission *= tone;
        n = normalize(n + (t * (d.g * 2.0 - 1.0) + b * (d.b * 2.0 - 1.0)) * look.z);
        shine *= d.a;
    }
    vec3 toEye = uEye - vWorld;
    float dist = length(toEye);
    vec3 v = toEye / max(dist, 1e-4);
    // Hemispheric ambient: more from above than from the floor, never nothing, so a face
    // turned away from every lamp still reads as a shape.
    vec3 diffuse = uAmbient * mix(0.6, 1.0, n.y * 0.5 + 0.5);
    vec3 specular = vec3(0.0);
    // Each map is read once, before the lights: on software GL a branch costs both its sides,
    // so a lookup inside the loop was paid for every light, shadowed or not.
    float torchLit = 1.0, lampLit = 1.0;
#ifdef TORCH_SHADOW
    torchLit = shadowAt(n, uShadowLight);
#endif
#ifdef LAMP_SHADOW
    lampLit = lampShadowAt(n, uLampShadowLight);
#endif
    for (int i = 0; i < 8; ++i) {
        if (i >= uLightCount) break;
        vec4 lp = uLightPos[i];
        vec4 ld = uLightDir[i];
        vec3 l;
        float atten = 1.0;
        if (lp.w < 0.5) {
            l = -ld.xyz;
        } else {
            vec3 toLight = lp.xyz - vWorld;
            float d = length(toLight);
            l = toLight / max(d, 1e-4);
            float x = d / ld.w;
            float window = clamp(1.0 - x * x * x * x, 0.0, 1.0);
            vec4 cone = uLightCone[i];
            if (cone.z > 0.5) {
                // The torch falls off with the square of distance (a bulb-sized core keeps it
                // finite), scaled so a wall a few metres off looks as it always did.
                atten = window * window * 6.0 / (d * d + 0.09);
            } else {
                atten = window * window / (1.0 + 8.0 * x * x);
            }
            if (lp.w > 1.5) {
                float cd = dot(-l, ld.xyz);
                // Soft rim, brighter core: the look of a hand torch.
                float rim = smoothstep(cone.x, cone.y, cd);
                atten *= rim * rim * (0.65 + 0.35 * smoothstep(cone.y, 1.0, cd));
            }
        }
        float ndl = dot(n, l);
        if (ndl <= 0.0 || atten <= 0.0) continue;
        vec3 c = uLightColor[i].rgb * atten;
        // Exposure for the torch: close up its light rolls off toward a ceiling instead of
        // growing without end, so a door at arm's length keeps its colour.
        if (uLightCone[i].z > 0.5) {
            float e = max(max(c.r, c.g), c.b);
            c *= 1.0 / sqrt(1.0 + (e / 1.7) * (e / 1.7));
        }
        if (i == uShadowLight) c *= torchLit;
        if (i == uLampShadowLight) c *= lampLit;
        diffuse += c * ndl;
        vec3 h = normalize(l + v);
        specular += c * pow(max(dot(n, h), 0.0), uMaterialGloss[vMaterial]) * shine * ndl;
    }
    vec3 lit = albedo * diffuse + specular;
    float f = uFogDensity * dist;
    float fog = exp(-f * f);
    // Screens and lamps carry further through the fog than lit surfaces.
    float glowFog = exp(-0.25 * f * f);
    fragColor = vec4(mix(uFogColor, lit, fog) + emission * glowFog, vColor.a);
    glowColor = vec4(emission * glowFog, vColor.a);
}
)";

// Goes through shapeLocal() like the lit stage, so a capsule has the same outline here as on
// screen. The normal is just the helper's required output and is not used.
const char* kDepthVertex = R"(
void main() {
    mat4 m = instanceModel();
    vec3 n;
    gl_Position = uViewProj * (m * vec4(shapeLocal(m, n), 1.0));
}
)";

// Depth is written from gl_Position by the fixed part of the pipeline, so there is no colour to
// output.
const char* kDepthFragment = R"(
void main() {}
)";

// Contact shadows: a box under a shape; each scene pixel inside it darkens by how close it is
// under the shape's footprint. The result multiplies the scene's colour.
const char* kContactVertex = R"(
flat out vec4 vBlob;    // footprint half-width, half-depth, underside height, reach
flat out vec2 vCentre;  // of the footprint, x and z
void main() {
    mat4 m = instanceModel();
    vBlob = iColor;
    vCentre = m[3].xz;
    gl_Position = uViewProj * (m * vec4(aPosition, 1.0));
}
)";

// Rebuilds the world position of the scene pixel behind the box from its depth, so uTexel must be
// one over the size of the target being drawn. For a point under the footprint, 0.5 below a shape
// with reach 1 and strength 0.6, the fall is 0.5 and the shade 0.3, so the pixel keeps 0.7 of its
// colour. A depth of 1 is empty background. The small negative limit keeps a floor that touches
// the underside from being skipped.
const char* kContactFragment = R"(
flat in vec4 vBlob;
flat in vec2 vCentre;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uDepth;
uniform mat4 uInvViewProj;
uniform vec2 uTexel;
uniform float uStrength;
void main() {
    vec2 uv = gl_FragCoord.xy * uTexel;
    float depth = texture(uDepth, uv).r;
    vec4 w = uInvViewProj * vec4(vec3(uv, depth) * 2.0 - 1.0, 1.0);
    vec3 p = w.xyz / w.w;
    float below = vBlob.z - p.y;
    float reach = vBlob.w;
    // Beside or above the shape, or past its reach: untouched.
    if (depth >= 1.0 || below < -0.01 || below > reach) discard;
    below = max(below, 0.0);
    float soft = 0.04 + 0.5 * below;  // the shadow's edge blurs with the distance down
    vec2 outside = max(abs(p.xz - vCentre) - vBlob.xy, vec2(0.0));
    float edge = 1.0 - smoothstep(0.0, soft, length(outside));
    float fall = 1.0 - below / reach;  // a table top still shades the floor
    float shade = uStrength * edge * fall;
    fragColor = vec4(vec3(1.0 - shade), 1.0);
}
)";

// For this pass the instance colour is the outline's colour and iEmission.w its width in pixels.
// The width travels in alpha divided by 32: 4 pixels are stored as 0.125, and the composite stage
// multiplies by 32 again, so both numbers must change together. The colour is not made linear
// because the composite stage uses it after its own encoding.
const char* kMaskVertex = R"(
out vec4 vMask;
void main() {
    mat4 m = instanceModel();
    vec3 n;
    vMask = vec4(iColor.rgb, iEmission.w / 32.0);
    gl_Position = uViewProj * (m * vec4(shapeLocal(m, n), 1.0));
}
)";

// Alpha is a width here and not an opacity, so blending would spoil it; zero means no marked
// shape.
const char* kMaskFragment = R"(
in vec4 vMask;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vMask; }
)";

// Builds a quad that faces the camera from its right and up vectors. A corner value of 0.5 maps to
// the edge of the disc in the fragment stage, so the absolute size is the particle's diameter. The
// colour is made linear in place, as the shape helpers are not part of this program, and attribute
// slots 0 to 2 mean something else here than for shapes.
const char* kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPosSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform float uFogDensity;
out vec2 vCorner;
out vec4 vColor;
out float vFog;
out float vSoft;
void main() {
    // A negative size marks a soft puff.
    vSoft = iPosSize.w < 0.0 ? 1.0 : 0.0;
    vec3 world = iPosSize.xyz + (uCamRight * aCorner.x + uCamUp * aCorner.y) * abs(iPosSize.w);
    float f = length(uEye - world) * uFogDensity;
    vFog = exp(-f * f);
    vColor = vec4(pow(max(iColor.rgb, vec3(0.0)), vec3(2.2)), iColor.a);
    vCorner = aCorner * 2.0;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Corners of the quad beyond the disc are dropped. In the middle a hard particle has a quarter of
// its alpha and a soft one all of it; at r2 = 0.5 a puff is down to 0.25. Colour is not multiplied
// by alpha here, so the blend function has to do that.
const char* kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
in float vFog;
in float vSoft;
uniform vec3 uAmbient;
layout(location = 0) out vec4 fragColor;
void main() {
    float r2 = dot(vCorner, vCorner);
    if (r2 > 1.0) discard;
    // A bright rim and a faint middle read as a bubble or a mote of dust; a puff of steam is
    // densest in the middle and fades to nothing at its edge, so puffs melt into each other.
    float rim = smoothstep(0.45, 0.95, r2) * (1.0 - smoothstep(0.95, 1.0, r2));
    float puff = (1.0 - r2) * (1.0 - r2);
    float alpha = vColor.a * mix(0.25 + 0.75 * rim, puff, vSoft);
    // Added light, so no sorting: bubbles and dust glint and fade into the fog.
    vec3 c = vColor.rgb * (0.35 + 4.0 * uAmbient);
    fragColor = vec4(c * vFog, alpha);
}
)";

// Makes one oversized triangle from the vertex number alone, without a vertex buffer. Vertices 0,
// 1 and 2 land at (-1, -1), (3, -1) and (-1, 3), which covers the screen with no diagonal seam,
// and vUv runs from 0 to 1 across the visible part.
const char* kFullscreenVertex = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Needs depth alone: positions come from linearDepth() and normals from the screen derivatives of
// those positions. With near 0.1 and far 100, a depth of 0 gives 0.1 and a depth of 1 gives 100.
// Ten samples spiral outward, turned by a per-pixel noise that the composite stage averages away
// over four taps. Subtracting 0.15 keeps nearly flat surfaces clean, and the fade past half the
// radius stops a distant object from shading what is merely beside it on screen. An average of
// 0.25 gives 0.6.
const char* kAoFragment = R"(
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uDepth;
uniform vec2 uTexel;
uniform vec2 uClip;      // near, far
uniform vec2 uTanHalf;   // tan of half the field of view, horizontally and vertically
uniform float uRadius;   // metres

float linearDepth(float d) {
    float z = d * 2.0 - 1.0;
    return 2.0 * uClip.x * uClip.y / (uClip.y + uClip.x - z * (uClip.y - uClip.x));
}
vec3 viewPos(vec2 uv) {
    float d = linearDepth(texture(uDepth, uv).r);
    return vec3((uv * 2.0 - 1.0) * uTanHalf * d, -d);
}

void main() {
    vec3 p = viewPos(vUv);
    if (-p.z > uClip.y * 0.98) {
        fragColor = vec4(1.0);
        return;
    }
    vec3 n = normalize(cross(dFdx(p), dFdy(p)));
    float pixels = uRadius / (-p.z * uTanHalf.y * 2.0) / uTexel.y;
    pixels = clamp(pixels, 3.0, 48.0);
    float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    float occlusion = 0.0;
    for (int i = 0; i < 10; ++i) {
        float a = (float(i) + noise) * 2.3999632;
        float r = pixels * (float(i) + 0.5) / 10.0;
        vec3 s = viewPos(vUv + vec2(cos(a), sin(a)) * r * uTexel);
        vec3 d = s - p;
        float len = length(d);
        float facing = max(dot(n, d / max(len, 1e-4)) - 0.15, 0.0);
        occlusion += facing * (1.0 - smoothstep(uRadius * 0.5, uRadius, len));
    }
    float ao = clamp(1.0 - occlusion / 10.0 * 1.6, 0.0, 1.0);
    fragColor = vec4(ao, ao, ao, 1.0);
}
)";

const char* kCompositeFragment = R"(
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uScene;
uniform sampler2D uDepth;
uniform sampler2D uAo;
uniform sampler2D uMask;
uniform vec2 uTexel;
uniform float uAoIntensity;
uniform float uBlurIntensity;
uniform mat4 uReproject;      // this frame's clip space to the last frame's
uniform int uGradingOn;
uniform float uExposure;      // multiplier
uniform vec3 uBalance;        // white balance from the temperature
uniform float uSaturation;    // 1 = unchanged
uniform float uOutlineWidth;  // widest outline, pixels of this target
uniform sampler2D uGlow;      // blurred halo of emitted light and the torch's beam
uniform float uGlowStrength;

// Straight up to 0.6, then a soft shoulder toward white: dark rooms keep their shadows
// readable (a filmic toe would crush them) while the torch's hot spot rolls off gently.
float shoulder(float x) { return x < 0.6 ? x : 0.6 + 0.4 * (1.0 - exp(-(x - 0.6) / 0.4)); }
// Mostly by the brightest channel, so a face close to the torch keeps its colour instead of
// burning to white; a little per channel, so the very brightest still whiten.
vec3 tonemap(vec3 x) {
    float peak = max(max(x.r, x.g), x.b);
    vec3 kept = peak > 0.0 ? x * (shoulder(peak) / peak) : x;
    vec3 each = vec3(shoulder(x.r), shoulder(x.g), shoulder(x.b));
    return mix(each, kept, 0.75);
}

void main() {
    vec3 c = texture(uScene, vUv).rgb;
#ifdef BLUR
    {
        float d = texture(uDepth, vUv).r;
        vec4 clip = vec4(vUv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
        vec4 prev = uReproject * clip;
        vec2 velocity = (clip.xy - prev.xy / max(prev.w, 1e-5)) * 0.5 * uBlurIntensity;
        float len = length(velocity);
        if (len > 0.04) velocity *= 0.04 / len;
        vec3 sum = c;
        for (int i = 1; i < 8; ++i)
            sum += texture(uScene, vUv - velocity * (float(i) / 7.0 - 0.5)).rgb;
        c = sum / 8.0;
    }
#endif
#ifdef AO
    {
        float ao = 0.0;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                ao += texture(uAo, vUv + (vec2(float(x), float(y)) - 0.5) * uTexel * 2.0).r;
        c *= mix(1.0, ao * 0.25, uAoIntensity);
    }
#endif
    c += texture(uGlow, vUv).rgb * uGlowStrength;
    if (uGradingOn != 0) {
        c *= uExposure * uBalance;
        float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
        c = max(mix(vec3(luma), c, uSaturation), vec3(0.0));
    }
    c = pow(tonemap(c), vec3(1.0 / 2.2));
#ifdef OUTLINE
    if (texture(uMask, vUv).a == 0.0) {
        // Outside a marked shape: take the colour of a marked pixel within its width.
        vec4 found = vec4(0.0);
        for (int i = 0; i < 16; ++i) {
            float a = float(i) * 0.3926991;
            vec2 dir = vec2(cos(a), sin(a));
            for (int j = 1; j <= 4; ++j) {
                float r = uOutlineWidth * float(j) / 4.0;
                vec4 m = texture(uMask, vUv + dir * r * uTexel);
                if (m.a > 0.0 && r <= m.a * 32.0 + 0.5) found = m;
            }
        }
        if (found.a > 0.0) c = found.rgb;
    }
#endif
    fragColor = vec4(c, 1.0);
}
)";

// Finds where this pixel was last frame from its depth and blends that colour in. With neighbours
// between 0.2 and 0.4, a history of 0.9 is cut to 0.4; a current 0.3 and a blend of 0.1 then give
// 0.39. Without valid history, or when the old position was off screen, the current colour passes
// unchanged. The history has to be a different texture from the target, as GL does not allow
// reading what is being drawn.
const char* kTemporalFragment = R"(
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uCurrent;
uniform sampler2D uHistory;
uniform sampler2D uDepth;
uniform mat4 uReproject;
uniform vec2 uTexel;
uniform float uBlend;        // weight of this frame
uniform int uHistoryValid;

void main() {
    vec3 cur = texture(uCurrent, vUv).rgb;
    vec3 lo = cur, hi = cur;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) {
            vec3 s = texture(uCurrent, vUv + vec2(float(x), float(y)) * uTexel).rgb;
            lo = min(lo, s);
            hi = max(hi, s);
        }
    float d = texture(uDepth, vUv).r;
    vec4 prev = uReproject * vec4(vUv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
    vec2 prevUv = prev.xy / max(prev.w, 1e-5) * 0.5 + 0.5;
    if (uHistoryValid == 0 || prevUv.x < 0.0 || prevUv.y < 0.0 || prevUv.x > 1.0 || prevUv.y > 1.0) {
        fragColor = vec4(cur, 1.0);
        return;
    }
    // Clamping the history to this frame's neighbourhood keeps moving edges from ghosting.
    vec3 hist = clamp(texture(uHistory, prevUv).rgb, lo, hi);
    fragColor = vec4(mix(hist, cur, uBlend), 1.0);
}
)";

// Each ray runs from the eye to the scene surface, or as far as the beam's range if that is
// nearer, in 16 steps; a ray of 8 m has steps of 0.5 m. Noise shifts the samples within a step, so
// that too few of them show as grain and not as bands. The sum is scaled by step length, which
// keeps brightness independent of the step count, and by fog density, so there is no beam without
// fog. Points outside the shadow map count as lit, as in the lit stage.
const char* kGlowFragment = R"(
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uEmission;  // the scene's emitted light, full size
uniform vec2 uEmissionTexel;
uniform int uBeamOn;
uniform sampler2D uDepth;
uniform sampler2DShadow uShadowMap;
uniform mat4 uInvViewProj;
uniform mat4 uShadowViewProj;
uniform vec3 uEye;
uniform vec4 uBeamPos;    // xyz; w: range
uniform vec3 uBeamDir;
uniform vec3 uBeamColor;
uniform vec2 uBeamCone;   // cos of the outer and inner edges
uniform float uFogDensity;
uniform float uBeamStrength;

void main() {
    vec3 glow = 0.25 * (texture(uEmission, vUv + vec2(-1.0, -1.0) * uEmissionTexel).rgb +
                        texture(uEmission, vUv + vec2(1.0, -1.0) * uEmissionTexel).rgb +
                        texture(uEmission, vUv + vec2(-1.0, 1.0) * uEmissionTexel).rgb +
                        texture(uEmission, vUv + vec2(1.0, 1.0) * uEmissionTexel).rgb);
    vec3 beam = vec3(0.0);
    if (uBeamOn != 0) {
        // March the view ray through the torch's cone: the fog it lights, less its shadows.
        float d = texture(uDepth, vUv).r;
        vec4 w = uInvViewProj * vec4(vUv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
        vec3 ray = w.xyz / w.w - uEye;
        float len = min(length(ray), uBeamPos.w);
        vec3 dir = normalize(ray);
        float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
        float stepLen = len / 16.0;
        for (int i = 0; i < 16; ++i) {
            float t = (float(i) + noise) * stepLen;
            vec3 p = uEye + dir * t;
            vec3 fromLight = p - uBeamPos.xyz;
            float dl = length(fromLight);
            float cone = smoothstep(uBeamCone.x, uBeamCone.y, dot(fromLight / max(dl, 1e-4), uBeamDir));
            if (cone <= 0.0) continue;
            float x = dl / uBeamPos.w;
            float window = clamp(1.0 - x * x * x * x, 0.0, 1.0);
            // Right at the lens the beam is thin; without this it fogs the whole corner.
            float atten = window * window / (1.0 + 8.0 * x * x) * smoothstep(0.3, 2.0, dl);
            vec4 s = uShadowViewProj * vec4(p, 1.0);
            vec3 q = s.xyz / s.w * 0.5 + 0.5;
            float lit = 1.0;
            if (s.w > 0.0 && q.z < 1.0 && q.x > 0.0 && q.x < 1.0 && q.y > 0.0 && q.y < 1.0)
                lit = texture(uShadowMap, vec3(q.xy, q.z - 0.001));
            float f = uFogDensity * t;
            beam += vec3(cone * atten * lit * exp(-f * f));
        }
        beam *= uBeamColor * (uFogDensity * stepLen * uBeamStrength);
    }
    fragColor = vec4(glow + beam, 1.0);
}
)";

// Blurs along one direction per run, so a round blur takes one run across and one down. The
// weights add up to 1 and keep the brightness. The odd offsets fall between two texels so that one
// read blends both, which needs linear filtering on uImage.
const char* kBlurFragment = R"(
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uImage;
uniform vec2 uStep;  // one texel along the blur, scaled
void main() {
    // Nine Gaussian taps read as five bilinear ones.
    vec3 c = texture(uImage, vUv).rgb * 0.2270270270;
    c += (texture(uImage, vUv + uStep * 1.3846153846).rgb +
          texture(uImage, vUv - uStep * 1.3846153846).rgb) * 0.3162162162;
    c += (texture(uImage, vUv + uStep * 3.2307692308).rgb +
          texture(uImage, vUv - uStep * 3.2307692308).rgb) * 0.0702702703;
    fragColor = vec4(c, 1.0);
}
)";

// FXAA over uImage, whose texel is uTexel.
const char* kFxaaFunction = R"(
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

vec3 fxaa(vec2 uv) {
    vec3 nw = texture(uImage, uv + vec2(-1.0, -1.0) * uTexel).rgb;
    vec3 ne = texture(uImage, uv + vec2(1.0, -1.0) * uTexel).rgb;
    vec3 sw = texture(uImage, uv + vec2(-1.0, 1.0) * uTexel).rgb;
    vec3 se = texture(uImage, uv + vec2(1.0, 1.0) * uTexel).rgb;
    vec3 m = texture(uImage, uv).rgb;
    float lnw = luma(nw), lne = luma(ne), lsw = luma(sw), lse = luma(se), lm = luma(m);
    float lo = min(lm, min(min(lnw, lne), min(lsw, lse)));
    float hi = max(lm, max(max(lnw, lne), max(lsw, lse)));
    vec2 dir = vec2(-((lnw + lne) - (lsw + lse)), (lnw + lsw) - (lne + lse));
    float reduce = max((lnw + lne + lsw + lse) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (texture(uImage, uv + dir * (1.0 / 3.0 - 0.5)).rgb +
                    texture(uImage, uv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uImage, uv - dir * 0.5).rgb +
                               texture(uImage, uv + dir * 0.5).rgb);
    float lb = luma(b);
    return (lb < lo || lb > hi) ? a : b;
}
)";

const char* kImageInputs = R"(
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
uniform sampler2D uImage;
uniform vec2 uTexel;  // of uImage
)";

// The picture smoothed at its own size, before it is scaled to the window.
const char* kFxaaMain = R"(
void main() { fragColor = vec4(fxaa(vUv), 1.0); }
)";

// To the window: scaled (smoothed on the way when the switch is on), with the player's
// brightness when it is not the graded picture's own.
const char* kFinalMain = R"(
uniform float uBrightness;  // the player's: a gamma on the shown image, 1 = as graded

void main() {
#ifdef FXAA
    vec3 c = fxaa(vUv);
#else
    vec3 c = texture(uImage, vUv).rgb;
#endif
#ifdef BRIGHTNESS
    c = pow(max(c, vec3(0.0)), vec3(1.0 / uBrightness));
#endif
    // Half a step of noise hides banding in the dark fog gradients.
    float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    c += (noise - 0.5) / 255.0;
    fragColor = vec4(c, 1.0);
}
)";

// A program's switches: each mix of them is a program of its own (ShaderVariant).
struct Switched {
    const char* shader;
    std::vector<const char*> switches;  // bit 0 first
};
const Switched kSwitched[] = {
    {"lit", {"TORCH_SHADOW", "LAMP_SHADOW"}},
    {"composite", {"BLUR", "AO", "OUTLINE"}},
    {"final", {"FXAA", "BRIGHTNESS"}},
};

const std::vector<const char*>& switchesOf(const std::string& shader) {
    static const std::vector<const char*> none;
    for (const Switched& s : kSwitched)
        if (shader == s.shader) return s.switches;
    return none;
}

std::vector<ShaderSource> build() {
    std::string shape = kShapeInputs;
    const ShaderSource plain[] = {
        {"lit", shape + kLitVertex, kLitFragment},
        {"depth", shape + kDepthVertex, kDepthFragment},
        {"mask", shape + kMaskVertex, kMaskFragment},
        {"contact", shape + kContactVertex, kContactFragment},
        {"particles", kParticleVertex, kParticleFragment},
        {"ao", kFullscreenVertex, kAoFragment},
        {"composite", kFullscreenVertex, kCompositeFragment},
        {"temporal", kFullscreenVertex, kTemporalFragment},
        {"glow", kFullscreenVertex, kGlowFragment},
        {"blur", kFullscreenVertex, kBlurFragment},
        {"fxaa", kFullscreenVertex, std::string(kImageInputs) + kFxaaFunction + kFxaaMain},
        {"final", kFullscreenVertex, std::string(kImageInputs) + kFxaaFunction + kFinalMain},
    };
    std::vector<ShaderSource> all;
    for (const ShaderSource& s : plain) {
        const std::vector<const char*>& switches = switchesOf(s.name);
        for (unsigned mix = 0; mix < (1u << switches.size()); ++mix) {
            ShaderSource v = s;
            v.name = ShaderVariant(s.name.c_str(), mix);
            for (size_t b = 0; b < switches.size(); ++b)
                if (mix & (1u << b))
                    v.fragment = "#define " + std::string(switches[b]) + "\n" + v.fragment;
            all.push_back(std::move(v));
        }
    }
    return all;
}

// Fills log only when compiling fails. GL copies the source text, so it need not outlive the call.
GLuint compileStage(GLenum kind, const std::string& text, std::string& log) {
    GLuint id = gl::createShader(kind);
    const char* src = text.c_str();
    glShaderSource(id, 1, &src, nullptr);
    glCompileShader(id);
    GLint ok = 0;
    glGetShaderiv(id, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zeroed and passed one byte short, so the text is terminated even if the driver writes
        // nothing. A longer log is cut off.
        char buf[4096] = {};
        glGetShaderInfoLog(id, sizeof buf - 1, nullptr, buf);
        log = buf;
        gl::destroyShader(id);
    }
    return id;
}

}  // namespace

// Built on the first call and not changed afterwards, so references into the table stay valid.
const std::vector<ShaderSource>& AllShaders() {
    static const std::vector<ShaderSource> all = build();
    return all;
}

std::string ShaderVariant(const char* shader, unsigned mix) {
    std::string name = shader;
    const std::vector<const char*>& switches = switchesOf(name);
    for (size_t b = 0; b < switches.size(); ++b)
        if (mix & (1u << b)) name += std::string(" ") + switches[b];
    return name;
}

int ShaderSwitchCount(const char* shader) { return int(switchesOf(shader).size()); }

// An unknown name is a mistake in the program, not a condition to recover from, so it stops here
// and callers need no check.
const ShaderSource& FindShader(const char* name) {
    for (const ShaderSource& s : AllShaders())
        if (s.name == name) return s;
    std::fprintf(stderr, "fatal: no shader named %s\n", name);
    std::abort();
}

std::string ShaderHeader(gl::Dialect dialect) {
    if (dialect == gl::Dialect::Es30)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
               "precision highp sampler2D;\nprecision highp sampler2DShadow;\n"
               "precision highp sampler2DArray;\n";
    return "#version 330 core\n";
}

// Returns a program the caller owns, or 0 with the shader's name, the failed step and the driver's
// log in error. On success error is left as it was.
GLuint CompileProgram(const ShaderSource& source, gl::Dialect dialect, std::string& error) {
    std::string header = ShaderHeader(dialect);
    std::string log;
    GLuint vs = compileStage(GL_VERTEX_SHADER, header + source.vertex, log);
    if (!vs) {
        error = "shader \"" + source.name + "\" vertex stage: " + log;
        return 0;
    }
    GLuint fs = compileStage(GL_FRAGMENT_SHADER, header + source.fragment, log);
    if (!fs) {
        // The vertex stage has already compiled and would leak on this way out.
        gl::destroyShader(vs);
        error = "shader \"" + source.name + "\" fragment stage: " + log;
        return 0;
    }
    GLuint program = gl::createProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The linked program no longer needs its stages. They are detached because GL keeps a deleted
    // shader alive while it is attached, and this comes before the status check so that a failed
    // link frees them too.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    gl::destroyShader(vs);
    gl::destroyShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[4096] = {};
        glGetProgramInfoLog(program, sizeof buf - 1, nullptr, buf);
        error = "shader \"" + source.name + "\" link: " + buf;
        gl::destroyProgram(program);
        return 0;
    }
    return program;
}

}  // namespace pf::render
