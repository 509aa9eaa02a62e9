// Post-processing as a model the renderer applies: effect volumes with profiles, the effect
// layer's anti-aliasing, and quality presets by index.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"

namespace pf {

// The player's brightness, chosen on the calibration card at the first start and kept in the
// preferences: a gamma the final pass puts on the shown image, so the dark rooms read on any
// screen while black stays black and white white.
namespace Brightness {
inline constexpr std::string_view kKey = "Brightness";  // float; absent until the card is done
inline constexpr float kMin = 0.5f, kMax = 2.f, kDefault = 1;
// The player has chosen it (it is stored), or the run is no player's (tests, scripts).
bool Chosen();
// A shown grey (0..1) as the final pass shows it at brightness b.
inline float Apply(float grey, float b) {
    return std::pow(std::max(grey, 0.f), 1 / std::clamp(b, kMin, kMax));
}
}  // namespace Brightness

// What the post effects are set to; a volume holds one, the frame blends them.
struct PostProfile {
    struct MotionBlur {
        bool enabled = false;
        float intensity = 0.5f;  // 0..1
    } motionBlur;
    struct AmbientOcclusion {
        bool enabled = false;
        float intensity = 0.5f;  // 0..4
    } ambientOcclusion;
    struct ColorGrading {
        bool enabled = true;     // false: the colours as lit
        float postExposure = 0;  // stops
        float temperature = 0;   // -100..100
        float saturation = 0;    // -100..100
    } colorGrading;
};

// A profile that applies to the frame, blended in by weight.
class PostProcessVolume : public Component {
  public:
    bool isGlobal = true;  // only global volumes apply
    float weight = 1;      // 0..1 of its profile over those of lower priority
    float priority = 0;    // higher blends in later, over the rest
    PostProfile profile;
    bool enabled = true;  // off: it does not apply
};

// The anti-aliasing the frame is drawn with: the layer on the drawing camera, else one on no
// camera; with neither, FXAA. The cheapest quality presets draw FXAA for any mode but None.
class PostProcessLayer : public Component {
  public:
    enum class Antialiasing : int { None, FXAA, SMAA, TAA };
    Antialiasing antialiasingMode = Antialiasing::FXAA;
    bool enabled = true;  // off: as if it were not there
};

namespace QualitySettings {
int GetQualityLevel();             // index into names()
void SetQualityLevel(int index);   // clamped to the presets; survives scene loads
std::vector<std::string> names();  // preset names in index order
int DeviceDefault();               // the preset this device affords, for a first run
}  // namespace QualitySettings

// The post effect that applies this frame: the global volumes blended by weight and priority.
PostProfile ActivePostProfile();

}  // namespace pf
