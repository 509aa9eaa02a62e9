// The on-screen eating control: a finger held on it is E held; lifting it ends the hold; it
// shows and acts only while the player sits with the burger uneaten.
#include <string_view>

#include "game/levels/warehouse/HoldToEat.h"
#include "game/player/Accessibility.h"
#include "tests/levels/level3/Level3.h"

using namespace pf;

namespace {
// 100 x 100 reference pixels in the middle of the screen.
constexpr std::string_view kEatControl = R"(
  { "name": "Controls", "components": [ { "type": "Canvas" } ],
    "children": [
      { "name": "EatControl",
        "components": [
          { "type": "RectTransform" },
          { "type": "HoldToEat", "_SitDownTriggerLevel3": "Seat",
            "Area": "Controls/EatControl", "Face": "Controls/EatControl/Face" } ],
        "children": [ { "name": "Face", "active": false } ] } ] })";

struct WithControl : Level3 {
    HoldToEat* control = nullptr;
    GameObject* face = nullptr;
    WithControl() : Level3(kEatControl) {
        control = at<HoldToEat>("Controls/EatControl");
        face = at("Controls/EatControl/Face");
        input->setScreenSize(1280, 720);
    }
    // A finger at (x, y) pixels held for `frames` frames, then lifted.
    void finger(Vec2 at, int frames) {
        input->pointerMove(at);
        input->pointerDown(0);
        frame(frames);
        input->pointerUp(0);
        frame();
    }
};
}  // namespace

TEST(HoldToEat, AFingerHeldOnItEatsAsEHeldDoes) {
    struct Case {
        const char* how;
        bool seated;
        Vec2 at;
        int frames;
        bool started, eaten;
    };
    const Case cases[] = {
        {"on it, long", true, {640, 360}, 120, true, true},
        {"on it, short", true, {640, 360}, 40, true, false},
        {"beside it", true, {40, 40}, 120, false, false},
        {"not seated", false, {640, 360}, 120, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        WithControl w;
        if (c.seated) {
            w.seated();
        } else {
            w.cook();
            w.talkThrough();
        }
        w.frame();
        EXPECT_EQ(w.face->activeSelf(), c.seated);
        int ups = w.count("SppamingUP?");  // the release of the E that sat him down
        w.finger(c.at, c.frames);
        EXPECT_EQ(w.count("SppamingHold?"), c.started ? 1 : 0);
        EXPECT_EQ(w.seat->Eated, c.eaten);
        // A hold lifted early puts the burger back and the count to 0.
        EXPECT_EQ(w.count("SppamingUP?") - ups, c.started && !c.eaten ? 1 : 0);
        EXPECT_EQ(w.seat->EatingTime == 0, !c.eaten);
        EXPECT_EQ(w.face->activeSelf(), c.seated && !c.eaten);
    }
}

TEST(HoldToEat, WithPressToEatATapStartsTheMealAndTheNextStopsIt) {
    struct Case {
        const char* how;
        bool secondTap;
        bool eaten;
    };
    const Case cases[] = {{"one tap", false, true}, {"a second tap", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        WithControl w;
        Accessibility::pressToEat = true;
        w.seated();
        w.frame();
        w.finger({640, 360}, 1);
        EXPECT_EQ(w.count("SppamingHold?"), 1);
        if (c.secondTap) w.finger({640, 360}, 1);
        w.frame(120);
        EXPECT_EQ(w.seat->Eated, c.eaten);
        EXPECT_EQ(w.face->activeSelf(), !c.eaten);
    }
}
