/*
 * Clears the door's IsDone in the rearm hook and registers its own fields beside those of
 * PresenceZone.
 */
#include "game/player/ColliderSaySomething.h"

#include "game/player/SmartDoor.h"

using namespace pf;

void ColliderSaySomething::rearm() { _SmartDoor->IsDone = false; }

PF_REGISTER(ColliderSaySomething, [](ClassBuilder<ColliderSaySomething>& c) {
    c.field("Text01", &ColliderSaySomething::Text01);
    c.field("_SmartDoor", &ColliderSaySomething::_SmartDoor);
    PresenceZone::describeZone(c, true);
});
