// Any bytes as a scene file: the loader either builds a scene or returns one error, and never
// crashes, hangs or leaks. The input is also offered as the prefab "Self" so instances,
// overrides and cycles get exercised.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ClassTable.h"
#include "engine/core/Engine.h"
#include "engine/scene_io/FieldText.h"
#include "engine/scene_io/SceneLoader.h"
#include "platform/registry.h"

namespace {

using namespace pf;

enum class FuzzMood : int { Calm, Scared };

class FuzzProbe : public Behaviour {
  public:
    bool flag = false;
    int count = 0;
    float speed = 1;
    std::string label;
    Vec2 v2{0};
    Vec3 v3{0};
    Vec4 v4{0};
    Color tint;
    Key key = Key::E;
    LayerMask mask;
    FuzzMood mood = FuzzMood::Calm;
    GameObject* target = nullptr;
    Transform* anchor = nullptr;
    FuzzProbe* other = nullptr;
    Event onUse;
    AudioClip* clip = nullptr;
    std::vector<int> numbers;
    std::vector<GameObject*> stops;
    void Use() {}
};

class FuzzNeedy : public Behaviour {
  public:
    GameObject* must = nullptr;
};

class FuzzSolo : public Behaviour {};

PF_REGISTER(FuzzProbe, [](ClassBuilder<FuzzProbe>& c) {
    c.field(PF_MEMBER(FuzzProbe::flag)).field(PF_MEMBER(FuzzProbe::count));
    c.field(PF_MEMBER(FuzzProbe::speed)).range(-10, 10);
    c.field(PF_MEMBER(FuzzProbe::label)).field(PF_MEMBER(FuzzProbe::v2));
    c.field(PF_MEMBER(FuzzProbe::v3))
        .field(PF_MEMBER(FuzzProbe::v4))
        .field(PF_MEMBER(FuzzProbe::tint));
    c.field(PF_MEMBER(FuzzProbe::key)).field(PF_MEMBER(FuzzProbe::mask));
    c.field(PF_MEMBER(FuzzProbe::mood)).enumNames({"Calm", "Scared"});
    c.field(PF_MEMBER(FuzzProbe::target)).optional();
    c.field(PF_MEMBER(FuzzProbe::anchor)).optional();
    c.field(PF_MEMBER(FuzzProbe::other)).optional();
    c.field(PF_MEMBER(FuzzProbe::onUse));
    c.field(PF_MEMBER(FuzzProbe::clip));
    c.field(PF_MEMBER(FuzzProbe::numbers));
    c.field(PF_MEMBER(FuzzProbe::stops)).optional();
    c.step(PF_MEMBER(FuzzProbe::Use));
});
PF_REGISTER(FuzzNeedy, [](ClassBuilder<FuzzNeedy>& c) { c.field(PF_MEMBER(FuzzNeedy::must)); });
PF_REGISTER(FuzzSolo, [](ClassBuilder<FuzzSolo>& c) { c.single(); });

const char* kRig = R"({"prefab": "Rig", "root": {"name": "Rig",
  "components": [{"type": "FuzzProbe", "target": "~/Head"}],
  "children": [{"name": "Head", "components": [{"type": "FuzzSolo"}]}]}})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Engine* engine = new Engine();  // lives for the whole run, like the game's
    (void)engine;
    std::string text(reinterpret_cast<const char*>(data), size);
    SceneLoader loader;
    loader.addPrefab("Rig", kRig);
    loader.addPrefab("Self", text);
    std::string error;
    std::unique_ptr<Scene> scene = loader.loadText(text, "fuzz.json", error);
    if (!scene) {
        if (error.empty()) __builtin_trap();  // a failure must say why
        return 0;
    }
    // Whatever loaded reads back as text.
    for (GameObject* o : scene->objects())
        for (auto& c : o->components())
            for (const FieldInfo& f : c->classInfo()->fields) (void)FieldToText(*c, f);
    return 0;
}
