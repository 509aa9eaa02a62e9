// The single gated line that the stove, the bread table and the eating seat say.
#include <string>

#include "engine/core/ClassTable.h"
#include "game/conversation/SkipGate.h"
#include "tests/conversation/Yard.h"

using namespace pf;

namespace {

// Says its line on E while inside, as the stove does, and closes it through the gate.
class Stove : public SkipGate {
  public:
    std::string Text01 = "It is not done yet.";
    GameObject *E = nullptr, *Subtitle = nullptr, *PlayerTextGB = nullptr;
    Text* PlayerText = nullptr;
    bool IsInside = true, IsDone = false;
    int closes = 0;

    void Update() override {
        if (Input::GetKeyDown(Key::E) && IsInside)
            showGatedLine(PlayerTextGB, PlayerText, Text01, Subtitle, E);
        if (closeGatedLine(Subtitle)) {
            ++closes;
            IsDone = true;
            IsInside = false;
        }
    }
};

}  // namespace

PF_REGISTER(Stove, [](ClassBuilder<Stove>& c) { SkipGate::describeGate(c); });

TEST(GatedLine, ClosesOnSpaceOrSkipOnlyOnceTheGateIsOpen) {
    struct Case {
        const char* name;
        float after;  // seconds after the line
        bool skipControl;
        bool closes;
    };
    const Case cases[] = {
        {"Space at 0.2 s", 0.2f, false, false},
        {"Space at 0.5 s", 0.5f, false, true},
        {"skip control at 0.2 s is dropped", 0.2f, true, false},
        {"skip control at 0.5 s", 0.5f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Yard yard;
        auto* stove = yard.script<Stove>("Stove");
        yard.frame();
        yard.ui.E->SetActive(true);
        yard.press(Key::E);
        EXPECT_EQ(yard.shown(), "player: It is not done yet.");
        EXPECT_FALSE(yard.ui.E->activeSelf());
        EXPECT_EQ(FirstPersonController::SpeedM, 0);
        yard.wait(c.after - kDt);
        if (c.skipControl) {
            stove->CallStep("skipit");
            yard.frame();
        } else {
            yard.press(Key::Space);
        }
        yard.wait(0.5f);  // a dropped request stays dropped after the gate opens
        EXPECT_EQ(stove->closes, c.closes ? 1 : 0);
        EXPECT_EQ(yard.shown().empty(), c.closes);
        EXPECT_EQ(FirstPersonController::SpeedM, c.closes ? 1.f : 0.f);
        EXPECT_EQ(stove->youCanSkip, !c.closes);
    }
}

TEST(GatedLine, RegistersTheGateSteps) {
    const ClassInfo* info = Registry::find("Stove");
    ASSERT_NE(info, nullptr);
    for (const char* step : {"YouCanSkip", "YouCanNotSkip", "skipit"})
        EXPECT_NE(info->step(step), nullptr) << step;
}
