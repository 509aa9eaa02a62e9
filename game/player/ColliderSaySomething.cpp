#include "game/player/ColliderSaySomething.h"

#include "game/player/SmartDoor.h"

using namespace pf;

void ColliderSaySomething::rearm() { _SmartDoor->IsDone = false; }

PF_REGISTER(ColliderSaySomething, [](ClassBuilder<ColliderSaySomething>& c) {
    c.field(PF_MEMBER(ColliderSaySomething::Text01));
    c.field(PF_MEMBER(ColliderSaySomething::_SmartDoor));
    PresenceZone::describeZone(c, true);
});
