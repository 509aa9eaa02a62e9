// What the renderer reads of post-processing: the blended profile (platform/postfx.h
// ActivePostProfile), the effect layer of the drawing camera, and the quality preset table.
#pragma once

#include "platform/postfx.h"

namespace pf {

// One quality preset; index 0 is the cheapest.
struct QualityPreset {
    const char* name;
    float resolutionScale;  // share of the window's pixels the 3D view is drawn at
    bool shadows;           // lights that ask for shadows cast them
    int shadowMapSize;      // pixels per side of a shadow map
    float shadowDistance;   // metres from the camera that still get shadows
    bool postEffects;       // motion blur and ambient occlusion may run (grading always does)
    bool antiAliasing;      // the effect layer's mode is honoured; otherwise none
    int maxLights;          // lights that light one object, brightest first
    bool lampShadows;       // one lamp that asks for shadows casts them beside the torch
};

int QualityPresetCount();
const QualityPreset& QualityPresetAt(int index);  // clamped to the table
// Of Engine::qualityOverride when a run fixes one, else of Engine::qualityLevel.
const QualityPreset& CurrentQualityPreset();

// The effect layer that applies: on the drawing camera's object (DrawingCamera), else the first
// enabled one on an object without a camera; null when there is none.
const PostProcessLayer* ActivePostLayer();
// The anti-aliasing to draw with: the active layer's mode, FXAA when the scene has no layer,
// and at most FXAA on a preset without full anti-aliasing.
PostProcessLayer::Antialiasing ActiveAntialiasing();

}  // namespace pf
