#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace pf::render {

RenderSettings SettingsFromPreset(const QualityPreset& p) {
    RenderSettings s;
    s.resolutionScale = std::clamp(p.resolutionScale, 0.25f, 2.f);
    s.shadowMapSize = p.shadows ? std::clamp(p.shadowMapSize, 0, 4096) : 0;
    // Half the torch's size: a ceiling lamp's shadows are broad and soft, and the map is
    // drawn every frame on top of the torch's.
    s.lampShadowMapSize = p.lampShadows ? s.shadowMapSize / 2 : 0;
    s.allowAo = s.allowMotionBlur = s.allowBeam = p.postEffects;
    s.maxLights = p.maxLights;
    s.shadowDistance = std::max(1.f, p.shadowDistance);
    return s;
}

int QualityForDevice(const std::string& glRenderer, bool gles) {
    std::string name;
    if (glRenderer.empty()) return 2;  // a driver that does not say: the middle
    for (char c : glRenderer) name += char(std::tolower(static_cast<unsigned char>(c)));
    for (const char* software : {"llvmpipe", "softpipe", "swiftshader", "software", "swrast"})
        if (name.find(software) != std::string::npos) return 1;
    return gles ? 2 : 3;
}

Vec3 LinearColor(const Vec3& srgb) { return glm::pow(glm::max(srgb, Vec3(0)), Vec3(2.2f)); }

Vec3 AmbientWithFloor(const Vec3& a) {
    float luma = glm::dot(glm::max(a, Vec3(0)), Vec3(0.2126f, 0.7152f, 0.0722f));
    if (luma >= kAmbientFloor) return a;
    if (luma <= 1e-6f) return Vec3(0.9f, 0.95f, 1.15f) * kAmbientFloor;
    // Scales all channels alike, which keeps the hue: grey 0.01 is multiplied by 2.5 and lands on
    // 0.025.
    return glm::max(a, Vec3(0)) * (kAmbientFloor / luma);
}

Vec3 WhiteBalance(float temperature) {
    float k = temperature / 100.f;
    Vec3 b(1 + 0.3f * k, 1 + 0.05f * k, 1 - 0.45f * k);
    // Far beyond the normal range a channel turns negative: at 300, blue is 1 - 1.35 = -0.35 and
    // is held at 0.05.
    b = glm::max(b, Vec3(0.05f));
    float luma = glm::dot(b, Vec3(0.2126f, 0.7152f, 0.0722f));
    return b / luma;
}

PostSettings ResolvePost(const PostProfile& profile, PostProcessLayer::Antialiasing mode,
                         const RenderSettings& quality) {
    PostSettings s;
    s.motionBlur =
        profile.motionBlur.enabled && quality.allowMotionBlur && profile.motionBlur.intensity > 0;
    s.motionBlurIntensity = std::clamp(profile.motionBlur.intensity, 0.f, 1.f);
    s.ao = profile.ambientOcclusion.enabled && quality.allowAo &&
           profile.ambientOcclusion.intensity > 0;
    s.aoIntensity = std::clamp(profile.ambientOcclusion.intensity, 0.f, 1.f);
    const auto& g = profile.colorGrading;
    s.grading = g.enabled;
    if (g.enabled) {
        s.exposure = std::exp2(std::clamp(g.postExposure, -16.f, 16.f));
        s.balance = WhiteBalance(g.temperature);
        // -100 gives 0 (grey), +100 gives 2.
        s.saturation = std::max(0.f, 1.f + g.saturation / 100.f);
    }
    // There is no SMAA pass: scenes that ask for it are drawn with FXAA, and say so here.
    s.antialiasing =
        mode == PostProcessLayer::Antialiasing::SMAA ? PostProcessLayer::Antialiasing::FXAA : mode;
    s.beam = quality.allowBeam;
    s.contactShadows = quality.contactShadows;
    return s;
}

}  // namespace pf::render
