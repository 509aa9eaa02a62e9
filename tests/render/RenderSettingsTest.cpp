#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/FrameStats.h"
#include "engine/render/RenderSettings.h"

namespace pf::render {
namespace {

using AA = PostProcessLayer::Antialiasing;

TEST(ResolvePost, GradingMotionBlurAndOcclusionFollowTheProfileAndThePreset) {
    struct Case {
        const char* what;
        PostProfile profile;
        bool effectsAllowed;
        bool blur, ao, grading;
        float exposure, saturation;
    };
    auto profile = [](bool blur, float blurI, bool ao, float aoI, bool grade, float exposure,
                      float saturation) {
        PostProfile p;
        p.motionBlur = {blur, blurI};
        p.ambientOcclusion = {ao, aoI};
        p.colorGrading = {grade, exposure, 0, saturation};
        return p;
    };
    // Exposure goes in as stops and comes out as a factor: 3 gives 2^3 = 8 and -1 gives 0.5.
    // Saturation goes in as a percentage around zero and comes out as 1 + s / 100, so -100 gives 0
    // and 50 gives 1.5.
    const Case cases[] = {
        {"neutral", profile(false, 0.5f, false, 0.5f, true, 0, 0), true, false, false, true, 1, 1},
        {"both effects on", profile(true, 0.5f, true, 0.8f, true, 0, 0), true, true, true, true, 1,
         1},
        {"the preset forbids them", profile(true, 0.5f, true, 0.8f, true, 0, 0), false, false,
         false, true, 1, 1},
        {"zero intensity is off", profile(true, 0, true, 0, true, 0, 0), true, false, false, true,
         1, 1},
        {"alarm exposure", profile(false, 0, false, 0, true, 3, 0), true, false, false, true, 8, 1},
        {"grey", profile(false, 0, false, 0, true, -1, -100), true, false, false, true, 0.5f, 0},
        {"vivid", profile(false, 0, false, 0, true, 0, 50), true, false, false, true, 1, 1.5f},
        {"grading off is neutral", profile(false, 0, false, 0, false, 5, -100), true, false, false,
         false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RenderSettings q;
        // Both switches take the same value, so a row cannot tell a mix-up between the two apart.
        q.allowAo = q.allowMotionBlur = c.effectsAllowed;
        PostSettings s = ResolvePost(c.profile, AA::TAA, q);
        EXPECT_EQ(s.motionBlur, c.blur);
        EXPECT_EQ(s.ao, c.ao);
        EXPECT_EQ(s.grading, c.grading);
        EXPECT_FLOAT_EQ(s.exposure, c.exposure);
        EXPECT_FLOAT_EQ(s.saturation, c.saturation);
        EXPECT_EQ(s.antialiasing, AA::TAA);
    }
}

TEST(ResolvePost, ContactShadowsOnEveryPresetWhateverTheVolumesSay) {
    PostProfile withAo;
    withAo.ambientOcclusion = {true, 0.8f};
    for (int i = 0; i < QualityPresetCount(); ++i) {
        SCOPED_TRACE(QualityPresetAt(i).name);
        RenderSettings q = SettingsFromPreset(QualityPresetAt(i));
        EXPECT_TRUE(ResolvePost(PostProfile{}, AA::None, q).contactShadows);
        EXPECT_TRUE(ResolvePost(withAo, AA::None, q).contactShadows);
    }
    // Clearing the flag by hand shows that the settings decide here, not the profile.
    RenderSettings none;
    none.contactShadows = false;
    EXPECT_FALSE(ResolvePost(PostProfile{}, AA::None, none).contactShadows);
}

TEST(WhiteBalance, WarmIsRedderColdIsBluerAndBrightnessStays) {
    for (float t : {-100.f, -40.f, 0.f, 35.f, 100.f, 140.f}) {
        SCOPED_TRACE(t);
        Vec3 b = WhiteBalance(t);
        // These are the Rec. 709 luminance weights. They sum to 1, so a tint that keeps brightness
        // must also give 1.
        EXPECT_NEAR(glm::dot(b, Vec3(0.2126f, 0.7152f, 0.0722f)), 1, 1e-5);
        if (t > 0) {
            EXPECT_GT(b.x, b.z);
        } else if (t < 0) {
            EXPECT_LT(b.x, b.z);
        } else {
            EXPECT_NEAR(glm::distance(b, Vec3(1)), 0, 1e-6);
        }
    }
    EXPECT_GT(WhiteBalance(140).x, WhiteBalance(35).x);  // the alarm's pulse warms further
}

TEST(SettingsFromPreset, EveryPresetOfTheTableIsUsableAndTheyRiseInCost) {
    int n = QualityPresetCount();
    ASSERT_GT(n, 1);
    RenderSettings cheapest = SettingsFromPreset(QualityPresetAt(0));
    RenderSettings best = SettingsFromPreset(QualityPresetAt(n - 1));
    // The scale must strictly rise from the first preset to the last, while shadow size and light
    // count may tie.
    EXPECT_LT(cheapest.resolutionScale, best.resolutionScale);
    EXPECT_LE(cheapest.shadowMapSize, best.shadowMapSize);
    EXPECT_LE(cheapest.maxLights, best.maxLights);
    for (int i = 0; i < n; ++i) {
        const QualityPreset& p = QualityPresetAt(i);
        RenderSettings s = SettingsFromPreset(p);
        EXPECT_GT(s.resolutionScale, 0);
        // A preset with shadows off must end with map size 0 even when its table row names a size.
        EXPECT_EQ(s.shadowMapSize > 0, p.shadows && p.shadowMapSize > 0) << p.name;
        EXPECT_EQ(s.allowAo, p.postEffects) << p.name;
        EXPECT_GE(s.maxLights, 1) << p.name;
    }
}

TEST(QualityForDevice, AGpuAffordsHighAPhoneMediumSoftwareLow) {
    struct Case {
        const char* renderer;
        bool gles;
        const char* preset;
    };
    const Case cases[] = {
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false, "High"},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false, "High"},
        {"Mali-G78", true, "Medium"},
        {"WebKit WebGL", true, "Medium"},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", false, "Low"},
        {"LLVMPIPE (LLVM 15.0.6, 256 bits)", true, "Low"},
        {"Google SwiftShader", true, "Low"},
        {"softpipe", false, "Low"},
        {"", false, "Medium"},  // a driver that does not say
    };
    for (const Case& c : cases)
        EXPECT_STREQ(QualityPresetAt(QualityForDevice(c.renderer, c.gles)).name, c.preset)
            << c.renderer;
}

// With 100 samples the p-th percentile is simply the p-th smallest, so 99 gives 0.099 s.
// Percentile 0 falls back to the smallest sample, and an empty set gives 0.
TEST(FrameStats, PercentilesByNearestRank) {
    FrameStats s;
    EXPECT_EQ(s.percentile(50), 0);
    for (int i = 1; i <= 100; ++i) s.add(i / 1000.0);  // 1..100 ms
    EXPECT_DOUBLE_EQ(s.percentile(50), 0.050);
    EXPECT_DOUBLE_EQ(s.percentile(99), 0.099);
    EXPECT_DOUBLE_EQ(s.percentile(100), 0.100);
    EXPECT_DOUBLE_EQ(s.percentile(0), 0.001);
    EXPECT_NE(s.report().find("p99 99.00 ms"), std::string::npos) << s.report();
    EXPECT_NE(s.report().find("100 frames"), std::string::npos);
}

}  // namespace
}  // namespace pf::render
