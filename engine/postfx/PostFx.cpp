#include "engine/postfx/PostFx.h"

#include <algorithm>
#include <vector>

#include "engine/core/DrawingCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineComponent.h"
#include "engine/core/ProcessState.h"
#include "platform/graphics.h"
#include "platform/registry.h"

namespace pf {

namespace {

const QualityPreset kPresets[] = {
    {"Very Low", 0.5f, false, 0, 0, false, false, 2, false},
    {"Low", 0.67f, false, 512, 15, false, true, 4, false},
    {"Medium", 0.8f, true, 1024, 25, true, true, 4, false},
    {"High", 1.0f, true, 2048, 40, true, true, 6, true},
    {"Very High", 1.0f, true, 2048, 60, true, true, 8, true},
    {"Ultra", 1.0f, true, 4096, 80, true, true, 8, true},
};
constexpr int kPresetCount = int(sizeof(kPresets) / sizeof(kPresets[0]));

// Volumes and layers of the loaded scene, in the order they joined.
std::vector<PostProcessVolume*>& volumes() {
    static std::vector<PostProcessVolume*> v;
    return v;
}
std::vector<PostProcessLayer*>& layers() {
    static std::vector<PostProcessLayer*> v;
    return v;
}
PF_PROCESS_RESET([] {
    volumes().clear();
    layers().clear();
});

template <class T>
void leave(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

class PostProcessVolumeImpl : public PostProcessVolume, public EngineComponent {
    void onAttached() override { volumes().push_back(this); }
    void onDetached() override { leave<PostProcessVolume>(volumes(), this); }
};

class PostProcessLayerImpl : public PostProcessLayer, public EngineComponent {
    void onAttached() override { layers().push_back(this); }
    void onDetached() override { leave<PostProcessLayer>(layers(), this); }
};

bool applies(const PostProcessVolume& v) {
    return v.alive() && v.enabled && v.isGlobal && v.weight > 0 &&
           v.gameObject().activeInHierarchy();
}

}  // namespace

int QualityPresetCount() { return kPresetCount; }

const QualityPreset& QualityPresetAt(int index) {
    return kPresets[std::clamp(index, 0, kPresetCount - 1)];
}

const QualityPreset& CurrentQualityPreset() {
    const Engine& e = Engine::current();
    return QualityPresetAt(e.qualityOverride >= 0 ? e.qualityOverride : e.qualityLevel);
}

namespace QualitySettings {
int GetQualityLevel() { return Engine::current().qualityLevel; }
void SetQualityLevel(int index) {
    Engine::current().qualityLevel = std::clamp(index, 0, kPresetCount - 1);
}
int DeviceDefault() { return std::clamp(Engine::current().deviceQuality, 0, kPresetCount - 1); }
std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const QualityPreset& p : kPresets) out.emplace_back(p.name);
    return out;
}
}  // namespace QualitySettings

// Volumes blend from a neutral profile in rising priority (ties in scene order), each by its
// weight. An effect a volume leaves off does not take part: it neither switches the effect off
// nor pulls its values, so a volume only speaks for the effects it turns on.
PostProfile ActivePostProfile() {
    PostProfile out;
    out.motionBlur = {false, 0};
    out.ambientOcclusion = {false, 0};
    out.colorGrading = {false, 0, 0, 0};
    float done = -1e30f;  // priorities already blended
    size_t doneUpTo = 0;  // and, at priority `done`, volumes up to this index
    for (;;) {
        // The next volume by (priority, join order), without sorting into a new list.
        const PostProcessVolume* next = nullptr;
        size_t nextIndex = 0;
        const auto& list = volumes();
        for (size_t i = 0; i < list.size(); ++i) {
            const PostProcessVolume* v = list[i];
            if (!applies(*v)) continue;
            bool after = v->priority > done || (v->priority == done && i >= doneUpTo);
            if (!after) continue;
            if (!next || v->priority < next->priority) next = v, nextIndex = i;
        }
        if (!next) break;
        done = next->priority;
        doneUpTo = nextIndex + 1;
        float w = Clamp(next->weight, 0, 1);
        const PostProfile& p = next->profile;
        if (p.motionBlur.enabled) {
            out.motionBlur.enabled = true;
            out.motionBlur.intensity = Lerp(out.motionBlur.intensity, p.motionBlur.intensity, w);
        }
        if (p.ambientOcclusion.enabled) {
            out.ambientOcclusion.enabled = true;
            out.ambientOcclusion.intensity =
                Lerp(out.ambientOcclusion.intensity, p.ambientOcclusion.intensity, w);
        }
        if (p.colorGrading.enabled) {
            auto& g = out.colorGrading;
            g.enabled = true;
            g.postExposure = g.postExposure + (p.colorGrading.postExposure - g.postExposure) * w;
            g.temperature = g.temperature + (p.colorGrading.temperature - g.temperature) * w;
            g.saturation = g.saturation + (p.colorGrading.saturation - g.saturation) * w;
        }
    }
    return out;
}

