#include "game/levels/warehouse/collider3ExitingDoor.h"

#include "game/levels/warehouse/exitingTheWearhouse.h"

void collider3ExitingDoor::rearm() { _SmartDoor->IsDone = false; }

// Once opened or answered from here, E waits until the player has stepped out.
bool collider3ExitingDoor::answers() const { return !_SmartDoor->IsDone; }

PF_REGISTER(collider3ExitingDoor, [](pf::ClassBuilder<collider3ExitingDoor>& c) {
    c.field(PF_MEMBER(collider3ExitingDoor::_SmartDoor));
    PresenceZone::describeZone(c, true);
});
