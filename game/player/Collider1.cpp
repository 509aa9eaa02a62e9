#include "game/player/Collider1.h"

#include "game/player/SmartDoor.h"

using namespace pf;

// Leaving lets the door close behind the player and answer E again on the way back.
void Collider1::rearm() { _SmartDoor->IsDone = false; }

// Once opened or answered from here, E waits until the player has stepped out.
bool Collider1::answers() const { return !_SmartDoor->IsDone; }

PF_REGISTER(Collider1, [](ClassBuilder<Collider1>& c) {
    c.field(PF_MEMBER(Collider1::_SmartDoor));
    PresenceZone::describeZone(c, true);
});
