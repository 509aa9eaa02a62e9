#include "game/conversation/DevConversation.h"

DevConversation::DevConversation() {
    table = {
        Line(1, {1}, Other, Text01),
        Line(2, {1}, Player, Text02),
        Line(3, {1}, Other, Text03),
        Close(4, {1}).hidingSpeakers().after([this] { SpeackN = 2; }),
        Line(1, {2}, Player, Text04),
        Line(2, {2}, Other, Text05),
        Close(3, {2}).hidingSpeakers(),
    };
}

PF_REGISTER(DevConversation, [](pf::ClassBuilder<DevConversation>& c) {
    ConversationBeat::describeBeat(c, {.openStep = "startTalking"});
    c.group("Lines");
    c.field(PF_MEMBER(DevConversation::Text01));
    c.field(PF_MEMBER(DevConversation::Text02));
    c.field(PF_MEMBER(DevConversation::Text03));
    c.field(PF_MEMBER(DevConversation::Text04));
    c.field(PF_MEMBER(DevConversation::Text05));
});
