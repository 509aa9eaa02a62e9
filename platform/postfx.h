// Post-processing as a model the renderer applies: effect volumes with profiles, the effect
// layer's anti-aliasing, and quality presets by index.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"

namespace pf {

struct PostProfile {
    struct MotionBlur {
        bool enabled = false;
        float intensity = 0.5f;
    } motionBlur;
    struct AmbientOcclusion {
        bool enabled = false;
        float intensity = 0.5f;
    } ambientOcclusion;
    struct ColorGrading {
        bool enabled = true;
        float postExposure = 0;  // stops
        float temperature = 0;   // -100..100
        float saturation = 0;    // -100..100
    } colorGrading;
};

class PostProcessVolume : public Component {
  public:
    bool isGlobal = true;
    float weight = 1;
    float priority = 0;
    PostProfile profile;
    bool enabled = true;
};

class PostProcessLayer : public Component {
  public:
    enum class Antialiasing : int { None, FXAA, SMAA, TAA };
    Antialiasing antialiasingMode = Antialiasing::FXAA;
    bool enabled = true;
};

namespace QualitySettings {
int GetQualityLevel();
void SetQualityLevel(int index);   // survives scene loads
std::vector<std::string> names();  // preset names in index order
int DeviceDefault();               // the preset this device affords, for a first run
}  // namespace QualitySettings

// The post effect that applies this frame: the global volumes blended by weight and priority.
PostProfile ActivePostProfile();

}  // namespace pf
