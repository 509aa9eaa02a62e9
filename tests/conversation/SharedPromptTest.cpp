// The one prompt the story's zones share: up while a zone the player stands in would answer E,
// whatever left a trigger or hid it meanwhile, and worded by the zone he came to last.
#include <string>

#include "game/conversation/Remark.h"
#include "game/player/InputHint.h"
#include "tests/conversation/Yard.h"

using namespace pf;

namespace {

struct TwoZones : Yard {
    Remark *a = nullptr, *b = nullptr;
    TwoZones() {
        a = script<Remark>("BloodOnDoor", "Door");
        a->Text01 = "Is that blood on the door?";
        a->promptAction = "Look";
        b = script<Remark>("WhyIsThereBlood", "Floor");
        b->promptAction = "Read";
        frame();
    }
    std::string word() const {
        auto* hint = ui.E->GetComponent<InputHint>();
        return hint ? hint->action : "(no words)";
    }
};

}  // namespace

TEST(SharedPrompt, ShowsWhileAZoneThePlayerStandsInWouldAnswer) {
    struct Case {
        const char* steps;  // a/b the player walks into A/B, A/B out of it, c a crate leaves
                            // B, h another script hides the prompt, s Space spends A
        bool shown;
        const char* word;
    };
    const Case cases[] = {
        {"", false, ""},
        {"a", true, "Look"},
        {"ab", true, "Read"},  // the zone he came to last
        {"abA", true, "Read"},
        {"abB", true, "Look"},
        {"abAB", false, ""},
        {"bc", true, "Read"},   // a crate sliding out of B is not the player leaving
        {"ah", true, "Look"},   // hidden by something else: back in the same frame's end
        {"as", false, ""},      // A spent: E does nothing there until he walks in again
        {"bas", true, "Read"},  // B still answers
        {"asAa", true, "Look"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        TwoZones w;
        for (const char* s = c.steps; *s; ++s) {
            switch (*s) {
                case 'a':
                    w.a->OnTriggerEnter(*w.player);
                    break;
                case 'b':
                    w.b->OnTriggerEnter(*w.player);
                    break;
                case 'A':
                    w.a->OnTriggerExit(*w.player);
                    break;
                case 'B':
                    w.b->OnTriggerExit(*w.player);
                    break;
                case 'c':
                    w.b->OnTriggerExit(*w.crate);
                    break;
                case 'h':
                    w.ui.E->SetActive(false);
                    break;
                case 's':
                    w.a->dismissRemark();
                    break;
            }
            w.frame();
        }
        EXPECT_EQ(w.ui.E->activeSelf(), c.shown);
        if (c.shown) {
            EXPECT_EQ(w.word(), c.word);
        }
    }
}

// A zone switched off while it offered the prompt takes it away with it.
TEST(SharedPrompt, AZoneSwitchedOffTakesItsOfferWithIt) {
    TwoZones w;
    w.a->OnTriggerEnter(*w.player);
    w.frame();
    ASSERT_TRUE(w.ui.E->activeSelf());
    w.a->gameObject().SetActive(false);
    EXPECT_FALSE(w.ui.E->activeSelf());
    w.b->OnTriggerEnter(*w.player);
    w.frame();
    EXPECT_TRUE(w.ui.E->activeSelf());
    EXPECT_EQ(w.word(), "Read");
}
