// An engine component (a collider, an audio source) hears when it joins its object, when the
// object goes inactive or active, when it moves and when it leaves; a script with steps of the
// same names hears nothing, as those steps are the engine's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineComponent.h"
#include "platform/registry.h"

using namespace pf;

namespace {

std::vector<std::string> g_heard;

class Bell : public Component, public EngineComponent {
  private:
    void onAttached() override { g_heard.push_back("bell attached"); }
    void onActivation(bool active) override {
        g_heard.push_back(active ? "bell active" : "bell inactive");
    }
    void onMoved() override { g_heard.push_back("bell moved"); }
    void onDetached() override { g_heard.push_back("bell detached"); }
};
PF_REGISTER(Bell, [](ClassBuilder<Bell>&) {});

// Steps spelt like the engine's, but a script's own: never called by the scene.
class Impostor : public Behaviour {
  public:
    void Awake() override { g_heard.push_back("impostor awake"); }
    void onAttached() { g_heard.push_back("impostor attached"); }
    void onMoved() { g_heard.push_back("impostor moved"); }
    void onDetached() { g_heard.push_back("impostor detached"); }
};
PF_REGISTER(Impostor, [](ClassBuilder<Impostor>&) {});

struct Hall {
    Engine engine;
    GameObject* door = nullptr;
    Hall() {
        engine.log().setFile(nullptr);
        g_heard.clear();
        auto scene = std::make_unique<Scene>("Hall");
        door = scene->createObject("Door");
        door->AddComponent("Impostor");
        door->AddComponent("Bell");
        engine.setScene(std::move(scene));
    }
    std::vector<std::string> heard() {
        std::vector<std::string> out;
        out.swap(g_heard);
        return out;
    }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST(EngineComponent, HearsItsObjectJoinMoveGoInactiveAndLeave) {
    Hall h;
    EXPECT_EQ(h.heard(), (Lines{"bell attached", "impostor awake"}))
        << "every component joins before the first Awake of the object";

    h.door->transform().setLocalPosition({1, 0, 0});
    h.engine.step(0.1f);
    EXPECT_EQ(h.heard(), (Lines{"bell moved"}));
    h.engine.step(0.1f);
    EXPECT_EQ(h.heard(), Lines{}) << "a move is heard once";

    h.door->SetActive(false);
    h.door->SetActive(true);
    EXPECT_EQ(h.heard(), (Lines{"bell inactive", "bell active"}));

    Destroy(h.door);
    h.engine.step(0.1f);
    EXPECT_EQ(h.heard(), (Lines{"bell detached"}));
}

TEST(EngineComponent, OneAddedToAnAwakeObjectJoinsAtOnceAndLeavesWithItsScene) {
    Hall h;
    h.heard();
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->AddComponent("Bell");
    EXPECT_EQ(h.heard(), (Lines{"bell attached"}));
    h.engine.setScene(std::make_unique<Scene>("Yard"));
    EXPECT_EQ(h.heard(), (Lines{"bell detached", "bell detached"}));
}
