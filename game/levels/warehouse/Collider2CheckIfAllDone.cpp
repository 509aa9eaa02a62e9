#include "game/levels/warehouse/Collider2CheckIfAllDone.h"

#include "game/levels/warehouse/checkIfEverythingIsDone.h"

using namespace pf;

void Collider2CheckIfAllDone::rearm() { _checkIfEverythingIsDone->IsDone = false; }

PF_REGISTER(Collider2CheckIfAllDone, [](ClassBuilder<Collider2CheckIfAllDone>& c) {
    c.field(PF_MEMBER(Collider2CheckIfAllDone::_checkIfEverythingIsDone));
    PresenceZone::describeZone(c, true);
});