const PostProcessLayer* ActivePostLayer() {
    Engine* engine = Engine::currentOrNull();
    const Camera* drawing = engine ? DrawingCamera(engine->scene()) : nullptr;
    const PostProcessLayer* loose = nullptr;
    for (const PostProcessLayer* l : layers()) {
        if (!l->alive() || !l->enabled || !l->gameObject().activeInHierarchy()) continue;
        const Camera* cam = l->gameObject().GetComponent<Camera>();
        if (drawing && cam == drawing) return l;
        // A layer on a camera that does not draw never applies; one on no camera is a
        // scene-wide default.
        if (!loose && !cam) loose = l;
    }
    return loose;
}

PostProcessLayer::Antialiasing ActiveAntialiasing() {
    using AA = PostProcessLayer::Antialiasing;
    const PostProcessLayer* l = ActivePostLayer();
    // No layer in the scene: edges still should not stair, and FXAA costs one pass.
    AA mode = l ? l->antialiasingMode : AA::FXAA;
    // The cheapest presets keep only that one pass; a layer that turns it off is obeyed.
    if (!CurrentQualityPreset().antiAliasing && mode != AA::None) return AA::FXAA;
    return mode;
}

PF_REGISTER_AS(
    PostProcessVolumeImpl, "PostProcessVolume", [](ClassBuilder<PostProcessVolumeImpl>& c) {
        using V = PostProcessVolumeImpl;
        c.implements<PostProcessVolume>();
        c.field(PF_MEMBER(PostProcessVolume::isGlobal));
        c.field(PF_MEMBER(PostProcessVolume::weight)).range(0, 1);
        c.field(PF_MEMBER(PostProcessVolume::priority));
        c.field(PF_MEMBER(PostProcessVolume::enabled));
        c.group("Motion Blur");
        c.fieldAt<bool>("motionBlur", [](V& v) { return &v.profile.motionBlur.enabled; });
        c.fieldAt<float>("motionBlurIntensity", [](V& v) {
             return &v.profile.motionBlur.intensity;
         }).range(0, 1);
        c.group("Ambient Occlusion");
        c.fieldAt<bool>("ambientOcclusion",
                        [](V& v) { return &v.profile.ambientOcclusion.enabled; });
        c.fieldAt<float>("ambientOcclusionIntensity", [](V& v) {
             return &v.profile.ambientOcclusion.intensity;
         }).range(0, 4);
        c.group("Color Grading");
        c.fieldAt<bool>("colorGrading", [](V& v) { return &v.profile.colorGrading.enabled; });
        c.fieldAt<float>("postExposure", [](V& v) { return &v.profile.colorGrading.postExposure; });
        c.fieldAt<float>("temperature", [](V& v) { return &v.profile.colorGrading.temperature; });
        c.fieldAt<float>("saturation", [](V& v) { return &v.profile.colorGrading.saturation; });
    });

PF_REGISTER_AS(PostProcessLayerImpl, "PostProcessLayer", [](ClassBuilder<PostProcessLayerImpl>& c) {
    c.implements<PostProcessLayer>();
    c.field(PF_MEMBER(PostProcessLayer::antialiasingMode))
        .enumNames({"None", "FXAA", "SMAA", "TAA"});
    c.field(PF_MEMBER(PostProcessLayer::enabled));
});

}  // namespace pf
