#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ClassTable.h"
#include "engine/core/Engine.h"
#include "engine/postfx/PostFx.h"
#include "platform/graphics.h"
#include "platform/registry.h"

using namespace pf;

namespace {
// The engine owns the scene and the scene pointer only watches it, so it must not be used once
// setScene has put another scene in place.
struct Stage {
    Engine engine;
    Scene* scene = nullptr;
    Stage() {
        auto s = std::make_unique<Scene>("Fx");
        // Taken before the move, because s is null afterwards.
        scene = s.get();
        engine.setScene(std::move(s));
    }
    // Colour grading is switched off here, so a volume takes part in grading only when a test asks
    // for it.
    PostProcessVolume* volume(float priority, float weight) {
        GameObject* o = scene->createObject("Volume");
        auto* v = o->AddComponent<PostProcessVolume>();
        v->priority = priority;
        v->weight = weight;
        v->profile.colorGrading.enabled = false;
        return v;
    }
};
}  // namespace

TEST(PostFx, GlobalVolumesBlendByPriorityAndWeight) {
    struct Vol {
        float priority, weight;
        bool blur;
        float blurIntensity;
        bool grading;
        float exposure;
        // Both default to true and come last, so a case names them only to switch them off: a
        // seventh value sets global, an eighth sets enabled.
        bool global = true, enabled = true;
    };
    struct Case {
        const char* name;
        std::vector<Vol> vols;
        bool blur;
        float blurIntensity;
        bool grading;
        float exposure;
    };
    // The expected numbers start from zero and move towards each volume by its weight, lowest
    // priority first. With 0.8 and exposure 2 at priority 0, then 0.2 and 4 at half weight, blur
    // is 0.8 + (0.2 - 0.8) * 0.5 = 0.5 and exposure is 2 + (4 - 2) * 0.5 = 3. An effect that a
    // volume leaves off is skipped, not pulled to zero.
    const std::vector<Case> cases = {
        {"nothing", {}, false, 0, false, 0},
        {"one full volume", {{0, 1, true, 0.8f, true, 2}}, true, 0.8f, true, 2},
        {"half weight pulls from neutral", {{0, 0.5f, true, 0.8f, true, 2}}, true, 0.4f, true, 1},
        {"higher priority wins at full weight, whatever the order",
         {{5, 1, true, 0.2f, true, 4}, {0, 1, true, 0.8f, true, 2}},
         true,
         0.2f,
         true,
         4},
        {"higher priority at half weight blends over the lower",
         {{1, 0.5f, true, 0.2f, true, 4}, {0, 1, true, 0.8f, true, 2}},
         true,
         0.5f,
         true,
         3},
        {"an effect left off takes no part",
         {{1, 1, false, 0, false, 0}, {0, 1, true, 0.6f, true, 3}},
         true,
         0.6f,
         true,
         3},
        {"equal priority: the later one blends last",
         {{0, 1, true, 0.2f, false, 0}, {0, 1, true, 0.6f, false, 0}},
         true,
         0.6f,
         false,
         0},
        {"local, disabled and weightless volumes are ignored",
         {{9, 1, true, 1, true, 9, false},
          {9, 1, true, 1, true, 9, true, false},
          {9, 0, true, 1, true, 9},
          {0, 1, true, 0.3f, false, 0}},
         true,
         0.3f,
         false,
         0},
    };
    for (const Case& c : cases) {
        Stage s;
        for (const Vol& v : c.vols) {
            // Volumes are created in the order listed, which is what "the later one" means in the
            // equal priority case.
            PostProcessVolume* p = s.volume(v.priority, v.weight);
            p->isGlobal = v.global;
            p->enabled = v.enabled;
            p->profile.motionBlur = {v.blur, v.blurIntensity};
            p->profile.colorGrading.enabled = v.grading;
            p->profile.colorGrading.postExposure = v.exposure;
        }
        PostProfile got = ActivePostProfile();
        EXPECT_EQ(got.motionBlur.enabled, c.blur) << c.name;
        EXPECT_NEAR(got.motionBlur.intensity, c.blurIntensity, 1e-5) << c.name;
        EXPECT_EQ(got.colorGrading.enabled, c.grading) << c.name;
        EXPECT_NEAR(got.colorGrading.postExposure, c.exposure, 1e-5) << c.name;
        // No case touches ambient occlusion, so blending the other effects must not switch it on.
        EXPECT_FALSE(got.ambientOcclusion.enabled) << c.name;
    }
}

TEST(PostFx, AVolumeLeavesWithItsObject) {
    Stage s;
    PostProcessVolume* v = s.volume(0, 1);
    v->profile.ambientOcclusion = {true, 1.5f};
    EXPECT_TRUE(ActivePostProfile().ambientOcclusion.enabled);
    v->gameObject().SetActive(false);
    EXPECT_FALSE(ActivePostProfile().ambientOcclusion.enabled);
    // Switched on again first, so that the last check tests destruction and not the inactive
    // state.
    v->gameObject().SetActive(true);
    Destroy(&v->gameObject());
    // The lookup is asked again only after a step, by which time the destroyed object must be
    // gone.
    s.engine.step(0.1f);
    EXPECT_FALSE(ActivePostProfile().ambientOcclusion.enabled);
}

