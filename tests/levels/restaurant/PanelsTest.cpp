// What the restaurant shows on screen as the visit goes: one speaker at a time under the
// subtitle, whoever spoke before; the seat's view drifting to the tank while the player waits
// for the fish; the counter's "come back" highlight going out once it has brought the player
// back. Played on the real scene, triggers handed the player directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputSystem.h"
#include "game/conversation/FishCollider.h"
#include "game/conversation/PlayerWantToExit.h"
#include "game/conversation/SpeakerPanel.h"
#include "game/levels/restaurant/SitDownTrigger.h"
#include "game/levels/restaurant/TableCollider.h"
#include "game/player/FirstPersonController.h"
#include "platform/graphics.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "tests/support/ContentScene.h"

using namespace pf;

namespace {

struct Visit : ContentScene {
    InputSystem* input = nullptr;
    TableCollider* counter = nullptr;
    SitDownTrigger* seat = nullptr;
    PlayerWantToExit* exitRemark = nullptr;
    FishCollider* fish = nullptr;
    Collider* player = nullptr;

    Visit() {
        input = engine.service<InputSystem>();
        input->setScreenSize(1280, 720);
        if (!open("SampleScene.json")) return;
        frames(2);
        Scene& s = engine.scene();
        counter = s.findFirst<TableCollider>();
        seat = s.findFirst<SitDownTrigger>();
        exitRemark = s.findFirst<PlayerWantToExit>();
        fish = s.findFirst<FishCollider>();
        player = s.findByPath("Player")->GetComponent<Collider>();
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(1.f / 60);
    }
    void wait(float seconds) { frames(int(seconds * 60 + 0.5f)); }
    void press(Key key, int heldFrames = 1) {
        input->keyDown(key);
        frames(heldFrames);
        input->keyUp(key);
        frames(1);
    }
    // Past the skip gate, then Space.
    void next() {
        wait(0.5f);
        press(Key::Space);
    }
    GameObject* at(std::string_view path) { return engine.scene().findByPath(path); }

    // The first talk: the greeting, the order, the player's line, "go and sit".
    void order() {
        counter->OnTriggerEnter(*player);
        press(Key::E);
        next();
        counter->HollambyPattySelected();
        frames(1);
        next();
        next();
        counter->OnTriggerExit(*player);
    }
    void sayExitRemark() {
        exitRemark->OnTriggerEnter(*player);
        press(Key::E);
    }
    void closeExitRemark() {
        press(Key::Space);
        exitRemark->OnTriggerExit(*player);
    }

    // The speaker panels on screen now, by name.
    std::vector<std::string> speakersShown() {
        std::vector<std::string> shown;
        for (GameObject* o : engine.scene().objects())
            if (o->GetComponent<SpeakerPanel>() && o->activeInHierarchy()) shown.push_back(o->name);
        return shown;
    }
};

using Names = std::vector<std::string>;
constexpr const char* kFishLine = "Blub! Don't eat here... blub... get out while you still can!";

}  // namespace

