// The counter's and the seat's latches along the visit: which variant the counter is in,
// whether it is closed, whether the seat is offered, and what walking up to each offers.
#include <functional>
#include <string>

#include "tests/levels/restaurant/Restaurant.h"

using namespace pf;

namespace {

void lastTalk(Restaurant& r) {
    r.standUp();
    r.counter->OnTriggerEnter(*r.player);
    r.press(Key::E);
    for (int i = 0; i < 8 && r.counter->subN != 0; ++i) {
        r.wait(0.5f);
        r.press(Key::Space);
    }
    r.counter->OnTriggerExit(*r.player);
}

}  // namespace

TEST(Latches, AlongTheVisit) {
    struct Stage {
        const char* name;
        std::function<void(Restaurant&)> reach;
        int variant;
        bool counterDone, canSit;
        bool counterPrompts, seatPrompts, doorShown;
    };
    const Stage stages[] = {
        {"level open", [](Restaurant& r) { r.frame(); }, 1, false, false, true, false, false},
        {"greeted",
         [](Restaurant& r) {
             r.atCounter();
             r.press(Key::E);
             r.counter->OnTriggerExit(*r.player);
         },
         1, true, false, false, false, false},
        {"ordered", [](Restaurant& r) { r.order(); }, 1, true, true, false, true, false},
        {"seated", [](Restaurant& r) { r.sitUntilTheFishDies(); }, 1, true, true, false, false,
         false},
        {"stood up", [](Restaurant& r) { r.standUp(); }, 3, false, false, true, false, false},
        {"last talk over", lastTalk, 3, true, false, false, false, true},
    };
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.name);
        Restaurant r;
        s.reach(r);
        EXPECT_EQ(r.counter->SpeackN, s.variant);
        EXPECT_EQ(r.counter->IsDone, s.counterDone);
        EXPECT_EQ(r.counter->PlayerCanSit, s.canSit);
        EXPECT_EQ(r.door->gameObject().activeSelf(), s.doorShown);
        if (!r.playerObject->activeSelf()) continue;  // seated: hidden, walking nowhere
        // Walking up to the counter, then (away from it) to the seat.
        r.counter->OnTriggerExit(*r.player);
        r.counter->OnTriggerEnter(*r.player);
        EXPECT_EQ(r.ui.E->activeSelf(), s.counterPrompts);
        r.counter->OnTriggerExit(*r.player);
        r.seat->OnTriggerExit(*r.player);
        r.seat->OnTriggerEnter(*r.player);
        EXPECT_EQ(r.ui.E->activeSelf(), s.seatPrompts);
        EXPECT_EQ(r.seat->IsClose, s.seatPrompts);
    }
}