// The registry offers the nested profile under flat names: "motionBlur" is the effect's enabled
// flag and "ambientOcclusionIntensity" its strength. Values are written through raw addresses, so
// each cast must match the field's real type.
TEST(PostFx, ProfileValuesAreSceneFields) {
    Stage s;
    PostProcessVolume* v = s.volume(0, 1);
    const ClassInfo* info = Registry::find("PostProcessVolume");
    ASSERT_NE(info, nullptr);
    *static_cast<bool*>(info->field("motionBlur")->address(v)) = true;
    *static_cast<float*>(info->field("temperature")->address(v)) = 140;
    *static_cast<float*>(info->field("ambientOcclusionIntensity")->address(v)) = 2;
    EXPECT_TRUE(v->profile.motionBlur.enabled);
    EXPECT_EQ(v->profile.colorGrading.temperature, 140);
    EXPECT_EQ(v->profile.ambientOcclusion.intensity, 2);
    for (const char* f : {"isGlobal", "weight", "priority", "enabled", "motionBlurIntensity",
                          "ambientOcclusion", "colorGrading", "postExposure", "saturation"})
        EXPECT_NE(info->field(f), nullptr) << f;
    const FieldInfo* aa = Registry::find("PostProcessLayer")->field("antialiasingMode");
    ASSERT_NE(aa, nullptr);
    // The comparison covers order as well as spelling, so moving a mode within the list fails
    // here.
    EXPECT_EQ(aa->enumNames, (std::vector<std::string>{"None", "FXAA", "SMAA", "TAA"}));
}

TEST(PostFx, LayerOfTheDrawingCameraAndQualityGate) {
    Stage s;
    EXPECT_EQ(ActivePostLayer(), nullptr);
    EXPECT_EQ(ActiveAntialiasing(), PostProcessLayer::Antialiasing::FXAA);
    // This layer has no camera beside it. It was made first, yet the layer on the camera's object
    // must win while that object is active.
    GameObject* loose = s.scene->createObject("Loose");
    auto* looseLayer = loose->AddComponent<PostProcessLayer>();
    looseLayer->antialiasingMode = PostProcessLayer::Antialiasing::FXAA;
    GameObject* eye = s.scene->createObject("Eye");
    eye->AddComponent<Camera>()->depth = 2;
    auto* eyeLayer = eye->AddComponent<PostProcessLayer>();
    eyeLayer->antialiasingMode = PostProcessLayer::Antialiasing::TAA;
    EXPECT_EQ(ActivePostLayer(), eyeLayer);
    QualitySettings::SetQualityLevel(3);
    EXPECT_EQ(ActiveAntialiasing(), PostProcessLayer::Antialiasing::TAA);
    QualitySettings::SetQualityLevel(0);  // the cheapest preset keeps only the FXAA pass
    EXPECT_EQ(ActiveAntialiasing(), PostProcessLayer::Antialiasing::FXAA);
    eyeLayer->antialiasingMode = PostProcessLayer::Antialiasing::None;
    // The cheapest preset lowers TAA to FXAA but must not switch antialiasing on for a layer that
    // asks for none.
    EXPECT_EQ(ActiveAntialiasing(), PostProcessLayer::Antialiasing::None);
    eye->SetActive(false);
    // With the camera's object inactive, the lookup falls back to the layer without a camera
    // instead of returning null.
    EXPECT_EQ(ActivePostLayer(), looseLayer);
}

TEST(PostFx, QualityPresetsByIndexSurviveALoad) {
    Stage s;
    std::vector<std::string> names = QualitySettings::names();
    EXPECT_EQ(names, (std::vector<std::string>{"Very Low", "Low", "Medium", "High", "Very High",
                                               "Ultra"}));
    ASSERT_EQ(QualityPresetCount(), int(names.size()));
    struct Case {
        int set, want;
    };
    // Six presets give levels 0 to 5, so 99 is clamped to 5 and -3 to 0. The row with 4 must stay
    // last, because the check after the scene change expects that level.
    for (Case c : std::vector<Case>{{2, 2}, {5, 5}, {99, 5}, {-3, 0}, {4, 4}}) {
        QualitySettings::SetQualityLevel(c.set);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.want) << c.set;
        EXPECT_EQ(CurrentQualityPreset().name, names[size_t(c.want)]);
    }
    s.engine.setScene(std::make_unique<Scene>("Next"));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);
    // Cheaper presets never ask for more than dearer ones.
    for (int i = 1; i < QualityPresetCount(); ++i) {
        // Comparing neighbours is enough to order the whole list, and equal values are allowed.
        EXPECT_GE(QualityPresetAt(i).resolutionScale, QualityPresetAt(i - 1).resolutionScale);
        EXPECT_GE(QualityPresetAt(i).shadowMapSize, QualityPresetAt(i - 1).shadowMapSize);
        EXPECT_GE(QualityPresetAt(i).maxLights, QualityPresetAt(i - 1).maxLights);
    }
}
