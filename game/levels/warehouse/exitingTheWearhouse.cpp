#include "game/levels/warehouse/exitingTheWearhouse.h"

#include "game/levels/warehouse/collider3ExitingDoor.h"
#include "platform/registry.h"

using namespace pf;

exitingTheWearhouse::exitingTheWearhouse() {
    table = {
        Line(1, {}, Player, Text01),
        // The player steps off and back on before the door answers again.
        Close(2, {}).after([this] { _Collider1->IsInside = false; }),
    };
}

// The door's own volume is its zone's, not a trigger of its own.
bool exitingTheWearhouse::mayOpen() const { return _Collider1->IsInside && !IsDone; }

const GameObject& exitingTheWearhouse::volume() const { return _Collider1->gameObject(); }

void exitingTheWearhouse::onOpened() {
    LockedDoorSound->Play();
    IsDone = true;
}

PF_REGISTER(exitingTheWearhouse, [](ClassBuilder<exitingTheWearhouse>& c) {
    c.field(PF_MEMBER(exitingTheWearhouse::Text01));
    // On a phone its prompt tries the door and the skip passes the line on, as for every
    // other line: without them a tap on the prompt would do nothing.
    ConversationBeat::describeBeat(
        c, {.openStep = "tryTheDoor", .otherPanel = "OtherTextGB", .otherText = nullptr});
    c.field(PF_MEMBER(exitingTheWearhouse::LockedDoorSound));
    c.field(PF_MEMBER(exitingTheWearhouse::_Collider1));
});
