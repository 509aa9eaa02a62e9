#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace pf::render {

RenderSettings SettingsForQuality(int level, int levelCount) {
    struct Tier {
        float scale;
        int shadow;
        bool ao, blur;
        int lights;
    };
    // From a phone on battery to a desktop card.
    static constexpr Tier kTiers[] = {
        {0.5f, 0, false, false, 4},  {0.67f, 512, false, true, 4}, {0.8f, 1024, true, true, 6},
        {1.0f, 1024, true, true, 8}, {1.0f, 2048, true, true, 8},
    };
    constexpr int kTierCount = int(std::size(kTiers));
    int tier = kTierCount - 1;
    if (levelCount > 1) {
        float t = float(std::clamp(level, 0, levelCount - 1)) / float(levelCount - 1);
        tier = std::clamp(int(std::lround(t * (kTierCount - 1))), 0, kTierCount - 1);
    }
    const Tier& t = kTiers[tier];
    return {t.scale, t.shadow, t.ao, t.blur, t.lights};
}

Vec3 WhiteBalance(float temperature) {
    float k = temperature / 100.f;
    Vec3 b(1 + 0.3f * k, 1 + 0.05f * k, 1 - 0.45f * k);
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
        s.saturation = std::max(0.f, 1.f + g.saturation / 100.f);
    }
    s.antialiasing = mode;
    return s;
}

}  // namespace pf::render