TEST(RestaurantPanels, EachSpeakerHasTheSubtitleToItself) {
    struct Case {
        const char* name;
        void (*play)(Visit&);
        Names shown;
        const char* fishLine;  // the fish's label, when it speaks
    };
    const Case cases[] = {
        {"the fish after the front-door remark",
         [](Visit& v) {
             v.sayExitRemark();
             v.closeExitRemark();
             v.fish->OnTriggerEnter(*v.player);
         },
         {"FishTextGB"},
         kFishLine},
        {"the fish while the front-door remark is still up",
         [](Visit& v) {
             v.sayExitRemark();
             v.fish->OnTriggerEnter(*v.player);
         },
         {"FishTextGB"},
         kFishLine},
        {"the front-door remark after the fish",
         [](Visit& v) {
             v.fish->OnTriggerEnter(*v.player);
             v.fish->OnTriggerExit(*v.player);
             v.sayExitRemark();
         },
         {"DorvyTextGB"},
         nullptr},
        {"Dorvane at the counter after the fish",
         [](Visit& v) {
             v.fish->OnTriggerEnter(*v.player);
             v.counter->IsDone = false;  // as the seat re-arms it, for its last talk
             v.counter->SpeackN = 3;
             v.counter->OnTriggerEnter(*v.player);
             v.press(Key::E);
             v.next();
         },
         {"DorvyTextGB"},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Visit v;
        ASSERT_TRUE(v.error.empty()) << v.error;
        v.order();
        ASSERT_TRUE(v.counter->PlayerCanSit);
        c.play(v);
        EXPECT_EQ(v.speakersShown(), c.shown);
        EXPECT_TRUE(v.at("ConversationUI/Subtitle")->activeSelf());
        if (c.fishLine) {
            EXPECT_EQ(v.fish->FishText->text, c.fishLine);
        }
        EXPECT_TRUE(v.problems.empty()) << v.problems.front();
    }
}

TEST(RestaurantPanels, TheReturnHighlightGoesOutOnceTheLastTalkOpens) {
    Visit v;
    ASSERT_TRUE(v.error.empty()) << v.error;
    GameObject* highlight = v.at("Counter/ReturnHighlight");
    v.order();
    EXPECT_FALSE(highlight->activeSelf());

    // Seated until the fish has died: the highlight calls the player back to the counter.
    v.seat->OnTriggerEnter(*v.player);
    v.press(Key::E);
    v.wait(7.5f);
    ASSERT_TRUE(v.seat->FishIsDead);
    EXPECT_TRUE(highlight->activeSelf());
    v.press(Key::Space, 3);
    v.wait(0.5f);
    ASSERT_EQ(v.counter->SpeackN, 3);
    EXPECT_TRUE(highlight->activeSelf()) << "still lit on the way back";

    v.counter->OnTriggerEnter(*v.player);
    v.press(Key::E);
    EXPECT_EQ(v.counter->subN, 1);
    EXPECT_FALSE(highlight->activeSelf()) << "out as the talk opens";
    for (int line = 0; line < 6; ++line) v.next();
    EXPECT_EQ(v.counter->subN, 0);
    EXPECT_TRUE(v.counter->IsDone);
    v.wait(2);
    EXPECT_FALSE(highlight->activeSelf()) << "stays out once the counter has closed";
    EXPECT_TRUE(v.problems.empty()) << v.problems.front();
}

// The seat camera shows 0.13 s after E and the fish dies 7 s after that, as before: the drift
// only turns the view, holding on Tumbrel first and arriving on the tank as the fish dies.
TEST(RestaurantPanels, WhileSeatedTheViewDriftsToTheTankOnTheSeatsOwnTime) {
    Visit v;
    ASSERT_TRUE(v.error.empty()) << v.error;
    v.order();
    GameObject* sitCam = v.at("Seat/SitCam");
    auto* camera = sitCam->GetComponent<Camera>();
    v.seat->OnTriggerEnter(*v.player);
    v.input->keyDown(Key::E);
    v.frames(1);  // E went down: the blink, the seat camera 0.13 s later
    v.input->keyUp(Key::E);
    // Degrees between the middle of the view and the object at `path`.
    auto offCentre = [&](const char* path) {
        Vec3 to =
            glm::normalize(v.at(path)->transform().position() - sitCam->transform().position());
        return glm::degrees(
            std::acos(std::clamp(glm::dot(to, sitCam->transform().forward()), -1.f, 1.f)));
    };
    struct Moment {
        float after;  // seconds since E
        const char* facing;
        float within;  // degrees off the middle of the view
        float fieldOfView;
        bool fishDead;
    };
    const Moment moments[] = {
        {1.0f, "Dining/Tumbrel/Head", 25, 65, false},  // Tumbrel across the table
        {1.9f, "Dining/Tumbrel/Head", 25, 65, false},
        {7.1f, "Tank/Glass", 6, 52, false},  // on the tank, the fish still alive
        {7.2f, "Tank/Glass", 6, 52, true},   // it has died, on its own time
        {9.0f, "Tank/Glass", 6, 52, true},   // and the view stays there
    };
    float t = 1.f / 60;
    for (const Moment& m : moments) {
        SCOPED_TRACE(testing::Message() << m.after << " s");
        v.frames(int((m.after - t) * 60 + 0.5f));
        t = m.after;
        EXPECT_LT(offCentre(m.facing), m.within) << m.facing;
        EXPECT_NEAR(camera->fieldOfView, m.fieldOfView, 0.05f);
        EXPECT_EQ(v.seat->FishIsDead, m.fishDead);
    }
    EXPECT_TRUE(v.problems.empty()) << v.problems.front();
}
