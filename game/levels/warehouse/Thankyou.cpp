#include "game/levels/warehouse/Thankyou.h"

#include "game/conversation/Panels.h"
#include "platform/registry.h"

using namespace pf;

Thankyou::Thankyou() {
    // The text numbers do not follow the order of speech: variant 1 uses Text01 and Text03,
    // variant 2 uses Text02 and then Text04 to Text06.
    table = {
        // Variant 1: the thanks; the captive then follows.
        Line(1, {1}, Other, Text01).before([this] { panels::Show(OldGrivelTrigger, false); }),
        Line(2, {1}, Other, Text03),
        Close(3, {1}).after([this] {
            panels::Show(Grivel, false);
            panels::Show(FollowingGrivel, true);
            SpeackN = 2;
            panels::Show(ThankYouTrigger, false);
            armGate();
        }),
        // Variant 2: after the safe keypad.
        Line(1, {2}, Player, Text02),
        Line(2, {2}, Other, Text04),
        Line(3, {2}, Other, Text05),
        Line(4, {2}, Player, Text06),
        Close(5, {2}).after([this] {
            SpeackN = 2;
            armGate();
        }),
    };
}

void Thankyou::Start() {
    GrivelIsFree = true;
    panels::Show(OldGrivelTrigger, false);
    // Kept hidden until the first talk closes, so the standing and the walking captive are not
    // seen together.
    panels::Show(FollowingGrivel, false);
}

PF_REGISTER(Thankyou, [](ClassBuilder<Thankyou>& c) {
    c.group("Lines");
    c.field(PF_MEMBER(Thankyou::Text01));
    c.field(PF_MEMBER(Thankyou::Text02));
    c.field(PF_MEMBER(Thankyou::Text03));
    c.field(PF_MEMBER(Thankyou::Text04));
    c.field(PF_MEMBER(Thankyou::Text05));
    c.field(PF_MEMBER(Thankyou::Text06));
    c.group("Scene");
    c.field(PF_MEMBER(Thankyou::OldGrivelTrigger));
    c.field(PF_MEMBER(Thankyou::Grivel));
    c.field(PF_MEMBER(Thankyou::FollowingGrivel));
    c.field(PF_MEMBER(Thankyou::ThankYouTrigger));
    c.group("State");
    c.field(PF_MEMBER(Thankyou::GrivelIsFree));
    ConversationBeat::describeBeat(c, {.openStep = "thanksConversation"});
});
