// What a quality preset affords the renderer, and this frame's post effects resolved from the
// effect volumes, the camera's effect layer and that preset.
#pragma once

#include <string>

#include "engine/postfx/PostFx.h"
#include "platform/types.h"

namespace pf::render {

struct RenderSettings {
    float resolutionScale = 1;  // of the window, for the 3D scene (widgets stay sharp)
    int shadowMapSize = 1024;   // 0: no shadows
    int lampShadowMapSize = 0;  // a flagged lamp's map beside the torch's; 0: none
    bool allowAo = true;        // ambient occlusion when a volume asks for it
    bool allowMotionBlur = true;
    bool allowBeam = true;       // the torch's beam lights the fog
    bool contactShadows = true;  // shapes darken what they stand on and touch (every preset)
    int maxLights = 8;
    float shadowDistance = 40;  // metres of shadow from the camera
};

// What the preset of the quality table allows.
RenderSettings SettingsFromPreset(const QualityPreset& preset);

// The preset a first run starts on, from the GL driver's renderer name: a desktop GPU affords
// High, a phone's or a browser's GL (GLES) Medium, and a software rasteriser Low; a driver
// that gives no name Medium.
int QualityForDevice(const std::string& glRenderer, bool gles);

struct PostSettings {
    bool motionBlur = false;
    float motionBlurIntensity = 0;
    bool ao = false;
    float aoIntensity = 0;
    bool grading = true;
    float exposure = 1;    // multiplier: 2 to the post exposure in stops
    Vec3 balance{1};       // white balance from the temperature, luminance kept
    float saturation = 1;  // 0 grey, 1 unchanged, 2 doubled
    float brightness = 1;  // the player's calibration (Brightness::kKey), as Brightness::Apply
    bool beam = false;     // the shadowed spot light's beam shows in the fog
    bool contactShadows = false;  // the short-reach occlusion that grounds tables and stools
    // As drawn: None, FXAA or TAA (a layer's "SMAA" is drawn as FXAA).
    PostProcessLayer::Antialiasing antialiasing = PostProcessLayer::Antialiasing::FXAA;
};

PostSettings ResolvePost(const PostProfile& profile, PostProcessLayer::Antialiasing mode,
                         const RenderSettings& quality);

// How dark contact shadows get right under a shape (0 none, 1 black).
constexpr float kContactStrength = 0.7f;

// An sRGB colour as linear light (the shaders light in linear); negatives count as black.
Vec3 LinearColor(const Vec3& srgb);

// The scene's ambient light (linear) raised to a floor of luminance, hue kept: a face turned
// away from every lamp stays a dark shape, never a hole. Black ambient becomes a cold grey.
Vec3 AmbientWithFloor(const Vec3& linearAmbient);
constexpr float kAmbientFloor = 0.025f;  // linear luminance

// The white balance multiplier for a temperature (-100 cold .. 100 warm; beyond is allowed).
Vec3 WhiteBalance(float temperature);

}  // namespace pf::render
