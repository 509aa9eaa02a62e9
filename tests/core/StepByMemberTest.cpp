// Code schedules a step by its member, so a misspelt step fails to compile; the name it runs
// under is the one the class table gives (the one scene files use).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/registry.h"

using namespace pf;

namespace {

class Lamp : public Behaviour {
  public:
    int lit = 0, flickers = 0;
    void switchOn() { ++lit; }
    void Flicker() { ++flickers; }  // not in the table
};
PF_REGISTER(Lamp, [](ClassBuilder<Lamp>& c) { c.step("TurnOn", &Lamp::switchOn); });

struct LampWorld {
    Engine engine;
    Lamp* lamp = nullptr;
    std::vector<std::string> errors;
    LampWorld() {
        engine.log().setFile(nullptr);
        engine.log().addObserver([this](LogLevel l, std::string_view line) {
            if (l == LogLevel::Error) errors.emplace_back(line);
        });
        auto scene = std::make_unique<Scene>("Room");
        lamp = scene->createObject("Lamp")->AddComponent<Lamp>();
        engine.setScene(std::move(scene));
    }
    void play(int frames) {
        for (int i = 0; i < frames; ++i) engine.step(0.1f);
    }
};

}  // namespace

TEST(StepByMember, RunsUnderTheNameOfItsClassTable) {
    EXPECT_EQ(StepName(&Lamp::switchOn), "TurnOn");
    LampWorld w;
    w.lamp->Invoke(&Lamp::switchOn, 1);
    EXPECT_TRUE(w.lamp->IsInvoking("TurnOn")) << "the same pending call as by name";
    EXPECT_TRUE(w.lamp->IsInvoking(&Lamp::switchOn));
    w.play(9);
    EXPECT_EQ(w.lamp->lit, 0);
    w.play(2);
    EXPECT_EQ(w.lamp->lit, 1);
    EXPECT_FALSE(w.lamp->IsInvoking(&Lamp::switchOn));

    w.lamp->Invoke("TurnOn", 1);
    w.lamp->CancelInvoke(&Lamp::switchOn);
    w.play(20);
    EXPECT_EQ(w.lamp->lit, 1) << "cancelled by member, though scheduled by name";
    EXPECT_TRUE(w.errors.empty());
}

TEST(StepByMember, AMemberMissingFromTheTableIsNamedWhenScheduledAndNeverRuns) {
    LampWorld w;
    w.lamp->Invoke(&Lamp::Flicker, 0.5f);
    ASSERT_FALSE(w.errors.empty());
    EXPECT_EQ(w.errors.front(),
              "a step of Lamp is not in its class table; register it with c.step");
    w.play(10);
    EXPECT_EQ(w.lamp->flickers, 0);
}
